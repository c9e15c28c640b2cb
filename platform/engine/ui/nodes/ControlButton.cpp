/*
 * Implements a touch button whose look follows from two flags, enabled and highlighted. Touch
 * handlers update the highlight, refresh the look through showState and then pass the event to the
 * registered callbacks through send. Changes to margins or backgrounds go through layOut, which
 * sizes and centres the children and ends in showState.
 */
#include "engine/ui/nodes/ControlButton.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Scale9Sprite.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
    if (!title || !background) return nullptr;
    auto* button = new ControlButton();
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->_title = title;
    // The title sits at z-order 1, above the backgrounds at 0. It is set before the first
    // background because layOut returns early without a title.
    button->addChild(title, 1);
    button->setBackgroundSpriteForState(background, State::NORMAL);
    button->_listener = EventListenerTouchOneByOne::create();
    // The button holds its own reference to the listener, given back in the destructor.
    button->_listener->retain();
    button->_listener->setSwallowTouches(true);
    button->_listener->onTouchBegan = [button](Touch* t, Event*) {
        // Declining here leaves the touch to others; a disabled or hidden button, or one touched
        // outside its bounds, sends no events.
        if (!button->_enabled || !button->isVisibleInTree() || !button->hitTest(t->getLocation())) return false;
        button->_highlighted = true;
        button->showState();
        button->send(EventType::TOUCH_DOWN);
        return true;
    };
    button->_listener->onTouchMoved = [button](Touch* t, Event*) {
        // The highlight follows the finger: it goes off when the touch slides out and comes back
        // when it returns, without sending an event.
        button->_highlighted = button->hitTest(t->getLocation());
        button->showState();
    };
    button->_listener->onTouchEnded = [button](Touch* t, Event*) {
        // A callback may remove the button, so it is kept alive until the handler returns.
        ui::RefGuard keep(button);
        button->_highlighted = false;
        button->showState();
        button->send(button->hitTest(t->getLocation()) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
    };
    button->_listener->onTouchCancelled = [button](Touch*, Event*) {
        ui::RefGuard keep(button);
        button->_highlighted = false;
        button->showState();
        button->send(EventType::TOUCH_CANCEL);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(button->_listener, button);
    button->layOut();
    button->autorelease();
    return button;
}

ControlButton::~ControlButton() {
    if (_listener) {
        // The handlers capture a raw button pointer, so the listener must leave the dispatcher
        // before the button is gone.
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
        safeRelease(_listener);
    }
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, State state) {
    auto it = _backgrounds.find(state);
    if (it != _backgrounds.end()) removeChild(it->second);
    _backgrounds.erase(state);
    if (!sprite) return;
    _backgrounds[state] = sprite;
    addChild(sprite, 0);
    layOut();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    auto it = _backgrounds.find(state);
    return it == _backgrounds.end() ? nullptr : it->second;
}

Color3B ControlButton::getTitleColorForState(State state) const {
    auto it = _titleColors.find(state);
    // An unset state falls back to the NORMAL colour, and to white when that is unset too.
    if (it != _titleColors.end()) return it->second;
    it = _titleColors.find(State::NORMAL);
    return it == _titleColors.end() ? Color3B::WHITE : it->second;
}

void ControlButton::setMargins(int width, int height) {
    _marginWidth = width;
    _marginHeight = height;
    layOut();
}

void ControlButton::addTargetWithActionForControlEvents(Callback callback, EventType event) {
    _targets.emplace_back(event, std::move(callback));
}

void ControlButton::setEnabled(bool enabled) {
    _enabled = enabled;
    showState();
}

// Disabled wins over highlighted. SELECTED is never returned, so a background or colour stored for
// it is not shown by showState.
ControlButton::State ControlButton::getState() const {
    if (!_enabled) return State::DISABLED;
    return _highlighted ? State::HIGHLIGHTED : State::NORMAL;
}

void ControlButton::layOut() {
    if (!_title) return;
    // Margins count on both sides: a 100x30 title with margins 10 and 5 needs 120x40. A 150x36
    // background then widens this to 150x40, since each axis takes its own maximum over all
    // states' backgrounds, keeping the size constant between states.
    Size size(_title->getContentSize().width + 2 * _marginWidth, _title->getContentSize().height + 2 * _marginHeight);
    for (const auto& entry : _backgrounds) {
        const Size& bg = entry.second->getOriginalSize();
        size = Size(std::max(size.width, bg.width), std::max(size.height, bg.height));
    }
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    _title->setPosition(centre);
    for (const auto& entry : _backgrounds) {
        // Hidden backgrounds are stretched too, so a state change only has to switch visibility.
        entry.second->setPreferredSize(size);
        entry.second->setPosition(centre);
    }
    showState();
}

void ControlButton::showState() {
    const State state = getState();
    Scale9Sprite* shown = getBackgroundSpriteForState(state);
    // States without a background of their own show the NORMAL one.
    if (!shown) shown = getBackgroundSpriteForState(State::NORMAL);
    for (const auto& entry : _backgrounds) entry.second->setVisible(entry.second == shown);
    if (_title) {
        const Color3B c = getTitleColorForState(state);
        _title->setTextColor(Color4B(c.r, c.g, c.b, 255));
    }
}

void ControlButton::send(EventType event) {
    // Adding to _targets during the loop could reallocate it and invalidate the iteration;
    // handlers added now are first called for the next event.
    std::vector<std::pair<EventType, Callback>> targets = _targets;  // a handler may add more
    for (const auto& target : targets) {
        if (target.first == event && target.second) target.second(this, event);
    }
}

}  // namespace engine
