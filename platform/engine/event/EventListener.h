#pragma once

#include <functional>
#include <set>

#include "engine/base/Ref.h"
#include "engine/event/Event.h"

namespace engine {

class Node;
class Touch;

// Base of the listeners the dispatcher holds. A listener is attached either to a node (scene-graph priority:
// the node drawn on top hears first; paused while the node is not running) or to a fixed priority (lower
// first; below 0 before every node, above 0 after them).
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return _type; }
    virtual EventListener* clone() const = 0;
    virtual bool checkAvailable() const = 0;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned long long _order = 0;
};

// Touches one at a time: a listener claims a touch by returning true from `onTouchBegan` and then gets its
// moves and its end or cancel. With swallowing on, a claimed touch goes to no later listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    EventListenerTouchOneByOne* clone() const override;
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    bool hasClaimed(const Touch* touch) const { return _claimed.count(touch) != 0; }
    void forgetClaims() { _claimed.clear(); }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    friend class EventDispatcher;

    bool _swallow = false;
    std::set<const Touch*> _claimed;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard* clone() const override;
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
