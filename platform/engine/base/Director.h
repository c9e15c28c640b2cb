#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/Event.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TransitionScene;

// Runs the engine passes. One pass, `mainLoop(dt)`, does in this order:
//   1. advance the clock (the manual clock by dt; real time passes by itself);
//   2. deliver queued input;
//   3. scheduler timers and per-node updates;
//   4. actions;
//   5. the posted-function queue, as a snapshot;
//   6. a requested scene replacement;
//   7. drain the autorelease pool.
// The engine thread is the thread that runs `mainLoop`; everything here except the input queue and the
// scheduler's posted queue is for that thread only.
class Director {
public:
    enum class Phase { Idle, Clock, Input, Timers, Actions, Posted, SceneSwap, Drain };

    static Director* getInstance();

    void mainLoop(float dt);
    // One pass with dt = clock time since the previous pass (the desktop host's loop).
    void mainLoop();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // --- view -----------------------------------------------------------------------------------------------
    GLView* getOpenGLView() const { return _view; }
    void setOpenGLView(GLView* view);
    // The design size (zero without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float factor) { _contentScaleFactor = factor; }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

    // --- scenes ---------------------------------------------------------------------------------------------
    Scene* getRunningScene() const { return _runningScene; }
    // Both take effect at the scene step of the next pass (the last request wins); with no scene running the
    // scene simply becomes the first one. A TransitionScene runs its transition.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    bool isSceneChangePending() const { return _nextScene != nullptr; }
    Scene* getNextScene() const { return _nextScene; }

    // --- animation ------------------------------------------------------------------------------------------
    // The host's loop paces passes by the interval and runs none while the animation is stopped; mainLoop
    // itself always runs a full pass.
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void startAnimation() { _animating = true; }
    void stopAnimation() { _animating = false; }
    bool isAnimating() const { return _animating; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    // --- input (any thread) ---------------------------------------------------------------------------------
    // Delivered at the input step of the next pass, in order. Locations are engine coordinates.
    void queueTouchEvent(EventTouch::Phase phase, int id, const Vec2& location);
    void queueKeyEvent(KeyCode key, bool pressed);

    // --- engine thread --------------------------------------------------------------------------------------
    bool isEngineThread() const;
    // Makes the calling thread the engine thread (tests that drive passes from a new thread).
    void setEngineThread();

    Phase getPhase() const { return _phase; }
    bool isInPass() const { return _phase != Phase::Idle; }
    // Passes completed; during a pass, the number of that pass counted from 0.
    std::uint64_t getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    // Back to a fresh engine (tests): the scenes exit, timers, actions, listeners, queued input and posted
    // functions are dropped, the view goes and the pool is drained.
    void reset();

private:
    friend class TransitionScene;

    Director();
    ~Director();

    struct InputEvent {
        bool isTouch;
        EventTouch::Phase phase;
        int id;
        Vec2 location;
        KeyCode key;
        bool pressed;
    };

    void deliverInput();
    void swapScene();
    void finishTransition(TransitionScene* transition);
    void exitScene(Scene* scene);

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    GLView* _view = nullptr;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    TransitionScene* _finishingTransition = nullptr;

    float _contentScaleFactor = 1.0f;
    Color4F _clearColor{0, 0, 0, 1};
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _displayStats = false;

    std::mutex _inputMutex;
    std::vector<InputEvent> _input;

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
