/*
 * Declares the timed actions that move, scale, turn, fade or tint a node, and those that wait,
 * chain, overlap or repeat other actions. Constructors are not public, so instances come from the
 * static create functions. Parameters are fixed at creation, while members such as _start hold
 * defaults until startWithTarget ties the action to a node, so update is meaningful only after a
 * start. MoveTo, ScaleBy, BezierTo, FadeIn and FadeOut inherit their parent's update, so a change
 * to that function changes them too.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Protected because MoveTo builds on it. _start keeps its default here, as no target is known
    // at creation.
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}
    Vec2 _delta;
    Vec2 _start;
};

// A MoveBy whose distance is not known until it has a target. The constructor hands the base an
// empty delta and keeps the destination in _end; since update is inherited, startWithTarget is
// where the two have to be reconciled.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // An absolute destination does not say where the node came from, so there is nothing to
    // reverse to. Callers that reverse actions generically must expect null here.
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), _end(position) {}
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), _endX(sx), _endY(sy) {}
    float _endX, _endY;
    // Neutral values until a start: scale 1 with no change to apply.
    float _startX = 1, _startY = 1;
    float _deltaX = 0, _deltaY = 0;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    // The factors travel in _endX and _endY, which the base treats as absolute scales. They have
    // to be turned into such at start: factor 2 on a node scaled 1.5 means an end of 3. The
    // inherited update cannot tell the two meanings apart.
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy) {}
};

// Turns the short way round to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    // The direction depends on the node's angle at this moment: from 350 to 10 degrees the short
    // way is +20, not -340.
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), _end(degrees) {}
    float _end;
    float _start = 0, _delta = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // The signed angle is stored as given, without the short-way rule of RotateTo, so 720 stays
    // two full turns and a negative value turns the other way.
    RotateBy(float duration, float degrees) : ActionInterval(duration), _delta(degrees) {}
    float _delta;
    float _start = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), _end(opacity) {}
    std::uint8_t _end;
    std::uint8_t _start = 255;
};

// A FadeTo with its end fixed at 255, fully opaque. Starting and stepping are inherited, so the
// fade sets out from whatever FadeTo::startWithTarget records.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // Typed as FadeTo rather than FadeOut, so callers must not rely on getting the exact opposite
    // class.
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// The counterpart with its end fixed at 0, fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& to) : ActionInterval(duration), _end(to) {}
    Color3B _end;
    Color3B _start;
};

// Adds signed steps to the colour at start (the result is clamped to 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Steps are 16-bit and signed because a channel can change by -255 to 255, which no 8-bit type
    // holds. With the clamp, 200 plus a step of 100 ends at 255, not 300.
    TintBy(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db)
        : ActionInterval(duration), _dr(dr), _dg(dg), _db(db) {}
    std::int16_t _dr, _dg, _db;
    Color3B _start;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    // Nothing to change on the node; the action matters only through its duration, for example as
    // a gap in a Sequence.
    void update(float) override {}

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// The points carry no mark of their frame of reference: BezierBy reads them as offsets from the
// start position, BezierTo as absolute positions. A config made for one gives a different path in
// the other.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// A cubic Bézier path relative to the position at start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), _config(config) {}
    BezierConfig _config;
    Vec2 _start;
};

// The same path with absolute points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    // Keeps the config twice. The inherited update works with relative points in _config, so the
    // absolute ones stay untouched in _absolute for clones and further starts.
    BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config), _absolute(config) {}
    BezierConfig _absolute;
};

// One action after another; the duration is their sum.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped; at least one action is needed.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    // A sequence can be stopped while one of its actions is under way, so the stop has to reach
    // that action as well.
    void stop() override;
    void update(float t) override;

private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    std::vector<FiniteTimeAction*> _actions;
    std::vector<float> _starts;
    // Begins at -1, which is no valid index into _actions; that is why it is signed while _next is
    // not.
    int _running = -1;
    std::size_t _next = 0;
};

// Actions at the same time; the duration is the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    std::vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Overridden because the end depends on the rounds completed, not just on elapsed time.
    bool isDone() const override;

private:
    Repeat(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    FiniteTimeAction* _inner;
    unsigned int _times;
    unsigned int _completed = 0;
    bool _innerRunning = false;
};

// Restarts its action whenever it ends; never done.
class RepeatForever : public ActionInterval {
public:
    // Takes an ActionInterval, narrower than the FiniteTimeAction that Repeat accepts.
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // The sole driver of this action, since update is empty: a container that advances its
    // children through update(t) alone would get no movement from it.
    void step(float dt) override;
    void update(float) override {}
    // ActionManager::update therefore does not end it; it runs until it is removed or its target's
    // actions are.
    bool isDone() const override { return false; }

private:
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;

    ActionInterval* _inner;
};

}  // namespace engine
