/*
 * Puts the whole game into a known state around each test and gives the steps that bring the
 * module from launch text to a connected socket. The order is Open, then Connect, which settles
 * the configuration fetch itself before it reports the connection; Connect uses the pointer Open
 * stored. Calls that would leave the process end in the recorders `socket` and `hostCalls`, and
 * tests read them back afterwards. RecordSteps has to come before the step it is to catch is made.
 */
#pragma once

// The magic-cube module as Game's current module over the shipped resources, with its configuration
// fetch, the socket class and the host's dialogs recorded, and the online world's steps made by tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "network/ISocketConnection.h"
#include "../http/HttpTestKit.h"
#include "../network/NetworkTestSupport.h"
#include "TestPaths.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "magiccube/Module.h"
#include "network/ISocketConnection.h"
#include "network/NetworkHelperNatives.h"
#include "network/Opcodes.h"
#include "stage/StageState.h"
#include "util/GameConfigUtil.h"
#include "util/JniUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"
#include "util/TimeUtil.h"

namespace cubetest {

using Strings = std::vector<std::string>;

constexpr const char* kLaunch = "MoFang|10001|http://a.test/10001.png|测试同学|1|EnterDungeon:1:100013";
constexpr const char* kOneServer =
    R"(<loading><ServerAddr><server ip="127.0.0.1" port="10009"/></ServerAddr></loading>)";
constexpr const char* kLostText = "连接失败，正在检查您的网络状况请稍等！";

class CubeModuleFixture : public httptest::HttpFixture {
protected:
    // The base goes first, since the reply added at the end needs its transport. Game, steps,
    // configuration and clock benchmark are cleared here as well as in TearDown, so a test does
    // not depend on what ran before it.
    void SetUp() override {
        HttpFixture::SetUp();
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        network::RegisterNetworkHelperNatives();
        hostCalls.record(GetHostActivityClass(), "closeActivity", "(I)V");
        hostCalls.record(GetHostActivityClass(), "getReachableStatus", "()I", java::JavaValue(std::int32_t{1}));
        Game::Instance()->Reset();
        game::Module::ResetSteps();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        ResourceUtil::setFileNamePath("res/");
        GameConfigUtil::Clear();
        TimeUtil::ClearBenchmark();
        // Each request for this path gets the same reply, so a test may fetch the configuration
        // more than once.
        m_transport->Always("mobile_loading.php", httptest::RecordingTransport::Reply(200, kOneServer));
    }
    // Game is reset while the natives and the recorders are still in place, and two passes run
    // before the step table goes back, so what the reset left pending ends in the test's
    // surroundings. The base is taken down last, in the reverse of SetUp.
    void TearDown() override {
        Game::Instance()->Reset();
        engine::testing::runPasses(2);
        game::Module::ResetSteps();
        StageState::ResetStageTable();
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        ISocketConnection::RemoveConnection("def");
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        ResourceUtil::setFileNamePath("");
        GameConfigUtil::Clear();
        TimeUtil::ClearBenchmark();
        HttpFixture::TearDown();
    }

    // Opens the module from the launch text under Game; the loading scene is running after a pass.
    magiccube::Module* Open(const std::string& launch = kLaunch) {
        Game::Instance()->ChangeStateByParam(launch);
        // The cast gives null when the launch text led to another kind of state. The pointer keeps
        // nothing alive.
        module = dynamic_cast<magiccube::Module*>(Game::Instance()->GetGameState());
        engine::testing::runPasses(1);
        return module;
    }
    // A failed ASSERT returns from this helper alone; the calling test goes on after it.
    void Settle() {
        ASSERT_TRUE(RunUntilTransfersDone());
        engine::testing::runPasses(2, network::NetworkManager::kDrainInterval);
    }
    // The configuration fetched, "def" connected and the core told.
    void Connect() {
        Settle();
        ASSERT_EQ(socket.count("connect"), 1u);
        // The recorder writes the connect down and opens nothing, so the success has to be
        // reported by hand. The Settle after it gives the manager its passes to take the report
        // in.
        nativeOnConnect("def");
        Settle();
        ASSERT_TRUE(module->GetNetworkManager()->IsConnected());
    }
    // The dungeon and world steps write down their making instead of starting.
    void RecordSteps() {
        // With arguments 1 and 100013 the first name is written as "EnterDungeon 1 100013". The
        // factories capture this fixture, so they must not outlive it; ResetSteps in TearDown
        // drops them.
        for (const char* name : {"EnterDungeon", "EnterWorld"}) {
            const std::string step = name;
            ASSERT_TRUE(game::Module::SetStepFactory(step, [this, step](game::Module& parent, int a, int b) {
                steps.push_back(step + " " + std::to_string(a) + " " + std::to_string(b));
                return NiPointer<GameState>(new GameState(&parent));
            }));
        }
    }
    // Gives copies in the order of sending. The recorder keeps opcodes signed, hence the cast.
    std::vector<nettest::SocketClassRecorder::Sent> SentWith(uint32_t opcode) const {
        std::vector<nettest::SocketClassRecorder::Sent> out;
        for (const auto& sent : socket.Sends()) {
            if (sent.opcode == static_cast<int32_t>(opcode)) out.push_back(sent);
        }
        return out;
    }
    static Strings Messages() {
        Strings out;
        for (const auto& d : host::EngineJavaHelper::Shown()) out.push_back(d.message);
        return out;
    }
    // The cast is unchecked and holds while the engine runs on a ManualClock.
    static engine::ManualClock& Clock() { return static_cast<engine::ManualClock&>(engine::Clock::get()); }

    nettest::SocketClassRecorder socket;
    engine::testing::JavaCallRecorder hostCalls;
    magiccube::Module* module = nullptr;
    Strings steps;
};

}  // namespace cubetest
