/*
 * Keeps the time of an action and turns it into progress: step() adds dt to _elapsed and hands
 * update() a value that ends at exactly 1.
 */
#include "engine/actions/Action.h"

#include "engine/2d/Node.h"

namespace engine {

namespace {
// Sums of pass lengths such as 60 x (1/60) must reach 1 s despite rounding.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }

ActionInterval::ActionInterval(float duration) { _duration = duration > 0.0f ? duration : 0.0f; }

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // For 0.5 s in passes of 0.2 s, t is 0.4, 0.8 and then 1, not 1.2.
    float t = isDone() ? 1.0f : _elapsed / _duration;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set first, so code run by update() already sees the action as done.
    _done = true;
    update(1.0f);
}

}  // namespace engine
