/*
 * Turns raw touches into widget phases and clicks, and keeps a widget's look and size in step with
 * its state. A touch claimed in onTouchBegan goes through moves to an end or a cancel; in each
 * phase the ancestors hear of it before the widget's own listeners. The highlight carries the
 * decision between them: hit tests set it, an ancestor may clear it, and its value at release
 * makes the click. Size changes go through Node::setContentSize, then onSizeChanged.
 */
#include "engine/ui/widgets/Widget.h"

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"

namespace engine {
namespace ui {

Widget::Widget() = default;

Widget::~Widget() {
    if (_touchListener) {
        // The listener's lambdas hold a plain this, so it has to leave the dispatcher before the
        // widget is gone.
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        safeRelease(_touchListener);
    }
}

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// --- touch ---------------------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        _touchListener = EventListenerTouchOneByOne::create();
        // The widget holds its own reference, since it uses the pointer again to change the
        // swallow flag and to remove the listener. Disabling touch or destroying the widget gives
        // it back.
        _touchListener->retain();
        _touchListener->setSwallowTouches(_swallowTouches);
        // The lambdas call virtual handlers, so a subclass override such as
        // TextField::onTouchEnded gets the touch.
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else {
        dispatcher->removeEventListener(_touchListener);
        safeRelease(_touchListener);
        _hitted = false;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Mapping a world point into node space needs the inverse transform, which a node scaled to
    // zero does not have. Such a widget cannot be hit.
    if (!getNodeToWorldTransform().isInvertible()) return false;
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent()) {
        // An item scrolled half out of a clipping list can be touched on its visible half alone,
        // even though its own hitTest accepts the other half.
        if (w->isClippingChildren() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    }
    return nullptr;
}

bool Widget::isAncestorsEnabled() const {
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent()) {
        if (!w->isEnabled()) return false;
    }
    return true;
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    propagateTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!_propagateTouchEvents) return;
    // The default interceptTouchEvent calls back into this method, so the phase climbs one widget
    // at a time with the same sender. Each widget's own flag decides whether it goes further, and
    // an override that does not pass it on ends the climb.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    _hitted = false;
    const Vec2 location = touch->getLocation();
    // Checked as the touch begins; the later phases do not repeat these tests, apart from hitTest
    // for the highlight.
    if (isVisibleInTree() && _enabled && isAncestorsEnabled() && isRunning() && hitTest(location) &&
        isClippingParentContainsPoint(location)) {
        _hitted = true;
    }
    if (!_hitted) return false;
    RefGuard keep(this);
    _touchBeganPosition = _touchMovePosition = _touchEndPosition = location;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefGuard keep(this);
    _touchMovePosition = touch->getLocation();
    // Sliding off the widget drops the highlight and sliding back restores it. This runs before
    // the ancestors are told, otherwise it would undo their clearing.
    setHighlighted(hitTest(_touchMovePosition));
    // A scroll view above may take the touch over and clear the highlight.
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefGuard keep(this);
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after the ancestors have heard ENDED, as one of them may clear the highlight, and
    // before the reset below. The release point is not hit-tested again. Ancestors get ENDED even
    // when this widget's own listener then gets CANCELED.
    const bool click = _highlighted;
    _releasedAsClick = click;
    setHighlighted(false);
    _hitted = false;
    if (click) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefGuard keep(this);
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    _releasedAsClick = false;
    setHighlighted(false);
    _hitted = false;
    cancelUpEvent();
}

void Widget::notifyTouch(TouchEventType type) {
    TouchCallback callback = _touchCallback;  // a handler may replace it while it runs
    if (callback) callback(this, type);
}

void Widget::pushDownEvent() { notifyTouch(TouchEventType::BEGAN); }

void Widget::moveEvent() { notifyTouch(TouchEventType::MOVED); }

void Widget::releaseUpEvent() {
    // Copies: a handler may replace the listeners while it runs.
    TouchCallback touchCallback = _touchCallback;
    // Taken before the touch handler runs, so a click listener replaced by that handler takes
    // effect from the next release.
    ClickCallback clickCallback = _clickCallback;
    if (touchCallback) touchCallback(this, TouchEventType::ENDED);
    if (clickCallback) clickCallback(this);
}

void Widget::cancelUpEvent() { notifyTouch(TouchEventType::CANCELED); }

// --- state ---------------------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    applyBrightStyle();
}

void Widget::setBright(bool bright) {
    _bright = bright;
    _brightStyle = bright ? (_highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL) : BrightStyle::NONE;
    applyBrightStyle();
}

void Widget::setBrightStyle(BrightStyle style) {
    _brightStyle = style;
    applyBrightStyle();
}

void Widget::setHighlighted(bool highlighted) {
    // Moves call this repeatedly, so the look hooks run only when the value really changes.
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    if (_bright) _brightStyle = highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL;
    applyBrightStyle();
}

void Widget::applyBrightStyle() {
    // Disabled wins over the highlight, so a widget disabled under a finger shows the disabled
    // look at once.
    if (!_enabled) {
        onPressStateChangedToDisabled();
    } else if (_highlighted) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    // Calls the Node version because the override below would overwrite _customSize. That keeps a
    // custom 200 by 50 through a spell of adapting, and passing false brings it back. The flag is
    // set first since Text::wrapWidth reads it while measuring.
    Node::setContentSize(ignore ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    // Remembered even while adapting, when the measured size is applied instead.
    _customSize = size;
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer() {
    // A widget with a fixed size keeps it when its content changes, and onSizeChanged is not
    // called.
    if (!_ignoreSize) return;
    Node::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

}  // namespace ui
}  // namespace engine
