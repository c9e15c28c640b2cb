/*
 * Drives a NetworkManager through a whole session without a socket: the native callbacks play the
 * incoming side, and a recorder stands in for the Java socket class on the outgoing side. Incoming
 * bytes are queued and reach the listeners only at a timed drain, while connect and disconnect
 * notices are posted and reach the owner in a later pass. Owner and listeners write to one shared
 * log, so its order shows who was told what, and when. The later tests release the manager, or the
 * module that owns it, from inside its own callbacks and check that it goes only afterwards.
 */
#include "network/NetworkManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/TestKit.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"
#include "network/NetworkHelperNatives.h"
#include "network/Opcodes.h"
#include "network/SocketConnectionImp.h"
#include "NetworkTestSupport.h"

namespace {

using Log = std::vector<std::string>;
using network::NetworkManager;

// Logs the notices the manager gives its owner. The optional callback runs after the entry is
// written, so a test can release the manager from it and still find the notice in the log.
class Owner : public NetworkManager::IDelegate {
public:
    explicit Owner(Log& log) : m_log(log) {}
    void OnConnected() override { m_log.push_back("owner connected"); }
    void OnDisconnected(int code) override {
        m_log.push_back("owner disconnected " + std::to_string(code));
        if (onDisconnected) onDisconnected();
    }
    std::function<void()> onDisconnected;

private:
    Log& m_log;
};

// Logs each packet as name, hexadecimal opcode and decimal sub-command: opcode 0x145300 with
// sub-command 1 becomes "names 145300/1". The callback runs after the entry, so a packet whose
// handling ends the session is still logged.
class Listener : public IPacketListener {
public:
    Listener(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnPacketArrived(PacketBase& packet) override {
        char text[64];
        snprintf(text, sizeof(text), "%s %X/%u", m_name.c_str(), packet.GetOpcode(), packet.GetSubCmd());
        m_log.push_back(text);
        if (onPacket) onPacket();
    }
    std::function<void()> onPacket;

private:
    Log& m_log;
    std::string m_name;
};

// Builds the session-channel packet that hands the client a token; the body is the token alone,
// written with PutUTF.
java::ByteArray Token(const std::string& token) {
    CUtlBuffer body;
    body.PutUTF(token);
    return nettest::Frame(network::opcode::kSession, network::opcode::kSessionToken, body);
}

class NetworkManagerTest : public ::testing::Test {
protected:
    // The session opcode is mapped to the listener on purpose: if the manager passed a session
    // packet on to the handlers, it would show up in the log.
    void SetUp() override {
        handler = new PacketHandler();
        handler->AddHandler(0x145300, &names);
        handler->AddHandler(network::opcode::kSession, &names);
        manager = nettest::StartSession(&owner, handler);
    }
    // Also works for tests that have already let the manager go, since EndSession then just
    // assigns null again.
    void TearDown() override { nettest::EndSession(manager); }
    void Receive(const java::ByteArray& bytes) { nativeOnDataArrived("def", bytes); }
    // One drain: the updater's interval of 0.05 s in one pass.
    void Drain() { engine::testing::runPasses(1, NetworkManager::kDrainInterval); }

