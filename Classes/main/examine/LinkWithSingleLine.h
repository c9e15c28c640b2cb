#pragma once

#include <string>
#include <vector>

#include "examine/ExamineBasic.h"

namespace engine {
class Ref;
namespace ui {
class Widget;
}
}  // namespace engine

// The board of question types 9 and 10: the questions on one side (a top row of pictures, or a left column of
// words), their first options shuffled on the other; a tap on each side links a pair, and a right pair is
// drawn as a red line. Only the first half of the items' worth of questions of a group is asked.
class LinkWithSingleLine : public ExamineBasic {
public:
    explicit LinkWithSingleLine(IDelegate* delegate) : ExamineBasic(delegate) {}

    bool Init() override;
    void Next() override;
    void NextGroup() override;
    void Dispose() override;

    void OnClick(engine::Ref* item);

private:
    void Random();
    void ShowOn(engine::ui::Widget* item, const std::string& value);
    void JudgementRightOrNot(int tagA, int tagB);
    void DarwLineBtn2Btn(engine::ui::Widget* question, engine::ui::Widget* answer, int id);
    void ClearLine();
    engine::ui::Widget* Item(int tag) const;
    int Half() const { return m_itemCount / 2; }
    void SetSelected(int tag, bool on);

    int m_selected = 0;
    short m_lines = 0;
    bool m_enabled = false;
    int m_pairs = 0;
    int m_itemCount = 0;
    std::vector<int> m_freeTags;
};
