/*
 * Declares the one-step actions; run alone they act through step(), inside a sequence or spawn
 * through update() directly.
 */
#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    // A call has no opposite, so a reversed sequence still makes the same call.
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}
    std::function<void()> _function;
};

// Takes the target out of its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    // It keeps the inherited null reverse(), so a sequence or spawn that contains it cannot be
    // reversed.
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}
    bool _cleanup;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    // Returns the base type because the opposite is a Show.
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace engine
