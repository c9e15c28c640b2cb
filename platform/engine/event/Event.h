#pragma once

#include <vector>

#include "engine/event/KeyCode.h"

namespace engine {

class Node;
class Touch;

// What a listener is told; `stopPropagation` ends the dispatch of this event after the current listener.
class Event {
public:
    enum class Type { Touch, Keyboard };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    EventTouch(Phase phase, std::vector<Touch*> touches) : Event(Type::Touch), _phase(phase), _touches(touches) {}
    Phase getPhase() const { return _phase; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    Phase _phase;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), _key(key), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _key;
    bool _pressed;
};

}  // namespace engine
