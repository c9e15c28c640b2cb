#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineBasic.h"

// What the order and category boards share: items dragged onto targets. While dragging, the item is lifted
// to z-order 100 and follows the finger, and the targets under it show highlighted; a drop on a target
// (the first whose hit rectangle holds the item) is one answer, a drop elsewhere only sends the item home.
// The group is complete once every item the board shows is placed.
class ExamineDragBoard : public ExamineBasic {
public:
    ~ExamineDragBoard() override { StopListening(); }

    void Next() override;
    void NextGroup() override;
    void Dispose() override;

protected:
    explicit ExamineDragBoard(IDelegate* delegate) : ExamineBasic(delegate) {}

    // What a drop on a target gives.
    struct Drop {
        int id = 0;
        bool right = false;
        std::string given;
    };

    // Lays out the current group.
    virtual void InitQuestion() = 0;
    // The targets a drop can take, in the order they are tested.
    virtual std::vector<engine::ui::Widget*> Targets() const = 0;
    // The rectangle of a target that takes a drop: centred on it, its size.
    virtual engine::Rect HitRect(const engine::Node* target) const;
    // Judges a drop of item on target and shows its effect (a right item is placed and hidden).
    virtual Drop CheckButtonEndCollision(engine::ui::Widget* item, engine::ui::Widget* target) = 0;
    // Back home after a drop or a cancel.
    virtual void SetButtonGoBack(engine::ui::Widget* item);

    // Registers the drag handling on an item and records its own z-order.
    void Listen(engine::ui::Widget* item);
    void SetHome(engine::ui::Widget* item, const engine::Vec2& home) { m_homes[item] = home; }
    // The root holding a layout file of "teaching/examine"; false when it is missing.
    bool AddLayout(const std::string& file);
    // A widget of the layout by name, or null.
    engine::ui::Widget* LayoutWidget(const std::string& name) const;

    bool m_dragging = false;
    int m_itemsLeft = 0;
    engine::Node* m_layout = nullptr;  // kept by the root
    bool m_disposed = false;
    // Classify keeps a dropped item at z-order 100 and ignores every phase while dragging is off.
    bool m_keepsLiftedOrder = false;

private:
    // The items' handlers point at this board: withdrawn before it goes.
    void StopListening();
    void ButtonTouchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void CheckButtonMoveCollision(const engine::Vec2& at);
    void SetAnswerButtonNormal();
    engine::ui::Widget* TargetAt(const engine::Vec2& at) const;

    std::vector<engine::ui::Widget*> m_items;  // with the handler; kept by the root
    std::map<const engine::Node*, engine::Vec2> m_homes;
    std::map<const engine::Node*, int> m_zOrders;
};
