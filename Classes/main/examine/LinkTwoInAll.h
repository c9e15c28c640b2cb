#pragma once

#include <string>
#include <vector>

#include "examine/ExamineBasic.h"

namespace engine {
class Ref;
namespace ui {
class Button;
class Text;
}
}  // namespace engine

// The board of question type 11: up to twelve questions and their first options scattered at random over 24
// buttons; a question button carries its layout tag raised by 100. A tap on a question and one on an answer
// judge the pair; a right pair leaves the board, and the group is complete once every pair shown is found.
class LinkTwoInAll : public ExamineBasic {
public:
    static constexpr int kButtons = 24;
    static constexpr int kPairs = 12;
    static constexpr int kQuestionTagOffset = 100;

    explicit LinkTwoInAll(IDelegate* delegate) : ExamineBasic(delegate) {}
    // Nothing calls it: the frame constructs its boards itself.
    static LinkTwoInAll* createUI(IDelegate* delegate) { return new LinkTwoInAll(delegate); }

    bool Init() override;
    void Next() override;
    void NextGroup() override;
    void Dispose() override;

    void OnClickBtn(engine::Ref* button);

private:
    void InitButtons();
    void InitQuesAndAnsw();
    void SetUp(engine::ui::Button* button, const std::string& key);
    engine::ui::Text* Label(engine::ui::Button* button, bool create);
    engine::ui::Button* ButtonByTag(int tag) const;
    void JudgementRightOrNot(int tagA, int tagB);
    void ClearSelection();

    int m_selected = 0;
    bool m_enabled = false;
    std::vector<int> m_recorded;
    std::vector<engine::ui::Button*> m_buttons;  // by layout tag - 1; kept by the root
    int m_shown = 0;                             // pairs laid out in this group
    int m_found = 0;                             // of them found
};
