#pragma once

#include <string>

class ExamineModel;

// Whether a round's record was answered right, as the review marks it and as the round counts its right
// answers: the given and the right answer compared in their encoded form; a given answer of several parts
// ("A|B") is right only when its parts and the right answer's parts are the same, counted one by one.
namespace examine {

bool IsAnswerRight(const std::string& given, const std::string& answer);
// A record holds the given answer as its first option.
bool IsRecordRight(const ExamineModel& record);

}  // namespace examine
