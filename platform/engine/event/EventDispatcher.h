#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace engine {

class Node;
class Touch;

// Hands touch and key events to listeners in priority order:
//   1. fixed priorities below 0, lowest first;
//   2. listeners on nodes of the running scene, the node drawn on top first (one node's listeners in the order
//      they were added);
//   3. fixed priorities above 0, lowest first.
// Listeners on nodes outside the running scene, paused, disabled or removed are skipped. Listeners may be
// added and removed while an event is being dispatched: a removed one hears nothing more, an added one hears
// the next event. Engine thread only.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is retained until removed; a listener is registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 belongs to the scene graph and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    std::vector<EventListener*> getListenersForTarget(const Node* target) const;
    std::size_t getListenerCount() const;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    // One finger's phase at a location (engine coordinates); keeps the finger's Touch between phases.
    void handleTouch(EventTouch::Phase phase, int id, const Vec2& location);
    void handleKey(KeyCode key, bool pressed);
    // Cancels every finger still down (a scene change, a reset).
    void cancelAllTouches();

private:
    void addListener(EventListener* listener);
    // Out of every later dispatch at once; the object itself is released by the sweep.
    void unregister(EventListener* listener);
    std::vector<EventListener*> ordered(EventListener::Type type) const;
    void dispatchTouch(EventTouch* event);
    void dispatchKeyboard(EventKeyboard* event);
    void forgetTouch(const Touch* touch);
    void sweep();

    std::vector<EventListener*> _listeners;  // retained; removed ones are swept after the dispatch
    std::map<int, Touch*> _touches;          // fingers down, retained
    int _dispatching = 0;
    bool _enabled = true;
    unsigned long long _nextOrder = 0;
};

}  // namespace engine
