/*
 * Sizes a scene to the window and runs the timed change from one scene to the next. A transition
 * holds a reference to both scenes: the incoming one from its constructor, the outgoing one from
 * start(), which has to come before onEnter(). After _duration seconds the scheduled callback asks
 * the director to finish. handOver() ends the outgoing scene and sets _handedOver, which tells
 * onExit() and cleanup() to leave the incoming scene alone.
 */
#include "engine/2d/Scene.h"

#include "engine/base/Director.h"

namespace engine {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

TransitionScene* TransitionScene::create(Kind kind, float duration, Scene* scene) {
    if (!scene) return nullptr;
    auto* transition = new TransitionScene(kind, duration, scene);
    transition->init();
    return autoreleased(transition);
}

TransitionScene::TransitionScene(Kind kind, float duration, Scene* scene)
    : _kind(kind), _duration(duration > 0.0f ? duration : 0.0f), _inScene(scene) {
    _inScene->retain();
}

TransitionScene::~TransitionScene() {
    safeRelease(_inScene);
    safeRelease(_outScene);
}

void TransitionScene::start(Scene* outgoing) { assignRetained(_outScene, outgoing); }

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    scheduleOnce([this](float) { Director::getInstance()->finishTransition(this); }, _duration, "transition");
}

void TransitionScene::handOver() {
    _handedOver = true;
    if (_outScene) {
        _outScene->onExit();
        _outScene->cleanup();
        safeRelease(_outScene);
    }
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Past handOver() the incoming scene is the running scene itself, so it must not be exited
    // here.
    if (_handedOver) return;
    // Replaced before the time was up: both scenes leave with it.
    if (_outScene && _outScene->isRunning()) _outScene->onExit();
    if (_inScene->isRunning()) {
        // Just for the incoming scene: the outgoing one already got this call in onEnter().
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_handedOver) return;
    if (_outScene) _outScene->cleanup();
    _inScene->cleanup();
}

}  // namespace engine
