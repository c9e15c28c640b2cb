#pragma once

#include <string>
#include <vector>

#include "examine/ExamineBasic.h"
#include "examine/ExamineBoardUtil.h"

namespace engine {
class Ref;
}

// The board of question types 5 and 6: several options toggled and then confirmed. Type 5 shows up to ten
// options in random order; type 6 shows up to eight letters in the set's order, whose chosen letters spell
// the answer.
class MultiChoices : public ExamineBasic {
public:
    explicit MultiChoices(IDelegate* delegate) : ExamineBasic(delegate) {}
    ~MultiChoices() override;

    bool Init() override;
    void Next() override;
    void NextGroup() override;
    void Dispose() override;

    void OnClickAnswer(engine::Ref* button);
    void OnClickConfirm(engine::Ref* button);
    void OnClickSound(engine::Ref* button);

private:
    void UpdateConent();
    void OnCompleteMoveQuestionAction();
    void ShowQuestion(const ExamineModel& model, int type);

    int m_index = 0;
    std::vector<std::string> m_selection;  // the chosen buttons' numbers ("0" to "9"), in the order chosen
    QuestionSound m_sound;
};
