#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace engine {

class Scheduler;

// Runs the engine passes. One pass, `mainLoop(dt)`, does in this order:
//   1. advance the clock (the manual clock by dt; real time passes by itself);
//   2. deliver queued input;
//   3. scheduler timers and per-node updates;
//   4. actions;
//   5. the posted-function queue, as a snapshot;
//   6. a requested scene replacement;
//   7. drain the autorelease pool.
// The engine thread is the thread that runs `mainLoop`.
class Director {
public:
    enum class Phase { Idle, Clock, Input, Timers, Actions, Posted, SceneSwap, Drain };

    static Director* getInstance();

    void mainLoop(float dt);
    // One pass with dt = clock time since the previous pass (the desktop host's loop).
    void mainLoop();

    Scheduler* getScheduler() const { return _scheduler; }

    bool isEngineThread() const;
    // Makes the calling thread the engine thread (tests that drive passes from a new thread).
    void setEngineThread();

    Phase getPhase() const { return _phase; }
    bool isInPass() const { return _phase != Phase::Idle; }
    std::uint64_t getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }
    // A scene replacement is waiting for the scene step of the next pass.
    bool isSceneChangePending() const { return false; }

    // Back to a fresh engine: timers, posted functions and the pool are dropped (tests).
    void reset();

private:
    Director();
    ~Director();

    Scheduler* _scheduler;
    std::atomic<std::thread::id> _engineThread;
    Phase _phase = Phase::Idle;
    std::uint64_t _totalFrames = 0;
    float _deltaTime = 0.0f;
    double _lastPassTime = -1.0;
};

}  // namespace engine

// Debug check that an engine-only call is made on the engine thread.
#ifndef NDEBUG
#include <cassert>
#define ENGINE_ASSERT_ENGINE_THREAD() \
    assert(::engine::Director::getInstance()->isEngineThread() && "engine-only call off the engine thread")
#else
#define ENGINE_ASSERT_ENGINE_THREAD() ((void)0)
#endif
