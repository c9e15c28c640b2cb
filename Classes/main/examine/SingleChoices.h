#pragma once

#include <string>

#include "examine/ExamineBasic.h"
#include "examine/ExamineBoardUtil.h"

namespace engine {
class Ref;
}

// The board of question types 0 to 4: one right option among up to four (ten for type 3), shown in random
// order on a panel that slides out and in between questions. Type 4 starts on a reading passage and the
// child switches between passage and questions at will.
class SingleChoices : public ExamineBasic {
public:
    explicit SingleChoices(IDelegate* delegate) : ExamineBasic(delegate) {}
    ~SingleChoices() override;

    bool Init() override;
    void Next() override;
    void NextGroup() override;
    void Dispose() override;

    void OnClickAnswer(engine::Ref* button);
    void OnClickView(engine::Ref* button);
    void OnClickQuiz(engine::Ref* button);
    void OnClickSound(engine::Ref* button);

private:
    void AddEvent();
    void InitArticle();
    void UpdateConent();
    void OnCompleteMoveQuestionAction();
    void ShowQuestion(const ExamineModel& model);
    void ShowOptions(const ExamineModel& model);
    void StopPanels();

    engine::Node* m_articlePanel = nullptr;  // type 4 only; kept by the root
    engine::Node* m_answerPanel = nullptr;   // kept by the root
    int m_index = 0;
    QuestionSound m_sound;
    bool m_answerEnabled = false;
};
