/*
 * Supplies the util tests with a live engine, a scene already running, an object to receive
 * callbacks and a probe that counts touches. The fixture sets the resource paths, installs the
 * view and then runs the scene for one pass, so a test body starts with everything in place. The
 * probe and the target just record, and leave the judging to the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "TestPaths.h"
#include "util/ResourceUtil.h"

namespace apputil_test {

// A running 1136 x 640 scene on a fresh engine, with the app's resources found as at start-up.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        ResourceUtil::setFileNamePath("res/");
        // Installed before the scene is created, so that sizes asked of the director are those of
        // this view.
        engine::testing::installView({1136, 640}, {1136, 640});
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        engine::testing::runPasses(1);
    }

    // The path is static and outlives the engine of this test, so it is cleared for the next one.
    void TearDown() override { ResourceUtil::setFileNamePath(""); }

    // Not owned: the director keeps the scene alive. Once a test replaces the scene, this pointer
    // must no longer be used.
    engine::Scene* scene_ = nullptr;
    // Built with the fixture and destroyed after TearDown, so both SetUp and TearDown run with an
    // engine.
    engine::testing::EngineScope engine_;
};

// An engine object whose member functions the dialogs call.
class Target : public engine::Ref {
public:
    // The target is expected to be its own sender; another sender changes the recorded text, so a
    // comparison with "first" fails.
    void OnFirst(engine::Ref* sender) { calls.push_back(sender == this ? "first" : "first(other sender)"); }
    void OnSecond(engine::Ref* sender) { calls.push_back(sender == this ? "second" : "second(other sender)"); }
    std::vector<std::string> calls;
};

// A window-sized node under everything else that counts the touches reaching it.
class TouchProbe {
public:
    explicit TouchProbe(engine::Node* parent) {
        node_ = engine::Node::create();
        node_->setContentSize(engine::Director::getInstance()->getWinSize());
        // Order -1 puts the probe under its siblings, so a layer above it is offered the touch
        // first.
        parent->addChild(node_, -1);
        engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
        // Counts a touch wherever it lands, without looking at its position. The listener captures
        // this probe, so no touch may be sent after the probe has gone out of scope.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                    node_);
    }
    int began = 0;

private:
    engine::Node* node_ = nullptr;
};

}  // namespace apputil_test
