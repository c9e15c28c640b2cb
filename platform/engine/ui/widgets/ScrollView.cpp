/*
 * Moves an inner container, which holds the children, behind the view. Drags, jumps and
 * auto-scrolls all set its position through moveContainer, which also tells the listeners. A drag
 * runs through handlePress, handleMove and handleRelease, fed by the view's own touches or, when
 * the finger went down on a widget inside, by interceptTouchEvent; _dragFromChild says which. The
 * release leads to onDragReleased, which may start an auto-scroll, and stepAutoScroll then carries
 * that on until it lands or stopAutoScroll cuts it short.
 */
#include "engine/ui/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/event/Touch.h"

namespace engine {
namespace ui {

namespace {
// Names the scheduled step, so that stopAutoScroll removes the same one startAutoScroll added.
constexpr const char* kAutoScrollKey = "ui.ScrollView.autoScroll";
// Speed below which a release does not glide on (points per second), and how long a glide lasts.
constexpr float kInertiaMinSpeed = 100.0f;
constexpr float kInertiaTime = 0.5f;
// Finger positions older than this do not count for the speed at release.
constexpr double kSampleWindow = 0.1;
}  // namespace

ScrollView::~ScrollView() { safeRelease(_innerContainer); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _innerContainer = Layout::create();
    if (!_innerContainer) return false;
    // The view's own reference, given back in the destructor; it keeps the pointer valid apart
    // from the child list.
    _innerContainer->retain();
    // Called on Layout by name: the view's own addChild would by now forward to the container and
    // add it to itself.
    Layout::addChild(_innerContainer, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setDirection(Direction direction) {
    _direction = direction;
    // Clamping again puts an axis that no longer scrolls back to its resting place.
    moveContainer(clampToBounds(getInnerContainerPosition()));
}

// --- children ------------------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder) {
    if (!_innerContainer) {
        Layout::addChild(child, localZOrder);  // during set-up
        return;
    }
    _innerContainer->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container is part of the view and cannot be removed through it.
    if (child && child == _innerContainer) return;
    _innerContainer->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }

const std::vector<Node*>& ScrollView::getChildren() const {
    return _innerContainer ? _innerContainer->getChildren() : Layout::getChildren();
}

Node* ScrollView::getChildByTag(int tag) const { return _innerContainer->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const { return _innerContainer->getChildByName(name); }

// --- geometry ------------------------------------------------------------------------------------------------

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    const Size old = _innerContainer->getContentSize();
    const Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the top edge where it is on screen.
    const float topOffset = _innerContainer->getPositionY() + old.height;
    _innerContainer->setContentSize(inner);
    Vec2 pos = _innerContainer->getPosition();
    // The origin is the lower-left corner, so growth has to push it down. A container 500 high at
    // y -300 has its top at 200; grown to 600 it moves to -400 and the top stays at 200. With no
    // height before, its top goes to the view's top.
    pos.y = old.height > 0 ? topOffset - inner.height : view.height - inner.height;
    moveContainer(clampToBounds(pos));
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Setting the same size again raises the container to the new view size if needed and clamps
    // its position.
    if (_innerContainer) setInnerContainerSize(_innerContainer->getContentSize());
}

// The position at which the container's right edge meets the view's: 300 - 1000 = -700 for a view
// 300 wide and a container 1000 wide, and 0 when everything fits.
float ScrollView::minX() const { return std::min(0.0f, getContentSize().width - getInnerContainerSize().width); }

float ScrollView::minY() const { return std::min(0.0f, getContentSize().height - getInnerContainerSize().height); }

Vec2 ScrollView::clampToBounds(const Vec2& p) const {
    // An axis that does not scroll is pinned, x to the left edge and y to minY, which shows the
    // top.
    return Vec2(canScrollX() ? std::clamp(p.x, minX(), 0.0f) : 0.0f,
                canScrollY() ? std::clamp(p.y, minY(), 0.0f) : minY());
}

void ScrollView::setInnerContainerPosition(const Vec2& position) { moveContainer(position); }

void ScrollView::moveContainer(const Vec2& position) {
    const Vec2 before = _innerContainer->getPosition();
    // A move to the same place tells nothing, so listeners hear real changes only.
    if (position == before) return;
    _innerContainer->setPosition(position);
    // A listener may drop the last outside reference to the view, and edge checks still follow the
    // first event.
    RefGuard keep(this);
    onContainerMoved();
    fire(EventType::CONTAINER_MOVED);
    checkEdges(before, position);
}

void ScrollView::checkEdges(const Vec2& before, const Vec2& after) {
    // Told when the container reaches an edge (or goes beyond it, with bounce).
    if (canScrollY()) {
        // The lowest position shows the top of the content. Only a crossing counts: with minY
        // -300, going from -290 to -300 tells SCROLL_TO_TOP, while -300 to -310 or back does not.
        if (after.y <= minY() && before.y > minY()) fire(EventType::SCROLL_TO_TOP);
        if (after.y >= 0 && before.y < 0) fire(EventType::SCROLL_TO_BOTTOM);
    }
    if (canScrollX()) {
        if (after.x >= 0 && before.x < 0) fire(EventType::SCROLL_TO_LEFT);
        if (after.x <= minX() && before.x > minX()) fire(EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::fire(EventType type) {
    // Called through a copy, so a listener may replace itself while it runs.
    EventCallback callback = _eventCallback;
    if (callback) callback(this, type);
}

// --- jumps and animated scrolls ------------------------------------------------------------------------------

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }
void ScrollView::jumpToTopLeft() { jumpToPercentBothDirection(Vec2(0, 0)); }
void ScrollView::jumpToBottomRight() { jumpToPercentBothDirection(Vec2(100, 100)); }

namespace {
// Percentages count from the top, so 0 gives minY and 100 gives 0: with minY -400, 25 percent is
// -400 + 100 = -300.
float percentY(float minY, float percent) { return minY - minY * std::clamp(percent, 0.0f, 100.0f) / 100.0f; }
// Percentages count from the left, where x is 0: with minX -400, 25 percent is -100.
float percentX(float minX, float percent) { return minX * std::clamp(percent, 0.0f, 100.0f) / 100.0f; }
}  // namespace

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    moveContainer(Vec2(getInnerContainerPosition().x, percentY(minY(), percent)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    moveContainer(Vec2(percentX(minX(), percent), getInnerContainerPosition().y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    moveContainer(Vec2(percentX(minX(), percent.x), percentY(minY(), percent.y)));
}

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }
void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100, time, attenuated); }
void ScrollView::scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0, time, attenuated); }
void ScrollView::scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100, time, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    startAutoScroll(Vec2(getInnerContainerPosition().x, percentY(minY(), percent)), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    startAutoScroll(Vec2(percentX(minX(), percent), getInnerContainerPosition().y), time, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    stopAutoScroll();
    // A time of zero, below zero or NaN jumps at once, which also keeps stepAutoScroll from
    // dividing by zero. The end is told here too, so a caller waiting for AUTOSCROLL_ENDED hears
    // it even when nothing moves.
    if (!(time > 0.0f) || target == getInnerContainerPosition()) {
        moveContainer(target);
        fire(EventType::AUTOSCROLL_ENDED);
        return;
    }
    _autoScrolling = true;
    _autoStart = getInnerContainerPosition();
    _autoTarget = target;
    _autoTime = time;
    _autoElapsed = 0.0f;
    _autoAttenuated = attenuated;
    schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    // A scroll cut short here tells no AUTOSCROLL_ENDED; that event is for scrolls that arrive.
    if (!_autoScrolling) return;
    _autoScrolling = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    RefGuard keep(this);
    _autoElapsed += dt;
    float t = std::min(1.0f, _autoElapsed / _autoTime);
    // Halfway through the time, t becomes 1 - 0.5 * 0.5 * 0.5 = 0.875, so most of the way is
    // already covered.
    if (_autoAttenuated) t = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // slows towards the end
    const Vec2 pos = _autoStart + (_autoTarget - _autoStart) * t;
    if (_autoElapsed >= _autoTime) {
        // Stopped before the events, so a listener can start the next scroll from AUTOSCROLL_ENDED
        // without having it cancelled here. The move goes to the exact target, free of rounding.
        stopAutoScroll();
        moveContainer(_autoTarget);
        fire(EventType::AUTOSCROLL_ENDED);
        return;
    }
    moveContainer(pos);
}

// --- the drag ------------------------------------------------------------------------------------------------

void ScrollView::handlePress(Touch* touch) {
    if (_dragTouch) return;  // one finger at a time
    // A finger put down catches a gliding view.
    stopAutoScroll();
    _dragTouch = touch;
    _dragging = false;
    _pressLocation = touch->getLocation();
    // Later moves are measured from this position and the press location, not step by step, so
    // rounding does not add up.
    _containerAtPress = getInnerContainerPosition();
    _samples.clear();
    _samples.push_back({Clock::get().now(), _pressLocation});
}

void ScrollView::handleMove(Touch* touch) {
    if (touch != _dragTouch) return;
    const Vec2 location = touch->getLocation();
    const double now = Clock::get().now();
    // Old samples are dropped from the front, but at least two stay, so the release has a start
    // point even after a slow move.
    _samples.push_back({now, location});
    while (_samples.size() > 2 && _samples.front().time < now - kSampleWindow) _samples.erase(_samples.begin());
    if (!_dragging) {
        // Small movements still count as a tap. Once past the offset, the container takes up the
        // whole distance from the press, not just the part beyond the offset.
        if (location.distance(_pressLocation) <= kChildFocusCancelOffset) return;
        _dragging = true;
        fire(EventType::SCROLLING_BEGAN);
    }
    Vec2 moved = location - _pressLocation;
    if (!canScrollX()) moved.x = 0;
    if (!canScrollY()) moved.y = 0;
    Vec2 target = _containerAtPress + moved;
    // With bounce on, the container may follow the finger past its bounds; onDragReleased brings
    // it back.
    if (!_bounceEnabled) target = clampToBounds(target);
    moveContainer(target);
    fire(EventType::SCROLLING);
}

void ScrollView::handleRelease(Touch* touch) {
    if (touch != _dragTouch) return;
    RefGuard keep(this);
    const bool dragged = _dragging;
    _lastTouchDragged = dragged;
    const Vec2 location = touch->getLocation();
    // The drag state is cleared before any event, so listeners and onDragReleased see a view that
    // is no longer held and may start a new scroll.
    _dragTouch = nullptr;
    _dragFromChild = false;
    _dragging = false;
    if (dragged) fire(EventType::SCROLLING_ENDED);
    // Runs after a plain tap as well, since the press may have stopped a glide with the container
    // still out of bounds.
    onDragReleased(location);
}

void ScrollView::onDragReleased(const Vec2& location) {
    const Vec2 pos = getInnerContainerPosition();
    const Vec2 inside = clampToBounds(pos);
    // Beyond the bounds, the glide back takes the place of inertia. Each edge is tested by itself,
    // so a corner can tell two bounce events.
    if (inside != pos) {
        if (pos.y < minY()) fire(EventType::BOUNCE_TOP);
        if (pos.y > 0) fire(EventType::BOUNCE_BOTTOM);
        if (pos.x > 0) fire(EventType::BOUNCE_LEFT);
        if (pos.x < minX()) fire(EventType::BOUNCE_RIGHT);
        startAutoScroll(inside, kBounceTime, true);
        return;
    }
    if (!_inertiaEnabled || _samples.empty()) return;
    const Sample& first = _samples.front();
    // Measured up to now and not to the last sample, so a finger that rests before lifting gets a
    // lower speed.
    const double span = Clock::get().now() - first.time;
    if (span <= 0.0) return;
    Vec2 speed = (location - first.location) * static_cast<float>(1.0 / span);
    if (!canScrollX()) speed.x = 0;
    if (!canScrollY()) speed.y = 0;
    if (speed.length() < kInertiaMinSpeed) return;
    // The easing curve starts at three times its average speed, so a third of speed times duration
    // makes the glide set off as fast as the finger left. At 600 points per second it covers 600 *
    // 0.5 / 3 = 100 points.
    const Vec2 target = clampToBounds(pos + speed * (kInertiaTime / 3.0f));
    if (target != pos) startAutoScroll(target, kInertiaTime, true);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    if (_dragTouch != touch) handlePress(touch);  // not already taken from a widget inside
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    RefGuard keep(this);
    Layout::onTouchMoved(touch, event);
    // A drag begun on a widget inside is fed by interceptTouchEvent; taking it here too would
    // handle the same touch twice.
    if (!_dragFromChild) handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    RefGuard keep(this);
    Layout::onTouchEnded(touch, event);
    if (!_dragFromChild) handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefGuard keep(this);
    Layout::onTouchCancelled(touch, event);
    if (!_dragFromChild) handleRelease(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    RefGuard keep(this);
    // A swallowing widget keeps the touch from this view's own listener, so its phases are told here.
    const bool tellOwnListener = sender->isSwallowTouches();
    const Vec2 location = touch->getLocation();
    switch (type) {
        case TouchEventType::BEGAN:
            if (!_dragTouch) {
                handlePress(touch);
                // Set only when this press was taken, and cleared by handleRelease for the touch
                // that owns the drag.
                _dragFromChild = true;
            }
            if (tellOwnListener) {
                _touchBeganPosition = _touchMovePosition = location;
                notifyTouch(TouchEventType::BEGAN);
            }
            break;
        case TouchEventType::MOVED:
            if (_dragFromChild) handleMove(touch);
            // Once the finger drags the view, the widget under it loses its pressed look.
            if (_dragging && touch == _dragTouch) sender->setHighlighted(false);
            if (tellOwnListener) {
                _touchMovePosition = location;
                notifyTouch(TouchEventType::MOVED);
            }
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (_dragFromChild) handleRelease(touch);
            if (tellOwnListener) {
                _touchEndPosition = location;
                notifyTouch(type);  // no click: the finger went down on the widget, not on the view
            }
            break;
    }
    propagateTouchEvent(type, sender, touch);
}

}  // namespace ui
}  // namespace engine
