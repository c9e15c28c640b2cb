#include <gtest/gtest.h>

#include <thread>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"
#include "fable/VideoPlayerLayer.h"

namespace {

// The host answers the orientation on a thread of its own: the work waits for the engine thread, and the
// player it reaches is the one live when it runs.
TEST(VideoPlayerThreadTest, AnOrientationAnswerFromAnotherThreadRunsOnTheEngineThread) {
    engine::testing::EngineScope scope;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    VideoPlayerLayer* first = VideoPlayerLayer::create(nullptr);
    scene->addChild(first);
    engine::testing::runPasses(1);

    std::thread host([] {
        nativeOnResume("landscape");
        nativeOnResume("sideways");
    });
    host.join();
    EXPECT_FALSE(first->IsVideoBuilt());
    engine::testing::runPasses(1);
    EXPECT_TRUE(first->IsVideoBuilt());

    // Posted while one player is live, run when another is.
    std::thread again([] { nativeOnResume("landscape"); });
    again.join();
    first->removeFromParent();
    VideoPlayerLayer* second = VideoPlayerLayer::create(nullptr);
    scene->addChild(second);
    engine::testing::runPasses(1);
    EXPECT_TRUE(second->IsVideoBuilt());
    second->removeFromParent();
    std::thread none([] { nativeOnResume("portrait"); });
    none.join();
    engine::testing::runPasses(1);  // no live player: only logged
    EXPECT_EQ(VideoPlayerLayer::GetLivePlayer(), nullptr);
}

}  // namespace
