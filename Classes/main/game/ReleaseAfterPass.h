#pragma once

#include <utility>

#include "base/NiPointer.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"

// Keeps an object alive until the functions posted to the engine thread run, after the current callback
// chain has returned: an object released from inside one of its own callbacks is not destroyed under its
// feet. Engine thread.
template <class T>
void ReleaseAfterPass(NiPointer<T> object) {
    if (!object) {
        return;
    }
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [held = std::move(object)]() mutable { held = nullptr; });
}

// Keeps an engine object alive to the end of the current pass, when the autorelease pool lets go of it: a
// call out of the object may take it out of the tree, and it must not be deleted under its own feet.
inline void HoldUntilPassEnd(engine::Ref* ref) {
    ref->retain();
    ref->autorelease();
}
