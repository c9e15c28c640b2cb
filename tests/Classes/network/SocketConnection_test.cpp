/*
 * Checks that a named socket connection passes its calls to the Java socket class, and that the
 * natives called from Java reach the right listeners. Outward calls land in the
 * SocketClassRecorder, where a test reads back their arguments; inward ones are made directly
 * through the nativeOn functions and end as lines of text in a Listener's log. Comparing whole
 * logs checks the order of the notices as well as the absence of further ones. Connections are
 * found by name in a registry that is not tied to a single test, so the fixture takes its names
 * out again.
 */
#include "network/SocketConnectionImp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "java/JavaCalls.h"
#include "network/IConnectionListener.h"
#include "network/NetworkHelperNatives.h"
#include "NetworkTestSupport.h"
#include "public/network/packet/IPacketListener.h"
#include "public/network/packet/PacketBase.h"

namespace {

using Log = std::vector<std::string>;

class Listener : public IPacketListener, public IConnectionListener {
public:
    void OnPacketArrived(PacketBase& packet) override {
        const CUtlBuffer& body = packet.GetBody();
        char head[32];
        // Even the largest values fit: "packet FFFFFFFF/4294967295 " takes 27 characters and the
        // closing zero. The body is taken from its base up to the write position, so earlier reads
        // make no difference.
        snprintf(head, sizeof(head), "packet %X/%u ", packet.GetOpcode(), packet.GetSubCmd());
        log.push_back(head + std::string(reinterpret_cast<const char*>(body.Base()), body.TellPut()));
    }
    void OnConnected() override { log.push_back("connected"); }
    void OnDisconnected(int code) override { log.push_back("disconnected " + std::to_string(code)); }
    Log log;
};

class SocketConnectionTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A name the test did not use just gives 0. The removal belongs here, while java still
        // exists to record it, because it calls into the Java class.
        for (const char* name : {"def", "other", "ghost"}) ISocketConnection::RemoveConnection(name);
    }
    nettest::SocketClassRecorder java;
    Listener listener;
};

TEST_F(SocketConnectionTest, InstanceFindsOrCreatesByName) {
    ISocketConnection* def = ISocketConnection::Instance("def");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(ISocketConnection::Instance("def"), def);
    EXPECT_NE(ISocketConnection::Instance("other"), def);
    EXPECT_EQ(static_cast<SocketConnectionImp*>(def)->GetName(), "def");
}

TEST_F(SocketConnectionTest, RemovingTwiceRemovesOnce) {
    ISocketConnection::Instance("def");
    EXPECT_EQ(ISocketConnection::RemoveConnection("def"), 1);
    EXPECT_EQ(ISocketConnection::RemoveConnection("def"), 0);
    ASSERT_EQ(java.count("remove"), 1u);
    EXPECT_EQ(std::get<std::string>(java.callsTo("remove")[0].args[0]), "def");
    // Find looks without creating. Instance would make a new "def" here and hide a failed removal.
    EXPECT_EQ(SocketConnectionImp::Find("def"), nullptr);
}

TEST_F(SocketConnectionTest, CallsIntoTheSocketClassByName) {
    ISocketConnection* def = ISocketConnection::Instance("def");
    def->StartConnecting("10.0.0.7", 8100);
    PacketBase packet(0x125300, 9);
    // The low byte is written first, so 0x01020304 must arrive as the bytes 4, 3, 2, 1.
    packet.GetBody().PutInt(0x01020304);
    packet.GetBody().GetInt();  // the read position does not matter; the written bytes are sent
    def->SendPacket(packet);
    def->Close();

    const auto connect = java.callsTo("connect");
    ASSERT_EQ(connect.size(), 1u);
    EXPECT_EQ(connect[0].args, java::makeArgs(std::string("def"), std::string("10.0.0.7"), int32_t(8100)));
    const auto sends = java.Sends();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].name, "def");
    EXPECT_EQ(sends[0].opcode, 0x125300);
    EXPECT_EQ(sends[0].subCmd, 9);
    // No header: the socket class frames the packet.
    EXPECT_EQ(sends[0].body, (java::ByteArray{4, 3, 2, 1}));
    EXPECT_EQ(java.count("close"), 1u);
}

TEST_F(SocketConnectionTest, AMissingJavaMethodIsSkipped) {
    // Taken out by name and signature, so SendPacket finds no method to call and has to return
    // without recording anything.
    java.remove(network::kNetworkHelperClass, "sendPacket", nettest::kSigSendPacket);
    PacketBase packet(1, 0);
    ISocketConnection::Instance("def")->SendPacket(packet);
    EXPECT_EQ(java.count("sendPacket"), 0u);
}

TEST_F(SocketConnectionTest, NativesReachTheListenersOfTheirConnection) {
    ISocketConnection* def = ISocketConnection::Instance("def");
    def->Init(&listener);
    def->SetConnectionListener(&listener);
    nativeOnConnect("def");
    // Two frames in one delivery must come out as two packets, in order. The second has no body,
    // hence the log line that ends in a space.
    nativeOnDataArrived("def", nettest::Join({nettest::Frame(0x145300, 1, std::string("ab")), nettest::Frame(0x145300, 2)}));
    nativeOnDataArrived("def", {});
    // This native gets opcode, sub-command and body as separate arguments, so there is no frame to
    // take apart.
    nativeOnPacketArrieved("def", 0x146600, 3, {});
    nativeOnPacketArrieved("def", 0x146600, 4, {'x', 'y'});
    nativeOnDisconnect("def", -1);
    // Nothing listens on "other", so its packet must not turn up in the log of "def".
    nativeOnDataArrived("other", nettest::Frame(0x145300, 9));
    EXPECT_EQ(listener.log, (Log{"connected", "packet 145300/1 ab", "packet 145300/2 ", "packet 146600/3 ",
                                 "packet 146600/4 xy", "disconnected -1"}));
}