    // The order of the members matters, as they are destroyed in reverse: the manager and the
    // handler go before the listeners and the owner they point to, those go before the log they
    // write to, and the engine goes last.
    engine::testing::EngineScope engine;
    nettest::SocketClassRecorder java;
    Log log;
    Owner owner{log};
    Listener names{log, "names"};
    NiPointer<PacketHandler> handler;
    NiPointer<NetworkManager> manager;
};

TEST_F(NetworkManagerTest, ConnectsDefToTheGivenAddress) {
    ASSERT_EQ(java.count("connect"), 1u);
    // SetUp has made this call already; nothing in the test itself connects.
    EXPECT_EQ(java.callsTo("connect")[0].args, java::makeArgs(std::string("def"), std::string("127.0.0.1"), 9000));
    EXPECT_EQ(manager->GetHost(), "127.0.0.1");
    EXPECT_EQ(manager->GetPort(), 9000);
}

TEST_F(NetworkManagerTest, SendsGoToTheSocketClassWhetherConnectedOrNot) {
    // The sub-command numbers the sends, so the recorded calls can be matched to the connection
    // state in which each was made.
    const auto send = [this](uint32_t subCmd) {
        PacketBase packet(0x125300, subCmd);
        packet.GetBody().PutInt(7);
        manager->SendPacket(packet);
    };
    send(1);  // still connecting
    nativeOnConnect("def");
    engine::testing::runPasses(1);
    send(2);
    manager->ForceClose();
    send(3);  // closed: a new idle "def" takes it
    CUtlBuffer body;
    body.PutInt(7);
    const auto sends = java.Sends();
    // Stops the test if a send was lost, since the loop below indexes three entries.
    ASSERT_EQ(sends.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sends[i].name, "def");
        EXPECT_EQ(sends[i].opcode, 0x125300);
        EXPECT_EQ(sends[i].subCmd, i + 1);
        EXPECT_EQ(sends[i].body, nettest::Bytes(body));
    }
}

TEST_F(NetworkManagerTest, ReceivedPacketsAreDispatchedAtTheNextDrainOnly) {
    // Both frames come in one delivery, so the manager has to cut them apart. The first pass of
    // 0.025 s is half the drain interval and must leave them queued; the second completes 0.05 s
    // and dispatches both in order.
    Receive(nettest::Join({nettest::Frame(0x145300, 1), nettest::Frame(0x145300, 2)}));
    engine::testing::runPasses(1, 0.025f);
    EXPECT_TRUE(log.empty());
    engine::testing::runPasses(1, 0.025f);
    EXPECT_EQ(log, (Log{"names 145300/1", "names 145300/2"}));
}

TEST_F(NetworkManagerTest, EveryHandlerMappingTheOpcodeGetsThePacketButNotTheSessionChannel) {
    Listener other(log, "other");
    NiPointer<PacketHandler> second = new PacketHandler();
    second->AddHandler(0x145300, &other);
    // Listed after the fixture's handler, so "other" follows "names" in the log.
    manager->AddPacketHandler(second);
    // The session channel's unknown sub-commands are ignored too, not handed on.
    Receive(nettest::Join({Token("t"), nettest::Frame(network::opcode::kSession, 2), nettest::Frame(0x145300, 7),
                           nettest::Frame(0x145A01, 8)}));
    Drain();
    // Four packets went in and only one is logged, once per handler: the two session packets stay
    // inside the manager, and no handler maps 0x145A01.
    EXPECT_EQ(log, (Log{"names 145300/7", "other 145300/7"}));
    EXPECT_EQ(manager->GetSessionToken(), "t");
    manager->RemovePacketHandler(second);
    Receive(nettest::Frame(0x145300, 9));
    Drain();
    EXPECT_EQ(log.back(), "names 145300/9");
    // Two entries from the first drain and one from the second: the removed handler got nothing
    // more.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(NetworkManagerTest, AStoredTokenResumesTheSessionInsteadOfTellingTheOwner) {
    Receive(Token("resume-me"));
    Drain();
    EXPECT_EQ(manager->GetSessionToken(), "resume-me");

    nativeOnConnect("def");
    // The connected state changes inside the native call itself, before any pass has run.
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_TRUE(java.Sends().empty());  // the owner's part waits for the engine thread
    engine::testing::runPasses(1);
    const auto sends = java.Sends();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].opcode, static_cast<int32_t>(network::opcode::kSession));
    EXPECT_EQ(sends[0].subCmd, 0);
    CUtlBuffer expected;
    expected.PutUTF("resume-me");
    EXPECT_EQ(sends[0].body, nettest::Bytes(expected));
    // Resuming uses the token up. That is why the second connection below has nothing to resume
    // with and is reported to the owner instead.
    EXPECT_EQ(manager->GetSessionToken(), "");
    EXPECT_TRUE(log.empty());

    nativeOnConnect("def");
    engine::testing::runPasses(1);
    EXPECT_EQ(log, (Log{"owner connected"}));
    // Still the one send from the resume; the second connection sent nothing.
    EXPECT_EQ(java.Sends().size(), 1u);
}

