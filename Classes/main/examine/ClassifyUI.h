#pragma once

#include <vector>

#include "examine/ExamineDragBoard.h"

// The board of question type 14: up to nine items sorted into up to four categories. The targets are the
// categories of the items shown, in ascending id order, spread evenly across the window; a target that the
// group does not use is hidden and takes no drop.
class ClassifyUI : public ExamineDragBoard {
public:
    static constexpr int kItems = 9;
    static constexpr int kTargets = 4;

    explicit ClassifyUI(IDelegate* delegate) : ExamineDragBoard(delegate) { m_keepsLiftedOrder = true; }

    bool Init() override;

protected:
    void InitQuestion() override;
    std::vector<engine::ui::Widget*> Targets() const override { return m_used; }
    Drop CheckButtonEndCollision(engine::ui::Widget* item, engine::ui::Widget* target) override;
    void SetButtonGoBack(engine::ui::Widget* item) override;

private:
    std::vector<engine::ui::Widget*> m_items;    // by number; null when missing
    std::vector<engine::ui::Widget*> m_targets;  // by number; null when missing
    std::vector<engine::ui::Widget*> m_used;     // the targets of the current group
    std::vector<engine::Vec2> m_positions;       // the layout's places of the items
};
