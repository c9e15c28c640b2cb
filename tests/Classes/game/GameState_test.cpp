/*
 * Follows GameState objects through init, shutdown, replacement and release by GameStateManager,
 * and checks which packets get through meanwhile. TestState and Parent write into one shared log,
 * so most tests compare the exact order of events across both. A replaced or dropped state is shut
 * down at once but destroyed only after the pass, which is why the tests call runPasses before
 * they look for its end.
 */
#include "game/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestKit.h"
#include "game/GameStateManager.h"
#include "network/PacketHandler.h"
#include "network/PacketHandlerManager.h"
#include "public/network/packet/PacketBase.h"

namespace {

using Log = std::vector<std::string>;

// A parent that records what reaches it and, like a socket module, lists handlers with a dispatcher (or,
// like the root, ignores them).
class Parent : public GameState::IDelegate {
public:
    explicit Parent(Log& log, bool listsHandlers = true) : m_log(log), m_listsHandlers(listsHandlers) {}

    void ChangeState(const std::string& name, int, int) override { m_log.push_back("parent change " + name); }
    void ChangeState(const std::string& name, const std::string&, const std::string&) override {
        m_log.push_back("parent change " + name);
    }
    void RunCmd(const std::string& name, int) override { m_log.push_back("parent cmd " + name); }
    void SendPacket(PacketBase& packet) override { m_log.push_back("parent send " + std::to_string(packet.GetOpcode())); }
    void AddPacketHandler(NiPointer<PacketHandler> handler) override {
        // Logged before the flag is looked at, so a parent that ignores handlers still shows that
        // it was asked.
        m_log.push_back("parent add");
        if (m_listsHandlers) dispatcher.AddHandler(handler);
    }
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override {
        m_log.push_back("parent remove");
        dispatcher.RemoveHandler(handler);
    }
    void ChangeScene(void*, int) override { m_log.push_back("parent scene"); }

    PacketHandlerManager dispatcher;

private:
    Log& m_log;
    bool m_listsHandlers;
};

class TestState : public GameState {
public:
    TestState(IDelegate* parent, Log& log, const std::string& name) : GameState(parent), m_log(log), m_name(name) {}
    ~TestState() override { m_log.push_back(m_name + " destroyed"); }

    // The base runs first and offers the handler to the parent, so "parent add" comes before
    // "init" in the log. OnShutdown does it the other way round, giving "shutdown" before "parent
    // remove".
    void OnInit() override {
        GameState::OnInit();
        m_log.push_back(m_name + " init");
    }
    void OnShutdown() override {
        m_log.push_back(m_name + " shutdown");
        GameState::OnShutdown();
    }
    void OnPacketArrived(PacketBase& packet) override { m_log.push_back(m_name + " got " + std::to_string(packet.GetOpcode())); }
    void OnAction(const std::string& name) override {
        // The action makes the parent drop this very state; the state goes on using itself afterwards.
        if (name == "leave" && manager) manager->SetGameState(nullptr);
        m_log.push_back(m_name + " acted " + name);
    }

