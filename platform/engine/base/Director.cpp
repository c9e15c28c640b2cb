#include "engine/base/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    static Director* director = new Director();  // lives for the process; objects it holds may outlive statics
    return director;
}

Director::Director() : _scheduler(new Scheduler()), _engineThread(std::this_thread::get_id()) {}

Director::~Director() { delete _scheduler; }

bool Director::isEngineThread() const {
    return _engineThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void Director::setEngineThread() { _engineThread.store(std::this_thread::get_id(), std::memory_order_relaxed); }

void Director::mainLoop() {
    double now = Clock::get().now();
    double dt = _lastPassTime < 0.0 ? 0.0 : now - _lastPassTime;
    mainLoop(static_cast<float>(dt));
}

void Director::mainLoop(float dt) {
    setEngineThread();
    if (!(dt >= 0.0f)) dt = 0.0f;
    _deltaTime = dt;

    _phase = Phase::Clock;
    Clock::get().advanceForPass(dt);
    _lastPassTime = Clock::get().now();

    _phase = Phase::Input;

    _phase = Phase::Timers;
    _scheduler->update(dt);

    _phase = Phase::Actions;

    _phase = Phase::Posted;
    _scheduler->runPostedFunctions();

    _phase = Phase::SceneSwap;

    _phase = Phase::Drain;
    AutoreleasePool::getInstance()->clear();

    _phase = Phase::Idle;
    ++_totalFrames;
}

void Director::reset() {
    setEngineThread();
    _scheduler->unscheduleAll();
    _scheduler->removeAllFunctionsToBePerformedInEngineThread();
    AutoreleasePool::getInstance()->clear();
    _phase = Phase::Idle;
    _totalFrames = 0;
    _deltaTime = 0.0f;
    _lastPassTime = -1.0;
}

}  // namespace engine
