#pragma once

#include <functional>
#include <string>

#include "engine/2d/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

// The base of the UI widgets. A widget with touch enabled has its own one-by-one touch listener on itself
// (scene-graph priority, so the widget drawn on top hears first). It claims a touch that begins on it while
// it is visible in the tree, enabled (and every widget above it too) and inside every clipping ancestor;
// with its swallow flag on (the default) no widget below hears that touch.
//
// The phases of a claimed touch go to the touch-event listener (with the start, move and end positions),
// and to the widgets above it one by one (`interceptTouchEvent`), so that a scroll view can scroll with a
// finger that went down on one of its items. A touch that ends while the widget is still highlighted (the
// finger on it, and no scroll view took the touch over) is a click: ENDED, then the click listener; any other
// end is CANCELED.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };
    // Where a texture name is looked up; the stand-in reads both from files.
    enum class TextureResType { LOCAL, PLIST };

    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    ENGINE_CREATE_FUNC(Widget)
    bool init() override;

    std::string getDescription() const override { return "Widget"; }

    // --- touch ----------------------------------------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether the phases go on to the widgets above (on by default).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    // World positions of the current or last touch.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // Inside (0, 0, content size) in node space.
    bool hitTest(const Vec2& worldPoint) const override;
    // Inside every clipping ancestor.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // A widget above has been told of a phase of a touch claimed by `sender` (a descendant).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    // --- state ----------------------------------------------------------------------------------------------
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Bright (the normal look) or dimmed.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    // The pressed look; on while a finger is on the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // Whether the content size follows the widget's own content (text, picture) or stays as set.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    // Stored for the screens that keep a name of a handler in their layouts.
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }

    // The nearest widget above, through plain nodes.
    Widget* getWidgetParent() const;
    // Whether this widget draws its children only inside its own rectangle.
    virtual bool isClippingChildren() const { return false; }

protected:
    Widget();
    ~Widget() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // The look after a state change (buttons pick their picture here).
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The size of the widget's own content, for widgets that adapt to it.
    virtual Size getVirtualRendererSize() const { return getContentSize(); }
    // Re-applies the content size after the content changed (adapting widgets).
    void updateContentSizeFromRenderer();
    virtual void onSizeChanged() {}

    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Tell the touch listener (and, for a release, the click listener) with this widget kept alive.
    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();
    // The touch listener alone.
    void notifyTouch(TouchEventType type);
    bool isAncestorsEnabled() const;
    void applyBrightStyle();

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _ignoreSize = false;
    bool _hitted = false;
    bool _releasedAsClick = false;  // how the last claimed touch ended
    BrightStyle _brightStyle = BrightStyle::NONE;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    Size _customSize;
    std::string _callbackName;

private:
    EventListenerTouchOneByOne* _touchListener = nullptr;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
};

// Keeps a reference for the length of a scope: a callback may drop the last other one.
class RefGuard {
public:
    explicit RefGuard(Ref* ref) : _ref(ref) { _ref->retain(); }
    ~RefGuard() { _ref->release(); }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

private:
    Ref* _ref;
};

}  // namespace ui
}  // namespace engine
