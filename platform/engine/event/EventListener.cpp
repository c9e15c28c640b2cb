/*
 * Builds autoreleased touch and keyboard listeners and copies them; a copy gets the callbacks but
 * no registration.
 */
#include "engine/event/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // Claimed touches, node, priority and the enabled flag are not copied: the clone starts with
    // their defaults.
    copy->_swallow = _swallow;
    return copy;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

}  // namespace engine
