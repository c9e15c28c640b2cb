#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something done to a node over time, stepped once per pass by the action manager with the pass's dt. An
// action is started on one target at a time; `clone` gives a fresh copy, `reverse` the opposite motion (null
// for actions that have none, such as the "to" kinds).
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const = 0;
    virtual void startWithTarget(Node* target);
    // Ends the action; the target is forgotten.
    virtual void stop();
    virtual void step(float dt) = 0;
    // Progress from 0 to 1 (easings may go beyond).
    virtual void update(float t) = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float _duration = 0.0f;
};

// Runs over its duration; done when the elapsed time reaches it.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return _elapsed; }

protected:
    explicit ActionInterval(float duration);

    float _elapsed = 0.0f;
};

// Done in one step (duration 0).
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;

    bool _done = false;
};

}  // namespace engine