TEST_F(NetworkManagerTest, PacketsQueuedBeforeTheConnectNoticeRanWaitForIt) {
    // The server greets a new connection with a fresh token, which may be queued before the posted connect
    // notice runs; the drain that comes first handles the connection first.
    struct Case {
        const char* name;
        std::string stored;  // the token of the session before
        Log log;
        std::size_t sends;
    } cases[] = {
        {"a first connection tells the owner", "", {"owner connected"}, 0},
        {"a stored token resumes, not the fresh one", "old", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run on the same manager, so what the case before left in the log and the
        // recorder has to go first.
        log.clear();
        java.clear();
        if (!c.stored.empty()) {
            // The first case leaves "fresh" stored, and this replaces it with "old". It has to be
            // drained before Reconnect, which does nothing without a stored token.
            Receive(Token(c.stored));
            Drain();
            manager->Reconnect();
        }
        nativeOnConnect("def");
        // If this packet were handled before the connection, the resume would send "fresh" instead
        // of "old", and a first connection would be taken for one to resume.
        Receive(Token("fresh"));
        Drain();  // the notice is still posted: the drain's timer runs first in a pass
        EXPECT_EQ(log, c.log);
        const auto sends = java.Sends();
        ASSERT_EQ(sends.size(), c.sends);
        if (c.sends) {
            CUtlBuffer expected;
            expected.PutUTF(c.stored);
            EXPECT_EQ(sends[0].body, nettest::Bytes(expected));
        }
        // The fresh token is stored after the connection has been handled, so the resume does not
        // wipe it.
        EXPECT_EQ(manager->GetSessionToken(), "fresh");
        engine::testing::runPasses(2);
        EXPECT_EQ(log, c.log) << "the posted notice is not handled again";
        EXPECT_EQ(java.Sends().size(), c.sends);
    }
}

TEST_F(NetworkManagerTest, ATokenLongerThan64BytesIsRefused) {
    // 64 bytes is the longest token accepted, so this one is stored.
    Receive(Token(std::string(64, 'a')));
    Drain();
    EXPECT_EQ(manager->GetSessionToken(), std::string(64, 'a'));
    // The 65-byte token is dropped and the stored one stays. The packet behind it in the same
    // delivery still arrives, so a refusal does not upset the cutting of the stream.
    Receive(nettest::Join({Token(std::string(65, 'b')), nettest::Frame(0x145300, 1)}));
    Drain();
    EXPECT_EQ(manager->GetSessionToken(), std::string(64, 'a'));
    EXPECT_EQ(log, (Log{"names 145300/1"}));
}

TEST_F(NetworkManagerTest, AKickClosesAndReportsMinusFourAtTheNextDrain) {
    nativeOnConnect("def");
    engine::testing::runPasses(1);
    // Removes the "owner connected" entry, so that the comparisons below see only what the kick
    // causes.
    log.clear();
    // Written out as the server sends it: tag 0, no body, opcode 0x5000B, sub-command 1 (little-endian).
    const java::ByteArray kick = {0x00, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00};
    Receive(kick);
    // Receiving the bytes alone reports nothing; the kick is acted on when the drain reaches it.
    EXPECT_TRUE(log.empty());
    Drain();
    EXPECT_EQ(log, (Log{"owner disconnected -4"}));
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(manager->GetDisconnectCode(), -4);
    EXPECT_EQ(java.count("close"), 1u);
    // The close's own notice finds no listener: the kick is reported once.
    nativeOnDisconnect("def", 1);
    engine::testing::runPasses(2);
    EXPECT_EQ(log, (Log{"owner disconnected -4"}));
}

TEST_F(NetworkManagerTest, PacketsQueuedAtADisconnectionAreNeverDispatched) {
    nativeOnConnect("def");
    engine::testing::runPasses(1);
    log.clear();
    // These wait in the queue when the connection is lost, before any drain has seen them.
    Receive(nettest::Join({nettest::Frame(0x145300, 1), nettest::Frame(0x145300, 2)}));
    nativeOnDisconnect("def", -1);
    // Recorded at once, in the caller's thread; the owner hears of it on the engine thread.
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(manager->GetDisconnectCode(), -1);
    EXPECT_TRUE(log.empty());
    Drain();
    // A second drain shows that the packets were dropped, not just put off by one interval.
    Drain();
    EXPECT_EQ(log, (Log{"owner disconnected -1"}));
    // The manager closes its connection even though the loss was reported from the other side.
    EXPECT_EQ(java.count("close"), 1u);
}

TEST_F(NetworkManagerTest, ANoticeOverTakenByAResetIsDropped) {
    // Back from the background, the owner finds the code, resets and handles it itself; the notice that was
    // still on its way must not report the same disconnection again.
    nativeOnDisconnect("def", -1);
    ASSERT_EQ(manager->GetDisconnectCode(), -1);
    // The notice is still posted at this point. Reset clears the code, and the passes that follow
    // must not bring the notice or the code back.
    manager->Reset();
    engine::testing::runPasses(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->GetDisconnectCode(), 0);
}

TEST_F(NetworkManagerTest, ConnectingLastsUntilTheOutcomeAndANewConnectionHasNoPendingCode) {
    // SetUp started connecting.
    EXPECT_TRUE(manager->IsConnecting());
    nativeOnConnect("def");
    EXPECT_FALSE(manager->IsConnecting());
    EXPECT_TRUE(manager->IsConnected());
    nativeOnDisconnect("def", -2);
    // Lets the notice for -2 run before the next connection starts, so it cannot be mixed up with
    // that one.
    engine::testing::runPasses(1);
    ASSERT_EQ(manager->GetDisconnectCode(), -2);
    // The code belongs to the connection that was lost, not to the next one.
    manager->StartConnecting("127.0.0.1", 9000);
    EXPECT_TRUE(manager->IsConnecting());
    EXPECT_EQ(manager->GetDisconnectCode(), 0);
    // A failure ends the connecting state too, without a connect notice ever having come.
    nativeOnDisconnect("def", -1);
    EXPECT_FALSE(manager->IsConnecting());
    engine::testing::runPasses(1);
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"ForceClose", [this] { manager->ForceClose(); }},
        {"Reset", [this] { manager->Reset(); }},
    };
    // Each way of ending is tried on a connection that is still being opened, so neither may leave
    // the manager connecting.
    for (const auto& end : ends) {
        SCOPED_TRACE(end.first);
        manager->StartConnecting("127.0.0.1", 9000);
        end.second();
        EXPECT_FALSE(manager->IsConnecting());
    }
}