    GameStateManager* manager = nullptr;

private:
    Log& m_log;
    std::string m_name;
};

class GameStateTest : public ::testing::Test {
protected:
    engine::testing::EngineScope engine;
    // Declared before parent, which keeps a reference to it.
    Log log;
    Parent parent{log};
};

TEST_F(GameStateTest, SettingTheCurrentStateAgainRestartsItWithoutDestroyingIt) {
    GameStateManager manager;
    NiPointer<TestState> a = new TestState(&parent, log, "a");
    manager.SetGameState(a);
    manager.SetGameState(a);
    // Leaves the manager as the only holder, so a state that was wrongly let go during the restart
    // would log its end in the pass below.
    a = nullptr;
    engine::testing::runPasses(1);
    EXPECT_EQ(log, (Log{"parent add", "a init", "a shutdown", "parent remove", "a init"}));
    // Shut down, the state forgot its parent: the second init has no one to hand its handler to.
    EXPECT_EQ(manager.GetGameState()->GetDelegate(), nullptr);
}

TEST_F(GameStateTest, SettingNoneShutsDownOnceAndReleasesAfterThePass) {
    GameStateManager manager;
    manager.SetGameState(new TestState(&parent, log, "a"));
    manager.SetGameState(nullptr);
    EXPECT_EQ(log.back(), "parent remove");
    engine::testing::runPasses(1);
    EXPECT_EQ(log.back(), "a destroyed");
    // With no current state there is nothing to shut down, so the log gains no second shutdown.
    manager.Shutdown();
    engine::testing::runPasses(1);
    EXPECT_EQ(log, (Log{"parent add", "a init", "a shutdown", "parent remove", "a destroyed"}));
    EXPECT_EQ(manager.GetGameState(), nullptr);
}

TEST_F(GameStateTest, ReplacingShutsTheOldDownBeforeTheNewStarts) {
    GameStateManager manager;
    manager.SetGameState(new TestState(&parent, log, "a"));
    manager.SetGameState(new TestState(&parent, log, "b"));
    engine::testing::runPasses(1);
    // The old state is taken off the parent before the new one is added, so the two are not listed
    // together. Its destructor comes last, after the new state has started.
    EXPECT_EQ(log, (Log{"parent add", "a init", "a shutdown", "parent remove", "parent add", "b init", "a destroyed"}));
}

TEST_F(GameStateTest, DestroyingTheManagerReleasesWithoutShutdown) {
    {
        GameStateManager manager;
        manager.SetGameState(new TestState(&parent, log, "a"));
    }
    // No pass is run here: the manager's destructor gives up its reference directly, and the
    // handler stays with the parent because no shutdown took place.
    EXPECT_EQ(log, (Log{"parent add", "a init", "a destroyed"}));
}

TEST_F(GameStateTest, AStateDroppedFromItsOwnCallbackLivesToTheEndOfThePass) {
    GameStateManager manager;
    NiPointer<TestState> a = new TestState(&parent, log, "a");
    a->manager = &manager;
    manager.SetGameState(a);
    // The plain pointer holds no reference. Once the manager drops the state inside OnAction, only
    // the release put off to the end of the pass keeps the object alive.
    TestState* raw = a;
    a = nullptr;
    raw->OnAction("leave");
    // This entry is written after the state was dropped, so its members were still usable then.
    EXPECT_EQ(log.back(), "a acted leave");
    engine::testing::runPasses(1);
    EXPECT_EQ(log.back(), "a destroyed");
}

TEST_F(GameStateTest, PacketsReachAStateOnlyWhileItIsInitialised) {
    NiPointer<TestState> a = new TestState(&parent, log, "a");
    // Registered before OnInit, yet the first packet below is not heard: the handler has to be
    // listed with the parent as well.
    a->GetPacketHandler()->AddHandler(0x145300, a);
    PacketBase packet(0x145300, 0);

    parent.dispatcher.OnPacketArrived(packet);
    a->OnInit();
    parent.dispatcher.OnPacketArrived(packet);
    a->SendPacket(packet);
    a->OnShutdown();
    parent.dispatcher.OnPacketArrived(packet);
    a->SendPacket(packet);
    // 0x145300 is 1331968 in decimal. One of the three arrivals and one of the two sends get
    // through, both between init and shutdown; after that the state has no parent to send through.
    EXPECT_EQ(log, (Log{"parent add", "a init", "a got 1331968", "parent send 1331968", "a shutdown", "parent remove"}));
}

TEST_F(GameStateTest, BelowAParentThatIgnoresHandlersNoPacketArrives) {
    // The state offers its handler as usual, but this parent does not list it, so its dispatcher
    // has no one to pass the packet to.
    Parent root(log, false);
    NiPointer<TestState> a = new TestState(&root, log, "a");
    a->GetPacketHandler()->AddHandler(0x145300, a);
    a->OnInit();
    PacketBase packet(0x145300, 0);
    root.dispatcher.OnPacketArrived(packet);
    a->OnShutdown();
    EXPECT_EQ(log, (Log{"parent add", "a init", "a shutdown", "parent remove"}));
}

TEST_F(GameStateTest, WithoutAParentEverythingIsDropped) {
    NiPointer<TestState> orphan = new TestState(nullptr, log, "o");
    orphan->OnInit();
    PacketBase packet(1, 0);
    orphan->SendPacket(packet);
    orphan->OnUpdate();
    orphan->OnShutdown();
    EXPECT_EQ(log, (Log{"o init", "o shutdown"}));
}

}  // namespace
