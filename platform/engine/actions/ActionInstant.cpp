/*
 * Carries out actions that take effect in a single update(), whatever progress value it is given:
 * call a function, remove the target, hide it or show it. Hide and Show are each other's reverse.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/2d/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) { return autoreleased(new CallFunc(std::move(function))); }
CallFunc* CallFunc::clone() const { return CallFunc::create(_function); }

void CallFunc::update(float) {
    if (!_function) return;
    // The function may stop this action (and drop the last other reference to it): call a copy.
    std::function<void()> function = _function;
    // The extra reference keeps this object alive until function() returns; release() may then
    // destroy it, so no member may be used after that line.
    retain();
    function();
    release();
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(_cleanup); }

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return Show::create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

}  // namespace engine
