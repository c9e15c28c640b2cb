/*
 * Reshapes the progress of an inner action: each update() passes t through the chosen curve and
 * gives the result to the inner action's update(). The inner action is started and stopped along
 * with the wrapper, but its step() is not used, so the wrapper alone keeps time. The In curves are
 * the Out curves turned around, as 1 - out(1 - t), and mirror() relies on that pairing.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas that meet at 1: the first rises from 0 to 1 at t = 1/2.75, the next three dip to
// 0.75, 0.9375 and 0.984375 and come back to 1.
float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticOut(float t) {
    // The ends are returned as they are, since the formula gives about 1.0005 at t = 1. In between
    // it overshoots: t = 0.15 gives about 1.35.
    if (t <= 0.0f || t >= 1.0f) return t;
    float s = kElasticPeriod / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / kElasticPeriod) + 1.0f;
}

ActionEase::Curve mirror(ActionEase::Curve curve) {
    using C = ActionEase::Curve;
    switch (curve) {
        case C::BounceIn: return C::BounceOut;
        case C::BounceOut: return C::BounceIn;
        case C::ExponentialIn: return C::ExponentialOut;
        case C::ExponentialOut: return C::ExponentialIn;
        case C::BackIn: return C::BackOut;
        case C::BackOut: return C::BackIn;
        case C::ElasticIn: return C::ElasticOut;
        case C::ElasticOut: return C::ElasticIn;
    }
    return curve;
}

}  // namespace

float ActionEase::ease(Curve curve, float t) {
    switch (curve) {
        case Curve::BounceIn: return 1.0f - bounceOut(1.0f - t);
        case Curve::BounceOut: return bounceOut(t);
        // Without the test the curve would start at 2^-10, about 0.001, instead of 0.
        case Curve::ExponentialIn: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Curve::ExponentialOut: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        // Goes below 0 first: t = 0.5 gives about -0.088, so the inner action backs away before it
        // moves forward.
        case Curve::BackIn: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Curve::BackOut: {
            float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case Curve::ElasticIn: return 1.0f - elasticOut(1.0f - t);
        case Curve::ElasticOut: return elasticOut(t);
    }
    return t;
}

ActionEase* ActionEase::create(Curve curve, ActionInterval* inner) {
    if (!inner) return nullptr;
    return autoreleased(new ActionEase(curve, inner));
}

ActionEase::ActionEase(Curve curve, ActionInterval* inner)
    : ActionInterval(inner->getDuration()), _curve(curve), _inner(inner) {
    _inner->retain();
}

ActionEase::~ActionEase() { _inner->release(); }

ActionEase* ActionEase::clone() const { return ActionEase::create(_curve, _inner->clone()); }

ActionEase* ActionEase::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? ActionEase::create(mirror(_curve), r) : nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { _inner->update(ease(_curve, t)); }

}  // namespace engine
