#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widgets/Layout.h"

namespace engine {
namespace ui {

// A clipped window onto an inner container that a finger drags. Children added to the view go into the inner
// container (and `getChildren` and the child lookups answer for it). The container's lower-left corner is
// at its position; it can move between "top" (its top edge at the view's top) and "bottom" (position y 0),
// and between "left" (x 0) and "right" (its right edge at the view's right).
//
// A finger that went down on the view, or on a widget inside it, drags the container once it has moved more
// than kChildFocusCancelOffset points from where it went down; from then on the widget under the finger loses
// its highlight, so its touch ends as CANCELED and no click is made. Released, the container bounces back
// inside its bounds, or glides on with the finger's speed (inertia), over a few passes ("auto-scrolling").
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // How far (points) a finger moves before the view takes the touch over from the widget under it.
    static constexpr float kChildFocusCancelOffset = 10.0f;
    // Length of a bounce back and of the default animated scroll.
    static constexpr float kBounceTime = 0.3f;

    ENGINE_CREATE_FUNC(ScrollView)
    bool init() override;

    std::string getDescription() const override { return "ScrollView"; }

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _innerContainer; }
    // Never smaller than the view; the top edge stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToBottomRight();
    // 0 is the top (or left), 100 the bottom (or right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return _autoScrolling; }
    // A finger is dragging the container.
    bool isScrolling() const { return _dragging; }

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    void setScrollBarOpacity(std::uint8_t opacity) { _scrollBarOpacity = opacity; }
    std::uint8_t getScrollBarOpacity() const { return _scrollBarOpacity; }
    void setScrollBarColor(const Color3B& color) { _scrollBarColor = color; }
    void setScrollBarWidth(float width) { _scrollBarWidth = width; }
    void setScrollBarAutoHideEnabled(bool enabled) { _scrollBarAutoHide = enabled; }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // --- children live in the inner container -----------------------------------------------------------------
    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const std::vector<Node*>& getChildren() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    ScrollView() = default;
    ~ScrollView() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onSizeChanged() override;

    // The drag, whichever way the touch arrives (own listener or a widget inside).
    void handlePress(Touch* touch);
    void handleMove(Touch* touch);
    void handleRelease(Touch* touch);
    // What a release does once the drag is over: bounce back or glide on.
    virtual void onDragReleased(const Vec2& releaseLocation);
    // After any change of the container's position (table views recycle their cells here).
    virtual void onContainerMoved() {}

    void fire(EventType type);
    // Bounds of the container's position.
    float minX() const;
    float minY() const;
    Vec2 clampToBounds(const Vec2& position) const;
    void moveContainer(const Vec2& position);
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    void stepAutoScroll(float dt);
    bool canScrollX() const { return _direction == Direction::HORIZONTAL || _direction == Direction::BOTH; }
    bool canScrollY() const { return _direction == Direction::VERTICAL || _direction == Direction::BOTH; }

    Layout* _innerContainer = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;
    bool _scrollBarEnabled = true;
    std::uint8_t _scrollBarOpacity = 100;
    Color3B _scrollBarColor = Color3B(52, 65, 87);
    float _scrollBarWidth = 4.0f;
    bool _scrollBarAutoHide = true;

    // The touch being dragged, and which way its phases arrive.
    Touch* _dragTouch = nullptr;
    bool _dragFromChild = false;
    bool _dragging = false;
    bool _lastTouchDragged = false;  // whether the last released touch had dragged
    Vec2 _pressLocation;
    Vec2 _containerAtPress;
    // Recent finger positions with their clock times, for the speed at release.
    struct Sample {
        double time;
        Vec2 location;
    };
    std::vector<Sample> _samples;

    bool _autoScrolling = false;
    Vec2 _autoStart;
    Vec2 _autoTarget;
    float _autoTime = 0.0f;
    float _autoElapsed = 0.0f;
    bool _autoAttenuated = false;

private:
    void checkEdges(const Vec2& before, const Vec2& after);

    EventCallback _eventCallback;
};

}  // namespace ui
}  // namespace engine
