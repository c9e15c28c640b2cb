#pragma once

#include <functional>
#include <vector>

#include "engine/ui/widgets/ScrollView.h"

namespace engine {
namespace ui {

// A scroll view whose children are items set in a column from the top (vertical, the default) or a row from
// the left (horizontal), each at its own size, `getItemsMargin` apart; the inner container grows to hold
// them. Items are laid out again whenever they change (or on `refreshView`). A touch that goes down on a
// widget inside an item selects that item (ON_SELECTED_ITEM_START) and, when it ends without a drag,
// ON_SELECTED_ITEM_END follows.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ListCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(ListView)
    bool init() override;

    std::string getDescription() const override { return "ListView"; }

    void setDirection(Direction direction) override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeLastItem();
    void removeItem(ssize_t index);
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { return _items; }
    // -1 when the widget is no item of this list.
    ssize_t getIndex(Widget* item) const;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }

    void refreshView() { doLayout(); }
    // Puts the item's point at `itemAnchor` (fractions of its size) on the view's point at `positionRatio`
    // (fractions of the view's size), as far as the bounds allow.
    void jumpToItem(ssize_t index, const Vec2& positionRatio, const Vec2& itemAnchor);
    void scrollToItem(ssize_t index, const Vec2& positionRatio, const Vec2& itemAnchor, float time = kBounceTime);
    ssize_t getCurSelectedIndex() const { return _selectedIndex; }

    using ScrollView::addEventListener;
    void addEventListener(ListCallback callback) { _listCallback = std::move(callback); }

    // Children added directly become items too.
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    ListView() = default;
    void doLayout() override;
    Vec2 itemTarget(ssize_t index, const Vec2& positionRatio, const Vec2& itemAnchor) const;
    // The item that holds `node` (the node itself or an ancestor), or -1.
    ssize_t itemIndexOf(const Node* node) const;

    std::vector<Widget*> _items;  // in list order; held by the inner container

private:
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    float _itemsMargin = 0.0f;
    ssize_t _selectedIndex = -1;
    bool _layingOut = false;
    ListCallback _listCallback;
};

}  // namespace ui
}  // namespace engine
