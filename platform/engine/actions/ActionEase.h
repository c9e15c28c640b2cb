/*
 * Declares the easing wrapper and a set of small structs whose create() only picks the curve, so
 * that all of them yield a plain ActionEase. The wrapper takes its length from the inner action
 * when it is built and then runs in its place on the target.
 */
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs an action with its progress reshaped by an easing curve.
class ActionEase : public ActionInterval {
public:
    enum class Curve { BounceIn, BounceOut, ExponentialIn, ExponentialOut, BackIn, BackOut, ElasticIn, ElasticOut };

    // Gives null for a null inner action, and so do the structs below.
    static ActionEase* create(Curve curve, ActionInterval* inner);
    ActionEase* clone() const override;
    // The mirrored curve over the reversed action.
    ActionEase* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return _inner; }
    Curve getCurve() const { return _curve; }
    // Maps 0 to 0 and 1 to 1 within rounding; the Back and Elastic curves leave that range in
    // between.
    static float ease(Curve curve, float t);

protected:
    ActionEase(Curve curve, ActionInterval* inner);
    ~ActionEase() override;

private:
    Curve _curve;
    // Never null; one reference is held from constructor to destructor.
    ActionInterval* _inner;
};

// The names the app uses.
struct EaseBounceIn {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(ActionEase::Curve::BounceIn, a); }
};
struct EaseBounceOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(ActionEase::Curve::BounceOut, a); }
};
struct EaseExponentialIn {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(ActionEase::Curve::ExponentialIn, a); }
};
struct EaseBackIn {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(ActionEase::Curve::BackIn, a); }
};
struct EaseBackOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(ActionEase::Curve::BackOut, a); }
};
struct EaseElasticOut {
    static ActionEase* create(ActionInterval* a) { return ActionEase::create(ActionEase::Curve::ElasticOut, a); }
};

}  // namespace engine
