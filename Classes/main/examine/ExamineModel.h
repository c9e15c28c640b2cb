#pragma once

#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlVector.h"

// One question of a question set, and also one record of a round's answer record list.
class ExamineModel : public NiRefObject {
public:
    // Why a board cannot play the current group.
    enum ExamineError {
        kQuestionCountError = 0,  // the number of questions does not fit the board
        kQuestionTypeError = 1,   // the question type does not fit the board
    };

    ExamineModel() = default;
    ~ExamineModel() override = default;

    int m_id = 0;                      // the question's "id" (for the classification type, the category's)
    std::string m_question;            // a picture or sound URL, or a text
    std::string m_questionText;        // the plain text of the question element (a picture's caption)
    std::string m_answer;              // the right answers joined by "|"
    CUtlVector<std::string> m_options;  // the choices in document order
};

using ExamineGroup = CUtlVector<NiPointer<ExamineModel>>;
using ExamineSet = CUtlVector<ExamineGroup>;
