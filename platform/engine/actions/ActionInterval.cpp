/*
 * Carries out the actions that change a node over time and the ones that combine other actions. A
 * move, scale, turn, fade or tint reads the node's state in startWithTarget() and then sets start
 * plus a share of the change in update(t), so the result depends on t alone and not on the number
 * of passes. Sequence, Spawn and Repeat turn t back into seconds or rounds and drive their
 * children through update(), while RepeatForever calls its child's step(). Combining actions hold
 * a reference to each child. Since a child may run code that stops its parent, they check _target
 * after child updates.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Node.h"

namespace engine {

namespace {

// Seconds in Sequence and Spawn, rounds in Repeat: a child whose end is missed by rounding still
// ends in this pass.
constexpr float kTimeEpsilon = 1e-5f;

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    float v = from + (static_cast<float>(to) - from) * t;
    // An easing can push t outside 0 to 1: from 0 to 255 at t = 1.1 gives 280.5, which would wrap
    // in a byte without the clamp.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

std::uint8_t addByte(std::uint8_t from, std::int16_t delta, float t) {
    // The sum is held at the ends of the byte: 200 with a delta of 100 stops at 255 from t = 0.55
    // on.
    float v = from + delta * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

std::vector<FiniteTimeAction*> nonNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions) {
        if (a) out.push_back(a);
    }
    return out;
}

std::vector<FiniteTimeAction*> clones(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    // Each child is copied too, because an action keeps its target and progress in itself and
    // cannot serve two parents.
    for (FiniteTimeAction* a : actions) out.push_back(a->clone());
    return out;
}

// Reversed copies, or empty when one of them has no reverse.
std::vector<FiniteTimeAction*> reverses(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions) {
        FiniteTimeAction* r = a->reverse();
        // One child without a reverse voids the whole list, as a partial one would play a
        // different motion back.
        if (!r) return {};
        out.push_back(r);
    }
    return out;
}

}  // namespace

// --- move ---------------------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return autoreleased(new MoveBy(duration, delta)); }
MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return MoveBy::create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a repeated MoveBy goes on from where the last round ended.
    _start = target->getPosition();
}

void MoveBy::update(float t) {
    if (_target) _target->setPosition(_start + _delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return autoreleased(new MoveTo(duration, position)); }
// Copies the destination and not _delta, which depends on where the target stood at the last
// start.
MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Has to follow the base call, which reads _start. From (10, 0) to (30, 0) the delta is (20,
    // 0).
    _delta = _end - _start;
}

// --- scale --------------------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return autoreleased(new ScaleTo(duration, sx, sy)); }
ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (_target) _target->setScale(_startX + _deltaX * t, _startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return autoreleased(new ScaleBy(duration, sx, sy)); }
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _endX, _endY); }
ScaleBy* ScaleBy::reverse() const {
    if (_endX == 0.0f || _endY == 0.0f) return nullptr;  // a scale to 0 cannot be undone by a factor
    return ScaleBy::create(_duration, 1.0f / _endX, 1.0f / _endY);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // _endX is a factor here, not a final scale: a start of 2 with a factor of 1.5 gives a delta
    // of 1 and ends at 3.
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

// --- rotate -------------------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) { return autoreleased(new RotateTo(duration, degrees)); }
RotateTo* RotateTo::clone() const { return RotateTo::create(_duration, _end); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // Takes the shorter way round: from 350 to 10 the difference is -340, which becomes +20, so
    // the node turns on to 370. A half turn keeps its sign.
    _delta = std::fmod(_end - _start, 360.0f);
    if (_delta > 180.0f) _delta -= 360.0f;
    if (_delta < -180.0f) _delta += 360.0f;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateBy* RotateBy::create(float duration, float degrees) { return autoreleased(new RotateBy(duration, degrees)); }
RotateBy* RotateBy::clone() const { return RotateBy::create(_duration, _delta); }
RotateBy* RotateBy::reverse() const { return RotateBy::create(_duration, -_delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

// --- fade and tint ------------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }
FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _end); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_start, _end, t));
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }
FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }
FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return autoreleased(new TintTo(duration, Color3B(r, g, b)));
}
TintTo* TintTo::clone() const { return TintTo::create(_duration, _end.r, _end.g, _end.b); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}

void TintTo::update(float t) {
    if (_target) {
        _target->setColor(Color3B(lerpByte(_start.r, _end.r, t), lerpByte(_start.g, _end.g, t),
                                  lerpByte(_start.b, _end.b, t)));
    }
}

TintBy* TintBy::create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db) {
    return autoreleased(new TintBy(duration, dr, dg, db));
}
TintBy* TintBy::clone() const { return TintBy::create(_duration, _dr, _dg, _db); }
TintBy* TintBy::reverse() const {
    return TintBy::create(_duration, static_cast<std::int16_t>(-_dr), static_cast<std::int16_t>(-_dg),
                          static_cast<std::int16_t>(-_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}

void TintBy::update(float t) {
    if (_target) {
        _target->setColor(Color3B(addByte(_start.r, _dr, t), addByte(_start.g, _dg, t), addByte(_start.b, _db, t)));
    }
}

// --- delay and Bézier ---------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }
DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }
// A wait is the same in both directions; returning a copy keeps sequences with delays reversible.
DelayTime* DelayTime::reverse() const { return DelayTime::create(_duration); }

namespace {
// Cubic Bézier in one axis: the weights add up to 1, at t = 0 it gives a and at t = 1 it gives d.
// At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config));
}
BezierBy* BezierBy::clone() const { return BezierBy::create(_duration, _config); }
BezierBy* BezierBy::reverse() const {
    // The same curve walked from its end back to its start.
    BezierConfig r;
    // Offsets are now counted from the old end, and the control points change places. With end
    // (10, 0) and controls (2, 5) and (8, 5), the reverse has end (-10, 0) and controls (-2, 5)
    // and (-8, 5).
    r.endPosition = -_config.endPosition;
    r.controlPoint1 = _config.controlPoint2 - _config.endPosition;
    r.controlPoint2 = _config.controlPoint1 - _config.endPosition;
    return BezierBy::create(_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) return;
    float x = bezierAt(0, _config.controlPoint1.x, _config.controlPoint2.x, _config.endPosition.x, t);
    float y = bezierAt(0, _config.controlPoint1.y, _config.controlPoint2.y, _config.endPosition.y, t);
    _target->setPosition(_start + Vec2(x, y));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}
// Uses _absolute because startWithTarget() overwrites _config with offsets that fit one start
// only.
BezierTo* BezierTo::clone() const { return BezierTo::create(_duration, _absolute); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    _config.endPosition = _absolute.endPosition - _start;
    _config.controlPoint1 = _absolute.controlPoint1 - _start;
    _config.controlPoint2 = _absolute.controlPoint2 - _start;
}

// --- sequence -----------------------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = nonNull(actions);
    if (list.empty()) return nullptr;
    return autoreleased(new Sequence(list));
}

// Lays the children end to end: lengths 1, 0 and 2 give starts 0, 1 and 1 and a total of 3. Both
// are worked out once, so a child's length must not change afterwards.
Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(0.0f), _actions(actions) {
    float total = 0.0f;
    for (FiniteTimeAction* a : _actions) {
        a->retain();
        _starts.push_back(total);
        total += a->getDuration();
    }
    _duration = total;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

Sequence* Sequence::clone() const { return Sequence::create(clones(_actions)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> r = reverses(_actions);
    // A sequence has at least one child, so empty can only mean that a child has no reverse.
    if (r.empty()) return nullptr;
    // The last child has to play first when going back.
    std::reverse(r.begin(), r.end());
    return Sequence::create(r);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 means no child is running; _next is the child to start after that.
    _running = -1;
    _next = 0;
}

void Sequence::stop() {
    if (_running >= 0) _actions[_running]->stop();
    _running = -1;
    // Puts _next past the end, so no further child can be started until startWithTarget() resets
    // it.
    _next = _actions.size();
    ActionInterval::stop();
}

// Goes through as many children as fit into the elapsed time, so short ones are not skipped by a
// long pass. With lengths 1, 0 and 2, a first call at now = 1.5 finishes the first child, starts
// and finishes the second, then starts the third and gives it (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    const float now = t * _duration;
    const bool atEnd = t >= 1.0f;
    // Inner actions may run app code that stops this sequence; `_target` is null once that happened.
    while (_target) {
        if (_running < 0) {
            if (_next >= _actions.size()) break;
            // At the end the clock no longer counts: each remaining child is started and brought
            // to 1 even if rounding leaves now short.
            if (!atEnd && now + kTimeEpsilon < _starts[_next]) break;
            _running = static_cast<int>(_next++);
            _actions[_running]->startWithTarget(_target);
            continue;
        }
        FiniteTimeAction* a = _actions[_running];
        float d = a->getDuration();
        if (atEnd || now + kTimeEpsilon >= _starts[_running] + d) {
            a->update(1.0f);
            if (!_target) break;
            a->stop();
            _running = -1;
            continue;
        }
        // A child of length 0 never gets here, since the test above holds in the pass that starts
        // it.
        a->update((now - _starts[_running]) / d);
        break;
    }
}

// --- spawn --------------------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = nonNull(actions);
    if (list.empty()) return nullptr;
    return autoreleased(new Spawn(list));
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(0.0f), _actions(actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* a : _actions) {
        a->retain();
        longest = std::max(longest, a->getDuration());
    }
    // The longest child sets the length; shorter ones finish early and are marked in _finished.
    _duration = longest;
    _finished.assign(_actions.size(), false);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
}

Spawn* Spawn::clone() const { return Spawn::create(clones(_actions)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> r = reverses(_actions);
    return r.empty() ? nullptr : Spawn::create(r);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) _actions[i]->stop();
        _finished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * _duration;
    // Checks _target before each child, since an earlier one may have stopped the whole spawn.
    // With lengths 1 and 2, t = 0.5 is 1 s: the first child gets 1 and is stopped, the second gets
    // 0.5.
    for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i];
        float d = a->getDuration();
        bool done = t >= 1.0f || now + kTimeEpsilon >= d;
        a->update(done ? 1.0f : now / d);
        // If the child's update stopped the spawn, stop() has dealt with this child, and it must
        // not be stopped twice.
        if (done && _target && !_finished[i]) {
            _finished[i] = true;
            a->stop();
        }
    }
}

// --- repeat -------------------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action || times == 0) return nullptr;
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned int times)
    : ActionInterval(action->getDuration() * times), _inner(action), _times(times) {
    _inner->retain();
}

Repeat::~Repeat() { _inner->release(); }

Repeat* Repeat::clone() const { return Repeat::create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? Repeat::create(r, _times) : nullptr;
}

bool Repeat::isDone() const { return _completed >= _times; }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _inner->startWithTarget(target);
    _innerRunning = true;
}

void Repeat::stop() {
    if (_innerRunning) _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // total is in rounds: with 3 rounds, t = 0.5 gives 1.5, so one round is finished and the next
    // is set to 0.5.
    const float total = t >= 1.0f ? static_cast<float>(_times) : t * _times;
    // One long pass can finish several rounds; at t = 1 the loop runs until all are counted.
    while (_target && _completed < _times && (t >= 1.0f || total + kTimeEpsilon >= _completed + 1.0f)) {
        _inner->update(1.0f);
        if (!_target) return;
        _inner->stop();
        _innerRunning = false;
        ++_completed;
        // Restarting lets the child read the node's state anew, so a MoveBy of 10 repeated 3 times
        // moves 30. After the last round it stays stopped.
        if (_completed < _times) {
            _inner->startWithTarget(_target);
            _innerRunning = true;
        }
    }
    if (_target && _completed < _times) _inner->update(total - _completed);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : ActionInterval(0.0f), _inner(action) { _inner->retain(); }

RepeatForever::~RepeatForever() { _inner->release(); }

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    if (_target && _inner->isDone()) {
        // Carry the time past the end into the next round (once per pass).
        float over = std::max(0.0f, _inner->getElapsed() - _inner->getDuration());
        // With a child of 1 s, an elapsed time of 1.05 s leaves 0.05 s for the new round. Time
        // beyond a whole round is kept by the child and worked off in later passes.
        _inner->startWithTarget(_target);
        // Gives the new round an update at its start before the left-over time is added.
        _inner->step(0.0f);
        if (over > 0.0f) _inner->step(over);
    }
}

}  // namespace engine
