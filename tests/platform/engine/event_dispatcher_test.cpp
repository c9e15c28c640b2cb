/*
 * Checks who hears a touch or a key, in what order, and what happens when listeners change while
 * an event is being delivered. Each test attaches listeners to nodes of a running scene or gives
 * them a fixed priority, sends input through the test kit and compares a log of callbacks. Two
 * answers steer a touch: returning true from began claims it, which earns the later phases, and a
 * claiming listener that swallows hides it from those after it. The scene has to be running first,
 * because listeners of nodes outside it are paused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/testing/TestKit.h"

using namespace engine;
namespace et = engine::testing;
using Phase = EventTouch::Phase;

namespace {

// A touch listener that logs every phase under a name and answers `claim` in began.
struct Recorder {
    std::vector<std::string>* log;
    EventListenerTouchOneByOne* listener;

    // The callbacks copy the log pointer and the name and don't capture this. A Recorder can
    // therefore be a short-lived local, as in listen(), while its listener goes on working.
    Recorder(std::vector<std::string>* l, const std::string& name, bool claim, bool swallow) : log(l) {
        listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [l, name, claim](Touch*, Event*) {
            l->push_back(name + ".began");
            return claim;
        };
        listener->onTouchMoved = [l, name](Touch*, Event*) { l->push_back(name + ".moved"); };
        listener->onTouchEnded = [l, name](Touch*, Event*) { l->push_back(name + ".ended"); };
        listener->onTouchCancelled = [l, name](Touch*, Event*) { l->push_back(name + ".cancelled"); };
    }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    // runWithScene only requests the scene. The pass makes it the running one, so that nodes added
    // by the tests are active at once.
    EventDispatcherTest() {
        et::installView(Size(1136, 640), Size(1136, 640));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        et::runPasses(1);
    }

    // The scene owns the layer, so the returned pointer is good only while the layer stays in it.
    Node* layerAt(int z, const std::string& name) {
        Layer* layer = Layer::create();
        layer->setName(name);
        scene->addChild(layer, z);
        return layer;
    }

    // The Recorder ends with this call; the returned listener lives on through its registration
    // with the dispatcher.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        Recorder r(&log, name, claim, swallow);
        dispatcher()->addEventListenerWithSceneGraphPriority(r.listener, node);
        return r.listener;
    }

    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    et::EngineScope scope;
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// Listeners are asked in reverse drawing order. Here "top" claims and swallows, so the two at z 0
// hear nothing.
TEST_F(EventDispatcherTest, TopDrawnNodeHearsFirstAndSwallowingStopsTheTouch) {
    Node* bottom = layerAt(0, "bottom");
    Node* top = layerAt(1, "top");
    Node* sameZLater = layerAt(0, "later");
    listen(bottom, "bottom", true, false);
    listen(top, "top", true, true);
    listen(sameZLater, "later", true, false);
    et::tapAt(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"top.began", "top.ended"}));

    log.clear();
    // The drawing order becomes top, bottom, later. Between equal z values the node added later is
    // drawn later, so "later" is asked before "bottom". The swallowing "top" now comes last and
    // has nobody left to hide the touch from.
    top->setLocalZOrder(-1);  // now drawn first, so heard last
    et::tapAt(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"later.began", "bottom.began", "top.began", "later.ended",
                                             "bottom.ended", "top.ended"}));
}

// "declines" is set to swallow but returns false, and swallowing counts only for a claimed touch,
// so "claims" still hears it. The drag gives one began, a move for each of the two points, and an
// end.
TEST_F(EventDispatcherTest, OnlyAClaimedTouchGetsItsMovesAndEnd) {
    listen(layerAt(1, "a"), "declines", false, true);
    listen(layerAt(0, "b"), "claims", true, false);
    et::drag(Vec2(5, 5), {Vec2(20, 5), Vec2(30, 5)});
    EXPECT_EQ(log, (std::vector<std::string>{"declines.began", "claims.began", "claims.moved", "claims.moved",
                                             "claims.ended"}));
}

// A child at z 0 is drawn over its parent and one at z -1 beneath it, which puts the parent
// between them. Each listener declines, so the touch travels the whole way and shows the full
// order.
TEST_F(EventDispatcherTest, ChildrenAreAboveTheirParent) {
    Node* parent = layerAt(0, "parent");
    Node* child = Node::create();
    parent->addChild(child);
    Node* under = Node::create();
    parent->addChild(under, -1);
    listen(parent, "parent", false, false);
    listen(child, "child", false, false);
    listen(under, "under", false, false);
    et::tapAt(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"child.began", "parent.began", "under.began"}));
}

// Negative priorities run before the scene graph and positive ones after it, lowest number first.
// They are registered out of order to show that the number decides.
TEST_F(EventDispatcherTest, FixedPrioritiesAroundTheSceneGraph) {
    listen(layerAt(0, "node"), "node", false, false);
    // "zero" would claim and swallow if it were accepted, so a wrong registration would show up in
    // the log.
    Recorder after(&log, "fixed+2", false, false), first(&log, "fixed-5", false, false),
        before(&log, "fixed-1", false, false), zero(&log, "zero", true, true);
    dispatcher()->addEventListenerWithFixedPriority(after.listener, 2);
    dispatcher()->addEventListenerWithFixedPriority(before.listener, -1);
    dispatcher()->addEventListenerWithFixedPriority(first.listener, -5);
    dispatcher()->addEventListenerWithFixedPriority(zero.listener, 0);  // reserved for the scene graph
    EXPECT_FALSE(zero.listener->isRegistered());
    et::tapAt(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-5.began", "fixed-1.began", "node.began", "fixed+2.began"}));
}

// Changes the set of listeners from inside a callback, in three ways: removing one that has not
// been asked yet, adding a new one, and removing the one that is running.
TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchHearsNothingMore) {
    Node* top = layerAt(2, "top");
    Node* middle = layerAt(1, "middle");
    Node* bottom = layerAt(0, "bottom");
    EventListenerTouchOneByOne* middleListener = listen(middle, "middle", true, false);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top.began");
        // "middle" comes next in the order, yet it must not be asked even for the touch already
        // under way.
        dispatcher()->removeEventListener(middleListener);
        // Added now: heard from the next touch on.
        listen(top, "late", true, false);
        return true;
    };
    remover->onTouchEnded = [&](Touch*, Event*) {
        log.push_back("top.ended");
        dispatcher()->removeEventListener(remover);  // itself, while its own callback runs
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, top);
    listen(bottom, "bottom", true, false);
    et::tapAt(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"top.began", "bottom.began", "top.ended", "bottom.ended"}));
    log.clear();
    et::tapAt(Vec2(1, 1));
    // The remover dropped itself at the end of the first tap, so "late" is now the one heard on
    // the top node.
    EXPECT_EQ(log, (std::vector<std::string>{"late.began", "bottom.began", "late.ended", "bottom.ended"}));
}

TEST_F(EventDispatcherTest, NodeRemovedByItsOwnListenerMidTouch) {
    Node* layer = layerAt(0, "popup");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Captures the layer pointer by value and doesn't use it after the removal, since the node may
    // be gone by then.
    listener->onTouchBegan = [layer](Touch*, Event*) {
        layer->removeFromParent();  // frees the node and drops its listener
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended after removal"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    // Sits below the popup. It must not get the touch even though the listener that swallowed it
    // has just been dropped.
    listen(layerAt(-1, "under"), "under", true, false);
    et::touch(Phase::Began, Vec2(1, 1));
    // The pass between the two phases drains the pool, so the end arrives after references left
    // there are gone.
    et::runPasses(1);
    et::touch(Phase::Ended, Vec2(1, 1));
    EXPECT_EQ(log, std::vector<std::string>{});  // swallowed at began; nobody owns the end
    // Only the listener of "under" is left; the popup's went with its node.
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, ListenersOfNodesOutsideTheRunningSceneArePaused) {
    Node* loose = Node::create();
    // Outside the scene nothing else owns the node, so this reference keeps it alive until the
    // scene takes over. It is released only after addChild.
    loose->retain();
    listen(loose, "loose", true, true);
    listen(layerAt(0, "in"), "in", true, false);
    et::tapAt(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"in.began", "in.ended"}));
    log.clear();
    scene->addChild(loose, 5);
    loose->release();
    et::tapAt(Vec2(1, 1));
    // At z 5 the node is asked first, and it swallows, so "in" falls silent as soon as the node
    // joins the running scene.
    EXPECT_EQ(log, (std::vector<std::string>{"loose.began", "loose.ended"}));
    log.clear();
    loose->setVisible(false);  // visibility is the listener's business, as in an engine
    // A disabled listener is not asked, so its swallowing stops as well and "in" hears the touch
    // again.
    dispatcher()->getListenersForTarget(loose)[0]->setEnabled(false);
    et::tapAt(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"in.began", "in.ended"}));
}

// The move goes from 10 to 25, which gives a delta of 15 and a start that stays at 10. The casts
// to int keep the decimals of a float out of the strings.
TEST_F(EventDispatcherTest, TouchLocationsAndAFingerDownTwice) {
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<std::string> seen;
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began " + std::to_string(static_cast<int>(t->getLocation().x)));
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back("moved d=" + std::to_string(static_cast<int>(t->getDelta().x)) +
                       " start=" + std::to_string(static_cast<int>(t->getStartLocation().x)));
    };
    listener->onTouchCancelled = [&](Touch*, Event*) { seen.push_back("cancelled"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layerAt(0, "l"));
    et::touch(Phase::Began, Vec2(10, 0));
    et::touch(Phase::Moved, Vec2(25, 0));
    et::touch(Phase::Began, Vec2(40, 0));  // the same finger again: the first touch is cancelled
    // Finger 9 has no claimed touch behind it, so its move reaches no callback and the log ends at
    // "began 40".
    et::touch(Phase::Moved, Vec2(41, 0), 9);  // a finger that never went down
    EXPECT_EQ(seen, (std::vector<std::string>{"began 10", "moved d=15 start=10", "cancelled", "began 40"}));
}

// pressKey sends a press and a release. Pressing KEY_ESCAPE passes the check for KEY_BACK, so a
// listener that handles one handles both.
TEST_F(EventDispatcherTest, BackKeyReachesKeyboardListenersOnRelease) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode key, Event*) {
        if (key == KeyCode::KEY_BACK) log.push_back("key_back");
    };
    keys->onKeyPressed = [&](KeyCode, Event*) { log.push_back("pressed"); };
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    et::pressKey(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "key_back"}));
    auto* stopper = EventListenerKeyboard::create();
    // Has no callback for the press, so "pressed" is still logged. On release, priority -1 puts it
    // ahead of 1, and stopping the event keeps "key_back" out of the log.
    stopper->onKeyReleased = [&](KeyCode, Event* e) {
        log.push_back("stopper");
        e->stopPropagation();
    };
    dispatcher()->addEventListenerWithFixedPriority(stopper, -1);
    log.clear();
    et::pressKey(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "stopper"}));
}

// The clone carries the same callbacks, so both nodes log "shared". The third registration is
// ignored because the original is already in use: one tap gives two begans, not three.
TEST_F(EventDispatcherTest, ClonedListenerWorksOnAnotherNode) {
    EventListenerTouchOneByOne* original = listen(layerAt(0, "a"), "shared", true, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(original->clone(), layerAt(1, "b"));
    dispatcher()->addEventListenerWithSceneGraphPriority(original, layerAt(2, "c"));  // already registered
    et::tapAt(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"shared.began", "shared.began", "shared.ended", "shared.ended"}));
}

TEST_F(EventDispatcherTest, InputIsDeliveredBeforeTimersInThePass) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("touch");
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layerAt(0, "l"));
    // Serves only as the target pointer for the timer; its value is not read.
    int target = 0;
    Director::getInstance()->getScheduler()->scheduleOnce([&](float) { log.push_back("timer"); }, &target, 0, "t");
    // The touch is queued after the timer was scheduled and is still heard first, so the stages of
    // the pass set the order.
    Director::getInstance()->queueTouchEvent(Phase::Began, 0, Vec2(1, 1));
    et::runPasses(1);
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "timer"}));
}

}  // namespace
