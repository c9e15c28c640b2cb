// The magic-cube module against the in-process devserver over loopback, through its own network manager and
// the desktop socket helper: the configuration, the silent sign-in with a role made from the launch name
// and gender, the dungeon, the quiz stage 100013 with its view, an answer walked into the right area and
// judged right by the server, and the results with the players' names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "../../Classes/login/LoginTestKit.h"
#include "MagicCubeModule.h"
#include "Server.h"
#include "StageModule.h"
#include "engine/base/Scheduler.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "host/NetworkHelper.h"
#include "java/JavaCalls.h"
#include "magiccube/MagicCubeStage.h"
#include "magiccube/Module.h"
#include "network/ISocketConnection.h"
#include "network/NetworkManager.h"
#include "stage/Cursor.h"
#include "stage/StageState.h"
#include "util/AppSettings.h"
#include "util/GameConfigUtil.h"
#include "util/JniUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/TimeUtil.h"

namespace {

using Strings = std::vector<std::string>;

class MagicCubeLoopbackTest : public logintest::LoginSceneTest {
protected:
    void SetUp() override {
        logintest::LoginSceneTest::SetUp();
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        server_.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(text);
        });
        // Quick games: the start in 1 s, 2 s to answer, short pauses.
        server_.Find<devserver::MagicCubeModule>()->SetTimes(1, 2, 100);
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        const std::string root = server_.BaseUrl();
        AppSettings::Set(AppSettings::kWebSiteRoot, root);
        host::NetworkHelper::Register();
        GameConfigUtil::Clear();
        TimeUtil::ClearBenchmark();
    }
    void TearDown() override {
        Game::Instance()->Reset();
        EXPECT_TRUE(host::NetworkHelper::Shutdown());
        host::NetworkHelper::Unregister();
        engine::testing::runPasses(2);
        ISocketConnection::RemoveConnection("def");
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        Cursor::Instance()->OnExitScene();
        GameConfigUtil::Clear();
        TimeUtil::ClearBenchmark();
        server_.Stop();
        logintest::LoginSceneTest::TearDown();
    }

    // Passes of the drain interval, waiting between them for what the threads post, until done() holds.
    template <class Done>
    bool PumpUntil(Done done, double seconds = 15.0) {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            engine::testing::runPasses(1, network::NetworkManager::kDrainInterval);
            if (done()) return true;
            if (scheduler->pendingFunctionCount() == 0) scheduler->waitForPostedFunction(0.01);
        }
        return done();
    }
    bool Recorded(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::find(records_.begin(), records_.end(), text) != records_.end();
    }
    bool RecordedStart(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::any_of(records_.begin(), records_.end(),
                           [&text](const std::string& r) { return r.compare(0, text.size(), text) == 0; });
    }
    MagicCubeStage* Stage() const {
        auto* stages = module_ ? dynamic_cast<StageState*>(module_->GetCurrentStep()) : nullptr;
        return stages ? dynamic_cast<MagicCubeStage*>(stages->GetCurrentState()) : nullptr;
    }

    std::mutex mutex_;
    Strings records_;
    devserver::Server server_;
    magiccube::Module* module_ = nullptr;
};

TEST_F(MagicCubeLoopbackTest, SignsInSilentlyEntersTheQuizAnswersRightAndSeesTheResultsWithNames) {
    Game::Instance()->ChangeStateByParam("MoFang|10002|a.png|小红|0|EnterDungeon:1:100013");
    module_ = dynamic_cast<magiccube::Module*>(Game::Instance()->GetGameState());
    ASSERT_NE(module_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Recorded("sign-in: user id 10002 -> account 10002"); }));
    ASSERT_TRUE(PumpUntil([&] { return Recorded("sign-in: role of account 10002 gender 0 created"); }));
    ASSERT_TRUE(PumpUntil([&] { return Recorded("dungeon 1 scene 100013 accepted"); }));
    ASSERT_TRUE(PumpUntil([&] { return Stage() && Stage()->GetCubeView() && Recorded("user 10002 entered scene 100013"); }));

    ASSERT_TRUE(PumpUntil([&] { return RecordedStart("magic-cube: question 1 of 3 to 10002"); }));
    // The first question's right answer is the third: the child walks into its area.
    ASSERT_TRUE(PumpUntil([&] { return Stage()->GetCubeView()->GetQuestionSn() == 1; }));
    Stage()->OnOptionSelected(3);
    devserver::StageModule::Point target;
    ASSERT_TRUE(PumpUntil([&] { return server_.Find<devserver::StageModule>()->LastTargetOfUser(10002, &target); }));
    EXPECT_GE(target.x, 195.0f);
    EXPECT_LE(target.x, 345.0f);
    EXPECT_GE(target.y, 470.0f);
    EXPECT_LE(target.y, 570.0f);
    ASSERT_TRUE(PumpUntil([&] { return Recorded("magic-cube: question 1 by 10002: right"); }));
    ASSERT_TRUE(PumpUntil([&] { return RecordedStart("magic-cube: results to 10002: 30 + 10"); }));
    // The result window asks for the names; its rows show them.
    ASSERT_TRUE(PumpUntil([&] {
        return engine::testing::findNode("text:张小刚") != nullptr && engine::testing::findNode("text:刘小丽") != nullptr;
    })) << "the residents' names";
}

}  // namespace
