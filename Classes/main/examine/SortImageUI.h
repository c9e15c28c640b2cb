#pragma once

#include <vector>

#include "examine/ExamineDragBoard.h"

// The board of question type 12: up to five items, each showing a question's answer (a word or a picture),
// at shuffled places, dragged into the numbered targets that hold their questions.
class SortImageUI : public ExamineDragBoard {
public:
    static constexpr int kItems = 5;

    explicit SortImageUI(IDelegate* delegate) : ExamineDragBoard(delegate) {}

    bool Init() override;

protected:
    void InitQuestion() override;
    std::vector<engine::ui::Widget*> Targets() const override;
    // Widened: from a quarter of the size below and left of the target's position, w/3 + w/2 by h/3 + h/2.
    engine::Rect HitRect(const engine::Node* target) const override;
    Drop CheckButtonEndCollision(engine::ui::Widget* item, engine::ui::Widget* target) override;

private:
    std::vector<engine::ui::Widget*> m_items;    // by number - 1; null when missing
    std::vector<engine::ui::Widget*> m_targets;  // by number - 1; null when missing
    std::vector<engine::Vec2> m_positions;       // the layout's places of the items
};