TEST_F(NetworkManagerTest, ForceCloseAndResetLeaveNothingBehind) {
    // Builds up everything that could linger: a stored token, a posted connect notice, an
    // undrained packet and a posted disconnect notice. None of it may survive the two calls below.
    Receive(Token("abc"));
    Drain();
    nativeOnConnect("def");
    Receive(nettest::Frame(0x145300, 1));
    nativeOnDisconnect("def", -1);
    manager->ForceClose();
    manager->Reset();
    // More than one pass, so that both posted notices and the drain timer would have had their
    // chance to write to the log.
    engine::testing::runPasses(3);
    EXPECT_EQ(SocketConnectionImp::Find("def"), nullptr);
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(manager->GetDisconnectCode(), 0);
    EXPECT_EQ(manager->GetSessionToken(), "");
    // The address is the one thing kept.
    EXPECT_EQ(manager->GetHost(), "127.0.0.1");
    // The disconnection, ForceClose and Reset together close the connection just once.
    EXPECT_EQ(java.count("close"), 1u);
    EXPECT_EQ(java.count("remove"), 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(NetworkManagerTest, AnOwnerEndedFromInsideAPacketHandlerIsReleasedAfterTheDrain) {
    Listener ender(log, "ender");
    handler->AddHandler(0x145A01, &ender);
    // Runs in the middle of the drain, so the manager's own code is still on the stack when its
    // last outside reference goes. It has to stay alive until the drain has returned.
    ender.onPacket = [this] {
        manager->ForceClose();
        manager = nullptr;  // the owner's only reference
    };
    Receive(nettest::Join({nettest::Frame(0x145300, 1), nettest::Frame(0x145A01, 2), nettest::Frame(0x145300, 3)}));
    Drain();
    // The third packet was already queued but is not dispatched, because the session ended during
    // the second.
    EXPECT_EQ(log, (Log{"names 145300/1", "ender 145A01/2"}));
    // The one reference left is the fixture's.
    EXPECT_EQ(handler->GetRefCount(), 1);  // the manager is gone and released its handler list
    EXPECT_EQ(SocketConnectionImp::Find("def"), nullptr);
}

TEST_F(NetworkManagerTest, ReleasedInsideTheDrainWithoutForceCloseItDetachesAfterwards) {
    Listener ender(log, "ender");
    handler->AddHandler(0x145A01, &ender);
    // Differs from the test above in leaving out ForceClose, so the manager itself has to stop the
    // drain and close the connection when it is released.
    ender.onPacket = [this] { manager = nullptr; };
    Receive(nettest::Join({nettest::Frame(0x145A01, 1), nettest::Frame(0x145300, 2)}));
    Drain();
    EXPECT_EQ(log, (Log{"ender 145A01/1"}));
    // Nothing in the test asked for this close; it comes from the release.
    EXPECT_EQ(java.count("close"), 1u);
    // Detached: later deliveries on "def" reach no one.
    Receive(nettest::Frame(0x145300, 3));
    nativeOnConnect("def");
    engine::testing::runPasses(3, NetworkManager::kDrainInterval);
    EXPECT_EQ(log, (Log{"ender 145A01/1"}));
}

TEST_F(NetworkManagerTest, AnOwnerThatLetsGoOnADisconnectionNoticeFreesItAfterwards) {
    // The manager is released while it is still calling its owner, so the call has to return into
    // an object that exists.
    owner.onDisconnected = [this] {
        manager->ForceClose();
        manager = nullptr;
    };
    nativeOnDisconnect("def", -1);
    engine::testing::runPasses(1);
    EXPECT_EQ(log, (Log{"owner disconnected -1"}));
    EXPECT_EQ(manager, nullptr);
    // The manager may outlive the notice that released it, so the reference count is checked only
    // after another pass.
    engine::testing::runPasses(1);
    EXPECT_EQ(handler->GetRefCount(), 1);
}

TEST_F(NetworkManagerTest, AManagerLetGoLateLeavesItsSuccessorsConnectionAlone) {
    // Declared before the manager that points to it, so it is destroyed after it.
    Owner nextOwner(log);
    manager->ForceClose();
    // For a while two managers exist for the one connection name "def": the old one, closed but
    // still referenced, and its successor.
    NiPointer<NetworkManager> next = new NetworkManager(&nextOwner);
    next->AddPacketHandler(handler);
    next->StartConnecting("127.0.0.1", 9001);
    // The old manager is released only now, when "def" already belongs to the new one. If it
    // closed by name without checking, it would cut off its successor.
    manager = nullptr;
    engine::testing::runPasses(1);
    EXPECT_EQ(java.count("close"), 1u);  // ForceClose's only
    Receive(nettest::Frame(0x145300, 5));
    Drain();
    EXPECT_EQ(log, (Log{"names 145300/5"}));
    next = nullptr;
    // Outside a drain, the release closes the connection at once, without waiting for a pass.
    EXPECT_EQ(java.count("close"), 2u);
}

TEST_F(NetworkManagerTest, ReconnectNeedsAStoredToken) {
    // No token has arrived yet, so this leaves the connection from SetUp in place. The count of
    // two connects further down confirms it: one from SetUp and one from the second Reconnect.
    manager->Reconnect();
    EXPECT_EQ(java.count("remove"), 0u);
    Receive(Token("t1"));
    Drain();
    manager->Reconnect();
    EXPECT_EQ(java.count("remove"), 1u);
    ASSERT_EQ(java.count("connect"), 2u);
    // Reconnect takes no address and uses the one given to StartConnecting.
    EXPECT_EQ(java.callsTo("connect")[1].args, java::makeArgs(std::string("def"), std::string("127.0.0.1"), 9000));
    nativeOnConnect("def");
    engine::testing::runPasses(1);
    EXPECT_EQ(java.Sends().size(), 1u);
    EXPECT_TRUE(log.empty());
}

// The shape of a socket module: a state that owns the session and lists its own handler with it.
class Module : public GameState, public GameState::IDelegate, public NetworkManager::IDelegate {
public:
    // Maps both opcodes to the module, but the handler is listed with the manager only in OnInit;
    // until then no packet can reach it.
    Module(GameState::IDelegate* parent, Log& log) : GameState(parent), m_log(log), network(new NetworkManager(this)) {
        m_packetHandler->AddHandler(0x145A01, this);
        m_packetHandler->AddHandler(0x145300, this);
    }
    // The entry marks the moment of destruction, so a test can tell whether it came before or
    // after the packet being handled had returned.
    ~Module() override { m_log.push_back("module destroyed"); }
    void OnInit() override {
        GameState::OnInit();
        network->AddPacketHandler(m_packetHandler);
        network->StartConnecting("127.0.0.1", 9000);
    }
    // The handler is taken out and the connection closed while the manager is still held. The
    // reference is dropped after that, and the base class shuts down last.
    void OnShutdown() override {
        network->RemovePacketHandler(m_packetHandler);
        network->ForceClose();
        network = nullptr;
        GameState::OnShutdown();
    }
    void OnPacketArrived(PacketBase& packet) override {
        m_log.push_back("module got " + std::to_string(packet.GetSubCmd()));
        // The server says the round is over: the module asks to leave, from inside the drain.
        if (packet.GetOpcode() == 0x145A01 && m_delegate) m_delegate->ChangeState("Exit", 0, 0);
        // Written after the request to leave has returned, and through a member. The module must
        // therefore still exist here, although its root has already let it go.
        m_log.push_back("module handled " + std::to_string(packet.GetSubCmd()));
    }
    void ChangeState(const std::string& name, int a, int b) override { m_delegate->ChangeState(name, a, b); }
    void ChangeState(const std::string&, const std::string&, const std::string&) override {}
    void RunCmd(const std::string&, int) override {}
    void SendPacket(PacketBase& packet) override { network->SendPacket(packet); }
    void AddPacketHandler(NiPointer<PacketHandler> handler) override { network->AddPacketHandler(handler); }
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override { network->RemovePacketHandler(handler); }
    void ChangeScene(void*, int) override {}
    void OnConnected() override {}
    void OnDisconnected(int) override {}

private:
    Log& m_log;

public:
    NiPointer<NetworkManager> network;
};

// The root: "Exit" drops the module; packet handlers stop here.
class Root : public GameState::IDelegate {
public:
    void ChangeState(const std::string& name, int, int) override {
        // Called from inside the module's packet handling, so the module loses its place here
        // while its own function is still running.
        if (name == "Exit") states.SetGameState(nullptr);
    }
    void ChangeState(const std::string&, const std::string&, const std::string&) override {}
    void RunCmd(const std::string&, int) override {}
    void SendPacket(PacketBase&) override {}
    void AddPacketHandler(NiPointer<PacketHandler>) override {}
    void RemovePacketHandler(NiPointer<PacketHandler>) override {}
    void ChangeScene(void*, int) override {}
    GameStateManager states;
};

TEST(NetworkManagerModule, AModuleEndedFromInsideAPacketHandlerGoesAfterThePass) {
    engine::testing::EngineScope engine;
    nettest::SocketClassRecorder java;
    Log log;
    // Declared after the log, so a module that lives until the root is destroyed can still write
    // its last entry.
    Root root;
    // The test never calls OnInit itself; packets can reach the module only because setting the
    // state has started it.
    root.states.SetGameState(new Module(&root, log));
    nativeOnDataArrived("def", nettest::Join({nettest::Frame(0x145300, 1), nettest::Frame(0x145A01, 2),
                                               nettest::Frame(0x145300, 3)}));
    engine::testing::runPasses(1, NetworkManager::kDrainInterval);
    // Packet 2 is handled to its end and the module is destroyed only then. Packet 3, from the
    // same delivery, is never seen.
    EXPECT_EQ(log, (Log{"module got 1", "module handled 1", "module got 2", "module handled 2", "module destroyed"}));
    EXPECT_EQ(SocketConnectionImp::Find("def"), nullptr);
    EXPECT_EQ(root.states.GetGameState(), nullptr);
}

}  // namespace