TEST_F(SocketConnectionTest, ANativeForAnUnknownNameMakesAnIdleConnection) {
    // The name was not passed to Instance before; the native itself makes the connection, and its
    // notices are dropped for want of a listener.
    nativeOnDataArrived("ghost", nettest::Frame(0x145300, 1));
    nativeOnConnect("ghost");
    EXPECT_NE(SocketConnectionImp::Find("ghost"), nullptr);
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(SocketConnectionTest, DetachClearsOnlyTheListenersStillAttached) {
    Listener successor;
    SocketConnectionImp* def = static_cast<SocketConnectionImp*>(ISocketConnection::Instance("def"));
    def->Init(&listener);
    def->SetConnectionListener(&successor);
    // The first argument is the connection listener, the second the packet listener. The packet
    // slot still holds listener and is cleared, which gives true; the connection slot holds
    // successor and stays. The second call finds nothing to clear and gives false.
    EXPECT_TRUE(def->Detach(&listener, &listener));
    EXPECT_FALSE(def->Detach(&listener, &listener));
    nativeOnDataArrived("def", nettest::Frame(0x145300, 1));
    nativeOnConnect("def");
    EXPECT_TRUE(listener.log.empty());
    EXPECT_EQ(successor.log, (Log{"connected"}));
}

// Listeners are called outside the connection's lock: one may detach itself, or hand over to another,
// from inside its own notice, and gets nothing after that (not even the rest of the same delivery).
class SelfDetaching : public Listener {
public:
    void OnPacketArrived(PacketBase& packet) override {
        Listener::OnPacketArrived(packet);
        if (packet.GetSubCmd() == detachOnSubCmd) connection->Detach(this, this);
    }
    void OnConnected() override {
        Listener::OnConnected();
        // Takes effect from the next connect notice; the current one is not repeated to the
        // successor.
        if (successor) connection->SetConnectionListener(successor);
    }
    void OnDisconnected(int code) override {
        Listener::OnDisconnected(code);
        // Gives up just the connection slot: the null second argument leaves this object attached
        // for packets.
        EXPECT_TRUE(connection->Detach(this, nullptr));
    }
    // Set this before the first notice: OnDisconnected uses it unchecked, and a packet with
    // sub-command 0 matches the default of detachOnSubCmd.
    SocketConnectionImp* connection = nullptr;
    uint32_t detachOnSubCmd = 0;
    Listener* successor = nullptr;
};

TEST_F(SocketConnectionTest, AListenerDetachesOrHandsOverFromInsideItsOwnNotice) {
    SocketConnectionImp* def = static_cast<SocketConnectionImp*>(ISocketConnection::Instance("def"));
    SelfDetaching self;
    self.connection = def;
    self.detachOnSubCmd = 2;
    def->Init(&self);
    def->SetConnectionListener(&self);

    nativeOnDisconnect("def", -1);  // detaches itself as connection listener
    nativeOnDisconnect("def", -2);
    // Packets still arrive after the disconnect notice. Sub-command 2 is logged and then detaches,
    // so 3 from the same delivery is dropped, and so is the 4 sent next.
    nativeOnDataArrived("def", nettest::Join({nettest::Frame(0x145300, 1), nettest::Frame(0x145300, 2),
                                              nettest::Frame(0x145300, 3)}));
    nativeOnPacketArrieved("def", 0x146600, 4, {});
    EXPECT_EQ(self.log, (Log{"disconnected -1", "packet 145300/1 ", "packet 145300/2 "}));

    SelfDetaching first;
    first.connection = def;
    first.successor = &listener;
    def->SetConnectionListener(&first);
    // first logs this connect and puts listener in its place, so the second connect goes to
    // listener: one line in either log.
    nativeOnConnect("def");
    nativeOnConnect("def");
    EXPECT_EQ(first.log, (Log{"connected"}));
    EXPECT_EQ(listener.log, (Log{"connected"}));
}

TEST_F(SocketConnectionTest, ConnectingPutsTheNativesAtTheSocketClassesDisposal) {
    // Clears earlier registrations, so the natives found below must have been registered after
    // this point.
    java::JavaNatives::getInstance().removeClass(network::kNetworkHelperClass);
    ISocketConnection* def = ISocketConnection::Instance("def");
    def->Init(&listener);
    def->SetConnectionListener(&listener);
    def->StartConnecting("127.0.0.1", 1);
    auto& natives = java::JavaNatives::getInstance();
    EXPECT_TRUE(natives.callWith(network::kNetworkHelperClass, "nativeOnConnect", "(Ljava/lang/String;)V",
                                 std::string("def")));
    EXPECT_TRUE(natives.callWith(network::kNetworkHelperClass, "nativeOnDataArrived", "(Ljava/lang/String;[B)V",
                                 std::string("def"), nettest::Frame(0x145300, 5)));
    // The signature has to match the registered one: a string, two ints (II) and a byte array
    // ([B), returning nothing (V). The ints 7 and 8 come out in the log as opcode and sub-command.
    EXPECT_TRUE(natives.callWith(network::kNetworkHelperClass, "nativeOnPacketArrieved",
                                 "(Ljava/lang/String;II[B)V", std::string("def"), int32_t(7), int32_t(8),
                                 java::ByteArray{}));
    EXPECT_TRUE(natives.callWith(network::kNetworkHelperClass, "nativeOnDisconnect", "(Ljava/lang/String;I)V",
                                 std::string("def"), int32_t(-2)));
    EXPECT_EQ(listener.log, (Log{"connected", "packet 145300/5 ", "packet 7/8 ", "disconnected -2"}));
}

}  // namespace
