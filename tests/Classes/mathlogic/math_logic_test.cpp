// The empty math-logic module: whatever its launch text, it registers its handler with its parent and
// nothing else; nothing it is asked or sent goes further, so neither "Exit" nor the back key leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"
#include "game/Game.h"
#include "mathlogic/Module.h"
#include "network/PacketHandler.h"
#include "public/network/packet/PacketBase.h"

namespace {

using Strings = std::vector<std::string>;

// Every override only records its own name, so the test can compare the exact sequence of calls
// that reached the parent. The two ChangeState overloads leave different entries, which keeps a
// call to one from passing for a call to the other.
struct Parent : GameState::IDelegate {
    void ChangeState(const std::string& name, int, int) override { calls.push_back("ChangeState " + name); }
    void ChangeState(const std::string& name, const std::string&, const std::string&) override {
        calls.push_back("ChangeState text " + name);
    }
    void RunCmd(const std::string& name, int) override { calls.push_back("RunCmd " + name); }
    void SendPacket(PacketBase&) override { calls.push_back("SendPacket"); }
    void AddPacketHandler(NiPointer<PacketHandler>) override { calls.push_back("AddPacketHandler"); }
    void RemovePacketHandler(NiPointer<PacketHandler>) override { calls.push_back("RemovePacketHandler"); }
    void ChangeScene(void*, int) override { calls.push_back("ChangeScene"); }
    Strings calls;
};

class MathLogicTest : public ::testing::Test {
protected:
    // Game::Instance() is shared beyond the fixture, so the state the test opens has to be dropped
    // here. TearDown runs before the fixture's members are destroyed, so the engine scope still
    // exists during the reset.
    void TearDown() override { Game::Instance()->Reset(); }
    engine::testing::EngineScope engine;
};

TEST_F(MathLogicTest, AnEmptyModuleThatNothingLeaves) {
    engine::Scene* shown = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(shown);
    engine::testing::runPasses(1);
    // The texts cover a bare name, a name with an empty remainder, and one with many fields and
    // stray symbols. The expectations are the same for all three.
    for (const char* launch : {"MathLogic", "MathLogic|", "MathLogic|10001|a|b|3|extra|~|%"}) {
        SCOPED_TRACE(launch);
        Parent parent;
        // The parent is declared first, so it outlives the module that holds a pointer to it.
        NiPointer<mathlogic::Module> module = new mathlogic::Module(&parent, launch);
        module->OnInit();
        EXPECT_EQ(parent.calls, Strings{"AddPacketHandler"});
        parent.calls.clear();

        GameState::IDelegate& asDelegate = *module;
        PacketBase packet(0x125300, 1);
        asDelegate.ChangeState("Exit", 0, 0);
        asDelegate.ChangeState("Exit", "x", "y");
        asDelegate.RunCmd("Exit", 0);
        asDelegate.SendPacket(packet);
        asDelegate.AddPacketHandler(new PacketHandler());
        asDelegate.RemovePacketHandler(new PacketHandler());
        asDelegate.ChangeScene(engine::Scene::create(), 0);
        // The module is both a delegate and a GameState, so SendPacket is tried once through each
        // base.
        static_cast<GameState&>(*module).SendPacket(packet);
        module->OnAction("key_back");
        module->OnUpdate();
        module->OnPacketArrived(packet);
        // The passes give anything posted by the calls above a chance to run before the log is
        // checked for being empty.
        engine::testing::runPasses(2);
        EXPECT_TRUE(parent.calls.empty());
        EXPECT_EQ(module->GetChild(), nullptr);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), shown) << "no scene of its own";

        module->OnShutdown();
        EXPECT_EQ(parent.calls, Strings{"RemovePacketHandler"});
    }

    // Opened by Game from a start parameter, it stays through "Exit" and the back key.
    Game* game = Game::Instance();
    game->ChangeStateByParam("MathLogic|1|2");
    auto* module = dynamic_cast<mathlogic::Module*>(game->GetGameState());
    // A failed cast stops the test here, before the pointer is used.
    ASSERT_NE(module, nullptr);
    module->ChangeState("Exit", 0, 0);
    module->RunCmd("Exit", 0);
    game->InitKeyboardEvent();
    engine::testing::pressKey(engine::KeyCode::KEY_BACK);
    engine::testing::runPasses(1);
    // Comparing addresses shows that the same module is still in place, not a new one opened after
    // the key press.
    EXPECT_EQ(game->GetGameState(), module);
}

}  // namespace
