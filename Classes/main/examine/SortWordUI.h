#pragma once

#include <vector>

#include "examine/ExamineDragBoard.h"

// The board of question type 13: up to ten items in set order, each dragged onto the target that carries its
// answer; the targets and their answer labels are shuffled together.
class SortWordUI : public ExamineDragBoard {
public:
    static constexpr int kItems = 10;

    explicit SortWordUI(IDelegate* delegate) : ExamineDragBoard(delegate) {}

    bool Init() override;

protected:
    void InitQuestion() override;
    std::vector<engine::ui::Widget*> Targets() const override { return m_groupTargets; }
    Drop CheckButtonEndCollision(engine::ui::Widget* item, engine::ui::Widget* target) override;

private:
    struct Row {
        engine::ui::Widget* item = nullptr;
        engine::ui::Widget* target = nullptr;
        engine::ui::Widget* label = nullptr;
    };
    std::vector<Row> m_rows;                 // by number - 1; kept by the root
    std::vector<engine::Vec2> m_labelPlaces;  // the layout's places of the answer labels
    std::vector<engine::Vec2> m_targetPlaces;
    std::vector<engine::ui::Widget*> m_groupTargets;  // of the current group, in number order
};
