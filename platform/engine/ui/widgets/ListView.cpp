/*
 * Keeps an ordered list of item widgets beside the inner container's children and sets them in one
 * line. Adding, inserting and removing change _items first, then the container, and finish with
 * doLayout, which sizes the container to the items and places them. Jumps and scrolls turn an item
 * index into a container position through itemTarget. Touches from widgets inside arrive in
 * interceptTouchEvent, which finds the item they belong to.
 */
#include "engine/ui/widgets/ListView.h"

#include <algorithm>

namespace engine {
namespace ui {

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction direction) {
    // A list runs one way only.
    if (direction == Direction::BOTH || direction == Direction::NONE) direction = Direction::VERTICAL;
    ScrollView::setDirection(direction);
    // A change of direction also resets the gravity to the centre of the cross axis, so a gravity
    // of one's own has to be set after the direction.
    _gravity = direction == Direction::VERTICAL ? Gravity::CENTER_HORIZONTAL : Gravity::CENTER_VERTICAL;
    doLayout();
}

void ListView::addChild(Node* child, int localZOrder) {
    auto* item = dynamic_cast<Widget*>(child);
    // Nodes that are not widgets, or that already have a parent, are passed on without becoming
    // items. A null child fails the cast, so getParent is not reached.
    if (!_innerContainer || !item || child->getParent()) {
        ScrollView::addChild(child, localZOrder);
        return;
    }
    _items.push_back(item);
    ScrollView::addChild(child, localZOrder);
    doLayout();
}

void ListView::pushBackCustomItem(Widget* item) { addChild(item); }

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item || item->getParent()) return;
    // An index out of range goes to the nearest end: with 3 items, 99 appends and -1 puts the item
    // first.
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(_items.size()));
    _items.insert(_items.begin() + index, item);
    ScrollView::addChild(item, item->getLocalZOrder());
    doLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_items.begin(), _items.end(), child);
    // The list holds plain pointers, so the entry goes before the removal that may free the
    // widget.
    if (it != _items.end()) _items.erase(it);
    ScrollView::removeChild(child, cleanup);
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    _selectedIndex = -1;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    doLayout();
}

void ListView::removeLastItem() {
    if (!_items.empty()) removeChild(_items.back());
}

void ListView::removeItem(ssize_t index) {
    if (Widget* item = getItem(index)) removeChild(item);
}

void ListView::removeAllItems() { removeAllChildren(); }

Widget* ListView::getItem(ssize_t index) const {
    // Null for an index out of range, which makes removeItem do nothing and itemTarget stay where
    // the container is.
    if (index < 0 || index >= static_cast<ssize_t>(_items.size())) return nullptr;
    return _items[static_cast<std::size_t>(index)];
}

ssize_t ListView::getIndex(Widget* item) const {
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? -1 : it - _items.begin();
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    doLayout();
}

void ListView::doLayout() {
    // Resizing the container can move it and call listeners; the flag turns a layout asked for
    // from there into a no-op instead of a recursion.
    if (!_innerContainer || _layingOut) return;
    _layingOut = true;
    const bool vertical = _direction != Direction::HORIZONTAL;
    const Size view = getContentSize();
    float total = 0.0f;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Size s = _items[i]->getContentSize();
        total += (vertical ? s.height * _items[i]->getScaleY() : s.width * _items[i]->getScaleX());
        if (i + 1 < _items.size()) total += _itemsMargin;
    }
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back because the container is never smaller than the view. Three items 50 high, 10
    // apart, total 170; in a view 200 high the container is 200, so their tops lie at 200, 140 and
    // 80, and the spare 30 stays at the bottom.
    const Size inner = getInnerContainerSize();
    float cursor = vertical ? inner.height : 0.0f;
    for (Widget* item : _items) {
        const Size s(item->getContentSize().width * item->getScaleX(),
                     item->getContentSize().height * item->getScaleY());
        const Vec2 a = item->getAnchorPoint();
        if (vertical) {
            float x = a.x * s.width;
            if (_gravity == Gravity::RIGHT) x += inner.width - s.width;
            if (_gravity == Gravity::CENTER_HORIZONTAL) x += (inner.width - s.width) / 2;
            item->setPosition(x, cursor - s.height + a.y * s.height);
            cursor -= s.height + _itemsMargin;
        } else {
            float y = a.y * s.height;
            if (_gravity == Gravity::TOP) y += inner.height - s.height;
            if (_gravity == Gravity::CENTER_VERTICAL) y += (inner.height - s.height) / 2;
            item->setPosition(cursor + a.x * s.width, y);
            cursor += s.width + _itemsMargin;
        }
    }
    _layingOut = false;
}

Vec2 ListView::itemTarget(ssize_t index, const Vec2& positionRatio, const Vec2& itemAnchor) const {
    Widget* item = getItem(index);
    if (!item) return getInnerContainerPosition();
    const Size s = item->getContentSize();
    // The container position that brings the two points together is view point minus item point.
    // An item from y 300, 100 high, with anchor 0.5 has its point at 350; the middle of a view 200
    // high is 100, so the container goes to -250, if the bounds allow it.
    const Vec2 lowerLeft = item->getPosition() - Vec2(item->getAnchorPoint().x * s.width, item->getAnchorPoint().y * s.height);
    const Vec2 itemPoint = lowerLeft + Vec2(itemAnchor.x * s.width, itemAnchor.y * s.height);
    const Vec2 viewPoint(positionRatio.x * getContentSize().width, positionRatio.y * getContentSize().height);
    return clampToBounds(viewPoint - itemPoint);
}

void ListView::jumpToItem(ssize_t index, const Vec2& positionRatio, const Vec2& itemAnchor) {
    // Item positions must be current before the target is worked out from them.
    doLayout();
    stopAutoScroll();
    moveContainer(itemTarget(index, positionRatio, itemAnchor));
}

void ListView::scrollToItem(ssize_t index, const Vec2& positionRatio, const Vec2& itemAnchor, float time) {
    doLayout();
    startAutoScroll(itemTarget(index, positionRatio, itemAnchor), time, true);
}

ssize_t ListView::itemIndexOf(const Node* node) const {
    // The touched widget may lie deep inside an item, so the search climbs through the parents
    // until one is in the list or the container is reached.
    for (; node && node != _innerContainer; node = node->getParent()) {
        auto it = std::find(_items.begin(), _items.end(), node);
        if (it != _items.end()) return it - _items.begin();
    }
    return -1;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    RefGuard keep(this);
    // Read before the base call, which clears _dragging when the touch ends; a drag would
    // otherwise pass for a selection.
    const bool wasDragging = _dragging;
    ScrollView::interceptTouchEvent(type, sender, touch);
    ListCallback callback = _listCallback;
    if (type == TouchEventType::BEGAN) {
        _selectedIndex = itemIndexOf(sender);
        if (_selectedIndex >= 0 && callback) callback(this, EventType::ON_SELECTED_ITEM_START);
    } else if (type == TouchEventType::ENDED && !wasDragging && _selectedIndex >= 0 && callback) {
        callback(this, EventType::ON_SELECTED_ITEM_END);
    }
}

}  // namespace ui
}  // namespace engine
