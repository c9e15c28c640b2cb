#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "LoginTestKit.h"
#include "engine/ui/nodes/Label.h"
#include "login/scene/StartScene.h"

namespace {

class StartSceneThreadTest : public logintest::LoginSceneTest {
protected:
    void TearDown() override {
        nativeSetUpdateInfo(0);
        nativeSetBuddyType("");
        engine::testing::runPasses(1);
        LoginSceneTest::TearDown();
    }
};

// The host calls the natives on its own thread: the flag and the buddy type are stored at once, the note
// changes on the next engine pass.
TEST_F(StartSceneThreadTest, UpdateInfoFromTheHostsThreadChangesTheNoteOnTheEngineThread) {
    engine::Scene* scene = Show(StartScene::createScene(nullptr));
    auto* screen = dynamic_cast<StartScene*>(scene->getChildren().at(0));
    screen->initTipLabel();
    engine::Label* note = nullptr;
    for (engine::Node* child : screen->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) note = label;
    }
    ASSERT_NE(note, nullptr);

    std::thread host([] {
        nativeSetBuddyType("zj");
        nativeSetUpdateInfo(1);
    });
    host.join();
    EXPECT_TRUE(StartSceneIsUpdating());
    EXPECT_EQ(StartSceneBuddyType(), "zj");
    EXPECT_EQ(note->getString(), "正在检查更新");
    engine::testing::runPasses(1);
    EXPECT_EQ(note->getString(), "需要更新。下载完成后，请安装！");

    std::thread end([] { nativeSetUpdateInfo(0); });
    end.join();
    EXPECT_FALSE(StartSceneIsUpdating());
    EXPECT_TRUE(note->isVisible());
    engine::testing::runPasses(1);
    EXPECT_FALSE(note->isVisible());
}

}  // namespace
