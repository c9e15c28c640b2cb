#include "util/SwallowTouchLayerColor.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"

bool SwallowTouchLayerColor::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 128), win.width, win.height)) {
        return false;
    }
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    listener->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool SwallowTouchLayerColor::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void SwallowTouchLayerColor::onTouchMoved(engine::Touch*, engine::Event*) {}

void SwallowTouchLayerColor::onTouchEnded(engine::Touch*, engine::Event*) {}

void SwallowTouchLayerColor::onTouchCancelled(engine::Touch*, engine::Event*) {}

bool SwallowTouchLayerColor::PlaceOnRunningScene(SwallowTouchLayerColor* window) {
    if (!window) {
        return false;
    }
    if (!window->init()) {
        delete window;
        return false;
    }
    window->autorelease();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->addChild(window);
    }
    return true;
}
