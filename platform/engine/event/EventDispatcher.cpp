/*
 * Turns raw touches and keys into events and passes them to listeners in priority order.
 * `_listeners` holds a reference to each listener, and `_touches` maps a finger id to its live
 * `Touch`. For an event, `ordered` takes a snapshot of the eligible listeners, and each one is
 * checked again just before its call, since earlier callbacks may have changed it. Removal only
 * marks a listener; `sweep` drops it once no dispatch is running.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/Touch.h"

namespace engine {

EventDispatcher::~EventDispatcher() {
    // Comes first because the listeners must still be alive to hear the cancellation.
    cancelAllTouches();
    for (EventListener* listener : _listeners) listener->release();
}

void EventDispatcher::addListener(EventListener* listener) {
    ENGINE_ASSERT_ENGINE_THREAD();
    // Balanced by the release in `sweep` or in the destructor.
    listener->retain();
    listener->_registered = true;
    // Rises with each registration and breaks ties in `ordered`, so that equal priorities run in
    // the order they were added.
    listener->_order = ++_nextOrder;
    _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->_registered || !listener->checkAvailable()) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    // On a node that is not running, the listener stays silent until
    // `resumeEventListenersForTarget` reaches it. Nothing here retains the node, so its listeners
    // must be removed before it is destroyed.
    listener->_paused = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // Priority 0 is refused without notice, as it is the value given to scene graph listeners.
    if (!listener || fixedPriority == 0 || listener->_registered || !listener->checkAvailable()) return;
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_paused = false;
    addListener(listener);
}

// Only marks the listener and leaves `_listeners` untouched, so callers can use it while looping
// over that vector. A `sweep` must follow.
void EventDispatcher::unregister(EventListener* listener) {
    listener->_registered = false;
    listener->_node = nullptr;  // the node may be going away
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener)) touch->forgetClaims();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    unregister(listener);
    sweep();
}

namespace {

bool belongsTo(const EventListener* listener, const Node* target, bool recursive) {
    const Node* node = listener->getAssociatedNode();
    // Fixed-priority listeners have no node and so never match, nor do removed ones that still
    // await the sweep.
    if (!node || !listener->isRegistered()) return false;
    if (node == target) return true;
    if (!recursive) return false;
    // Descendants are recognised through their parent links, so a subtree already detached from
    // `target` is not found.
    for (const Node* p = node->getParent(); p; p = p->getParent()) {
        if (p == target) return true;
    }
    return false;
}

}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    bool any = false;
    for (EventListener* listener : _listeners) {
        if (belongsTo(listener, target, recursive)) {
            unregister(listener);
            any = true;
        }
    }
    if (any) sweep();
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    for (EventListener* listener : _listeners) {
        if (listener->getType() == type) unregister(listener);
    }
    sweep();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* listener : _listeners) unregister(listener);
    sweep();
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    for (EventListener* listener : _listeners) {
        // Takes effect even within a running dispatch, which tests `_paused` before each call.
        // Claimed touches are kept, so a touch still down carries on after a resume.
        if (belongsTo(listener, target, recursive)) listener->_paused = true;
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    for (EventListener* listener : _listeners) {
        if (belongsTo(listener, target, recursive)) listener->_paused = false;
    }
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* target) const {
    std::vector<EventListener*> out;
    for (EventListener* listener : _listeners) {
        // Paused and disabled listeners are included. A null `target` yields the fixed-priority
        // listeners, whose node is null.
        if (listener->_registered && listener->_node == target) out.push_back(listener);
    }
    return out;
}

std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](const EventListener* l) { return l->_registered; }));
}

void EventDispatcher::sweep() {
    if (_dispatching > 0) return;  // listeners in the running dispatch stay alive until it ends
    std::vector<EventListener*> removed;
    auto end = std::remove_if(_listeners.begin(), _listeners.end(), [&](EventListener* l) {
        if (l->_registered) return false;
        removed.push_back(l);
        return true;
    });
    _listeners.erase(end, _listeners.end());
    // Released only after the vector is consistent again, because a listener's destruction may run
    // code that comes back to this dispatcher.
    for (EventListener* listener : removed) listener->release();
}

// Builds the call order: negative fixed priorities, then scene graph listeners from the topmost
// node down, then positive ones. Removed, disabled and paused listeners are left out.
std::vector<EventListener*> EventDispatcher::ordered(EventListener::Type type) const {
    // Drawing order of the running scene: later means on top.
    std::unordered_map<const Node*, std::size_t> drawIndex;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene) {
        std::vector<Node*> order;
        scene->collectDrawOrder(&order);
        for (std::size_t i = 0; i < order.size(); ++i) drawIndex[order[i]] = i;
    }
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : _listeners) {
        if (l->getType() != type || !l->_registered || !l->_enabled || l->_paused) continue;
        if (l->_node) {
            // A node outside the running scene's draw order gets no events; with no running scene
            // this drops every scene graph listener.
            if (drawIndex.count(l->_node)) graph.push_back(l);
        } else if (l->_fixedPriority < 0) {
            before.push_back(l);
        } else {
            after.push_back(l);
        }
    }
    auto byFixed = [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority ||
               (a->_fixedPriority == b->_fixedPriority && a->_order < b->_order);
    };
    std::sort(before.begin(), before.end(), byFixed);
    std::sort(after.begin(), after.end(), byFixed);
    std::sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
        std::size_t ia = drawIndex.at(a->_node), ib = drawIndex.at(b->_node);
        // Of two nodes at draw indices 0 and 1, the one at 1 is on top and hears the event first.
        return ia > ib || (ia == ib && a->_order < b->_order);
    });
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) return;
    // A counter and not a flag, as a callback may dispatch another event; the inner dispatch must
    // not sweep listeners that the outer one still points to.
    ++_dispatching;
    if (event->getType() == Event::Type::Touch) {
        dispatchTouch(static_cast<EventTouch*>(event));
    } else {
        dispatchKeyboard(static_cast<EventKeyboard*>(event));
    }
    --_dispatching;
    sweep();
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    // Taken once per event, so a listener added by a callback first hears the next event.
    std::vector<EventListener*> listeners = ordered(EventListener::Type::TouchOneByOne);
    for (Touch* touch : event->getTouches()) {
        for (EventListener* base : listeners) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!l->_registered || l->_paused || !l->_enabled) continue;  // changed by an earlier listener
            event->setCurrentTarget(l->_node);
            bool swallowed = false;
            switch (event->getPhase()) {
                case EventTouch::Phase::Began:
                    // Returning true claims the touch, and only a claim brings the later phases.
                    // The last test covers a callback that removed its own listener, which must
                    // not be left with a claim.
                    if (l->onTouchBegan && l->onTouchBegan(touch, event) && l->_registered) {
                        l->_claimed.insert(touch);
                        swallowed = l->_swallow;
                    }
                    break;
                case EventTouch::Phase::Moved:
                    if (l->_claimed.count(touch)) {
                        if (l->onTouchMoved) l->onTouchMoved(touch, event);
                        // Only a listener that claimed the touch can swallow it and so hide it
                        // from those further down.
                        swallowed = l->_swallow;
                    }
                    break;
                case EventTouch::Phase::Ended:
                case EventTouch::Phase::Cancelled:
                    // The claim goes before the callback runs, so the callback cannot receive a
                    // second end for the same touch.
                    if (l->_claimed.erase(touch)) {
                        auto& callback =
                            event->getPhase() == EventTouch::Phase::Ended ? l->onTouchEnded : l->onTouchCancelled;
                        if (callback) callback(touch, event);
                        swallowed = l->_swallow;
                    }
                    break;
            }
            if (swallowed || event->isStopped()) break;
        }
        if (event->getPhase() == EventTouch::Phase::Ended || event->getPhase() == EventTouch::Phase::Cancelled) {
            // A listener that was paused or disabled when the touch ended was skipped above and
            // still holds its claim. Claims are keyed by address, so a stale one could match a
            // later `Touch`.
            forgetTouch(touch);
        }
    }
}

void EventDispatcher::forgetTouch(const Touch* touch) {
    for (EventListener* l : _listeners) {
        if (l->getType() == EventListener::Type::TouchOneByOne) {
            static_cast<EventListenerTouchOneByOne*>(l)->_claimed.erase(touch);
        }
    }
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
    std::vector<EventListener*> listeners = ordered(EventListener::Type::Keyboard);
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!l->_registered || l->_paused || !l->_enabled) continue;
        event->setCurrentTarget(l->_node);
        // Keys have no claims: a release reaches listeners that never heard the press, and only
        // `stopPropagation` ends the round early.
        auto& callback = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (callback) callback(event->getKeyCode(), event);
        if (event->isStopped()) break;
    }
}

void EventDispatcher::handleTouch(EventTouch::Phase phase, int id, const Vec2& location) {
    auto it = _touches.find(id);
    if (phase == EventTouch::Phase::Began) {
        // A second press of an id that is still down cancels the old touch first, so that its
        // listeners get an ending and its reference is released.
        if (it != _touches.end()) handleTouch(EventTouch::Phase::Cancelled, id, it->second->getLocation());
        Touch* touch = Touch::create(id, location);
        // This reference belongs to `_touches` and keeps the touch alive across passes until it
        // ends or is cancelled.
        touch->retain();
        _touches[id] = touch;
        EventTouch event(phase, {touch});
        dispatchEvent(&event);
        return;
    }
    if (it == _touches.end()) return;  // a finger that never went down here
    Touch* touch = it->second;
    touch->moveTo(location);
    // Erased before the dispatch, so a callback that cancels all touches or presses the same id
    // again does not meet this one. The reference taken at the press keeps it alive until the
    // release below.
    if (phase != EventTouch::Phase::Moved) _touches.erase(it);
    EventTouch event(phase, {touch});
    dispatchEvent(&event);
    if (phase != EventTouch::Phase::Moved) {
        forgetTouch(touch);  // also when the dispatcher was disabled
        touch->release();
    }
}

void EventDispatcher::handleKey(KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::cancelAllTouches() {
    // Each round erases its entry before any callback runs, so the map is read anew from the
    // beginning instead of advancing an iterator that the erase makes invalid.
    while (!_touches.empty()) {
        auto it = _touches.begin();
        handleTouch(EventTouch::Phase::Cancelled, it->first, it->second->getLocation());
    }
}

}  // namespace engine
