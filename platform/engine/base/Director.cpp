/*
 * Drives the engine one pass at a time and holds the references to the running and the requested
 * scene. Scene requests only record a pointer; swapScene acts on it after input, timers, actions
 * and posted functions have run, so those steps finish with the scene they started with. Input is
 * queued under _inputMutex and handed to the dispatcher in one batch on the engine thread. _phase
 * names the step in progress and is what refuses a nested pass.
 */
#include "engine/base/Director.h"

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/GLView.h"

namespace engine {

Director* Director::getInstance() {
    static Director* director = new Director();  // lives for the process; objects it holds may outlive statics
    return director;
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _engineThread(std::this_thread::get_id()) {}

Director::~Director() {
    // The reset still uses the dispatcher, action manager and scheduler, so it has to run before
    // they are deleted.
    reset();
    delete _eventDispatcher;
    delete _actionManager;
    delete _scheduler;
}

bool Director::isEngineThread() const {
    return _engineThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void Director::setEngineThread() { _engineThread.store(std::this_thread::get_id(), std::memory_order_relaxed); }

// --- view ---------------------------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) { assignRetained(_view, view); }

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size(); }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size(); }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2(); }

// --- scenes -------------------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    // A null scene is ignored, so a pending request cannot be withdrawn this way.
    if (!scene || scene == _nextScene) return;
    assignRetained(_nextScene, static_cast<Scene*>(scene));
    _finishingTransition = nullptr;  // an explicit request overrides a transition's hand-over
}

void Director::finishTransition(TransitionScene* transition) {
    // Only the transition that is running may hand over, and a scene already requested takes
    // precedence over it.
    if (transition != _runningScene || _nextScene) return;
    _finishingTransition = transition;
}

void Director::exitScene(Scene* scene) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
}

// Either completes a finished transition or installs the requested scene. _runningScene owns one
// reference, so each path passes one to the new scene and releases the old one.
void Director::swapScene() {
    if (_finishingTransition && !_nextScene) {
        TransitionScene* transition = _finishingTransition;
        _finishingTransition = nullptr;
        transition->handOver();
        Scene* in = transition->getInScene();
        // This reference becomes the one _runningScene owns; it is taken before the transition is
        // released, which could otherwise destroy the incoming scene.
        in->retain();
        _runningScene = in;
        transition->onExit();
        transition->cleanup();
        transition->release();  // the director's reference to the running scene
        _eventDispatcher->setEnabled(true);
        return;
    }
    if (!_nextScene) return;
    Scene* next = _nextScene;
    // Cleared before any scene callback runs, so a replaceScene made from onEnter or onExit is
    // kept for the next pass. The reference held by the request moves to _runningScene.
    _nextScene = nullptr;
    Scene* old = _runningScene;
    _eventDispatcher->cancelAllTouches();
    if (auto* transition = dynamic_cast<TransitionScene*>(next)) {
        Scene* outgoing = old;
        if (dynamic_cast<TransitionScene*>(old)) {
            exitScene(old);  // a transition cut short leaves with both of its scenes
            outgoing = nullptr;
        }
        transition->start(outgoing);  // keeps the outgoing scene entered for the duration
        _runningScene = transition;
        if (old) old->release();
        // Stays disabled until the hand-over above or a direct replacement below enables it again.
        _eventDispatcher->setEnabled(false);
        transition->onEnter();
        return;
    }
    if (old) {
        exitScene(old);
        old->release();
    }
    _runningScene = next;
    _eventDispatcher->setEnabled(true);
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// --- input --------------------------------------------------------------------------------------------------

void Director::queueTouchEvent(EventTouch::Phase phase, int id, const Vec2& location) {
    std::lock_guard<std::mutex> lock(_inputMutex);
    _input.push_back(InputEvent{true, phase, id, location, KeyCode::KEY_NONE, false});
}

void Director::queueKeyEvent(KeyCode key, bool pressed) {
    std::lock_guard<std::mutex> lock(_inputMutex);
    _input.push_back(InputEvent{false, EventTouch::Phase::Began, 0, Vec2(), key, pressed});
}

void Director::deliverInput() {
    std::vector<InputEvent> events;
    {
        // Only the swap is done under the lock. Handlers run without it, so one may queue more
        // input without deadlocking; that input waits for the next pass.
        std::lock_guard<std::mutex> lock(_inputMutex);
        events.swap(_input);
    }
    for (const InputEvent& e : events) {
        if (e.isTouch) {
            _eventDispatcher->handleTouch(e.phase, e.id, e.location);
        } else {
            _eventDispatcher->handleKey(e.key, e.pressed);
        }
    }
}

// --- the pass -----------------------------------------------------------------------------------------------

void Director::mainLoop() {
    double now = Clock::get().now();
    // A negative _lastPassTime means no pass has run yet, so the first one gets 0. Later, a last
    // pass at 2.0 and a clock at 2.5 give a dt of 0.5.
    double dt = _lastPassTime < 0.0 ? 0.0 : now - _lastPassTime;
    mainLoop(static_cast<float>(dt));
}

void Director::mainLoop(float dt) {
    // A handler, timer or scene callback that calls mainLoop lands here; running it would re-enter
    // steps that are still iterating.
    if (_phase != Phase::Idle) {
        Warning("a pass was started from inside a pass; ignored\n");
        return;
    }
    setEngineThread();
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(dt >= 0.0f)) dt = 0.0f;
    _deltaTime = dt;

    _phase = Phase::Clock;
    Clock::get().advanceForPass(dt);
    // Read after the advance so a manual step is not counted twice: from 1.0 with dt 0.5 this
    // stores 1.5, and an immediate mainLoop() without an argument then computes 0, not 0.5.
    _lastPassTime = Clock::get().now();

    _phase = Phase::Input;
    deliverInput();

    _phase = Phase::Timers;
    _scheduler->update(dt);

    _phase = Phase::Actions;
    _actionManager->update(dt);

    _phase = Phase::Posted;
    _scheduler->runPostedFunctions();

    _phase = Phase::SceneSwap;
    swapScene();

    _phase = Phase::Drain;
    // Comes last so that objects autoreleased by the earlier steps, the scene swap included, are
    // released in the same pass.
    AutoreleasePool::getInstance()->clear();

    _phase = Phase::Idle;
    ++_totalFrames;
}

void Director::reset() {
    setEngineThread();
    {
        std::lock_guard<std::mutex> lock(_inputMutex);
        _input.clear();
    }
    // Listeners go first, so that fingers still down are dropped without calling into a finished test.
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->cancelAllTouches();
    _finishingTransition = nullptr;
    safeRelease(_nextScene);
    if (_runningScene) {
        Scene* scene = _runningScene;
        // Cleared before the exit callbacks, so a transition that reports its end from them no
        // longer matches the running scene and is ignored.
        _runningScene = nullptr;
        exitScene(scene);
        scene->release();
    }
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _scheduler->removeAllFunctionsToBePerformedInEngineThread();
    // Exit callbacks may have added listeners since the first removal.
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    safeRelease(_view);
    AutoreleasePool::getInstance()->clear();
    _contentScaleFactor = 1.0f;
    _clearColor = Color4F(0, 0, 0, 1);
    _animationInterval = 1.0 / 60.0;
    _animating = true;
    _displayStats = false;
    _phase = Phase::Idle;
    _totalFrames = 0;
    _deltaTime = 0.0f;
    // Marks that no pass has run, so the next mainLoop() without an argument starts with dt 0 and
    // not with the time spent since the last pass.
    _lastPassTime = -1.0;
}

}  // namespace engine
