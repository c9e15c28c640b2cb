/*
 * Drives NetworkHelper against real loopback sockets and checks what reaches the core's natives
 * and what goes out on the wire. The fixture registers recording natives, so connect, disconnect
 * and data calls end up in one Natives object, written from the engine thread and from reader
 * threads under its mutex. A test connects by name, accepts on a TcpPeer, and pumps engine passes
 * until the expected notices or bytes are there. Notices need those passes to arrive, while data
 * normally comes straight from the reader thread. A last test checks the packet framing alone,
 * without a socket.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "../network/LoopbackHttpServer.h"
#include "LoopbackTcpTable.h"
#include "TcpPeer.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"
#include "host/NetworkHelper.h"
#include "host/TcpConnection.h"
#include "java/JavaCalls.h"

using host::NetworkHelper;
using testsupport::PumpUntil;
using testsupport::TcpPeer;

namespace {

constexpr const char* kClass = NetworkHelper::kClassName;

// What the socket class hands to the core's natives.
struct Natives {
    struct Notice {
        std::string what;
        std::string name;
        int code;
        bool onEngineThread;
    };
    std::mutex mutex;
    std::vector<Notice> notices;
    std::map<std::string, std::vector<uint8_t>> data;
    int dataCalls = 0;
    bool dataOnEngineThread = false;
    bool dataBeforeConnect = false;

    // Returns a copy taken under the lock, so a test can go through it while other threads keep
    // adding notices.
    std::vector<Notice> Notices() {
        std::lock_guard<std::mutex> lock(mutex);
        return notices;
    }
    // Indexing creates an empty entry for a name that has had no data yet, so asking early gives
    // an empty vector and a size of 0.
    std::vector<uint8_t> Data(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        return data[name];
    }
    size_t DataSize(const std::string& name) { return Data(name).size(); }
};

// Builds the expected 12 bytes independently of the code under test, lowest byte first. For
// example, length 3 becomes 3, 0 and opcode 0x145001 becomes 0x01, 0x50, 0x14, 0.
std::vector<uint8_t> Header(uint16_t tag, uint16_t length, uint32_t opcode, uint32_t sub) {
    std::vector<uint8_t> h;
    auto put = [&h](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) h.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(tag, 2);
    put(length, 2);
    put(opcode, 4);
    put(sub, 4);
    return h;
}

// The length field counts the body only, not the header: Packet(1, 0, "to-def") has length 6 and
// is 18 bytes long. The cast limits bodies to 65535 bytes.
std::vector<uint8_t> Packet(uint32_t opcode, uint32_t sub, const std::string& body) {
    std::vector<uint8_t> p = Header(0, static_cast<uint16_t>(body.size()), opcode, sub);
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

class NetworkHelperTest : public ::testing::Test {
protected:
    // The natives go in before Register, so they are in place before any connection can call them.
    // Their lambdas capture this fixture and must be gone before it is destroyed.
    void SetUp() override {
        java::JavaNatives& n = java::JavaNatives::getInstance();
        n.addFunction(kClass, "nativeOnConnect", "(Ljava/lang/String;)V", [this](const std::string& name) {
            Note("connect", name, 0);
        });
        n.addFunction(kClass, "nativeOnDisconnect", "(Ljava/lang/String;I)V",
                      [this](const std::string& name, std::int32_t code) { Note("disconnect", name, code); });
        n.addFunction(kClass, "nativeOnDataArrived", "(Ljava/lang/String;[B)V",
                      [this](const std::string& name, const java::ByteArray& bytes) {
                          std::lock_guard<std::mutex> lock(natives.mutex);
                          // Chunks are appended per name, so the tests compare the whole stream
                          // and do not depend on how the socket split it.
                          auto& d = natives.data[name];
                          d.insert(d.end(), bytes.begin(), bytes.end());
                          ++natives.dataCalls;
                          // Both flags are sticky: one call on the engine thread, or one chunk
                          // ahead of its connect notice, keeps the flag set for the rest of the
                          // test.
                          natives.dataOnEngineThread |= engine::Director::getInstance()->isEngineThread();
                          bool connected = false;
                          for (const auto& notice : natives.notices) {
                              connected |= notice.what == "connect" && notice.name == name;
                          }
                          natives.dataBeforeConnect |= !connected;
                      });
        NetworkHelper::Register();
        NetworkHelper::SetConnectTimeout(std::chrono::seconds(5));
    }
    // Shutdown comes first and must succeed, so that connections are ended before the natives they
    // report to are taken away.
    void TearDown() override {
        EXPECT_TRUE(NetworkHelper::Shutdown());
        NetworkHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(kClass);
    }

    void Note(const char* what, const std::string& name, int code) {
        std::lock_guard<std::mutex> lock(natives.mutex);
        natives.notices.push_back({what, name, code, engine::Director::getInstance()->isEngineThread()});
    }
    // Counts all notices since the start of the test, not new ones, so a test passes the running
    // total: 1 after connecting, 2 after the following disconnect.
    bool WaitNotices(size_t n) {
        return PumpUntil([&] { return natives.Notices().size() >= n; });
    }
    // The core's call, through the Java border as the app makes it.
    void Connect(const std::string& name, int port) {
        ASSERT_TRUE(java::JavaCalls::getInstance().callWith(kClass, "connect", "(Ljava/lang/String;Ljava/lang/String;I)V",
                                                            name, std::string("127.0.0.1"), std::int32_t(port)));
    }

    engine::testing::EngineScope scope;
    Natives natives;
};

}  // namespace

TEST_F(NetworkHelperTest, ConnectDataAndPeerCloseReachTheNatives) {
    TcpPeer peer;
    Connect("def", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(WaitNotices(1));
    auto notices = natives.Notices();
    EXPECT_EQ("connect", notices[0].what);
    EXPECT_EQ("def", notices[0].name);
    EXPECT_TRUE(notices[0].onEngineThread);

    // One packet in three pieces, then two packets joined in one write: the bytes arrive in order,
    // however the stream was cut.
    const std::vector<uint8_t> first = Packet(0x14100A, 0, std::string(100, 'a'));
    std::vector<uint8_t> joined = Packet(0x5000B, 0, "tok");
    const std::vector<uint8_t> third = Packet(0x145A8E, 7, "");
    joined.insert(joined.end(), third.begin(), third.end());
    ASSERT_TRUE(peer.Send({first.begin(), first.begin() + 5}));
    // Waiting for each piece before sending the next keeps the stream from merging them into one
    // read. This is what guarantees at least three data calls below; the last piece and joined may
    // still arrive together.
    ASSERT_TRUE(PumpUntil([&] { return natives.DataSize("def") >= 5; }));
    ASSERT_TRUE(peer.Send({first.begin() + 5, first.begin() + 15}));
    ASSERT_TRUE(PumpUntil([&] { return natives.DataSize("def") >= 15; }));
    ASSERT_TRUE(peer.Send({first.begin() + 15, first.end()}));
    ASSERT_TRUE(peer.Send(joined));
    std::vector<uint8_t> all = first;
    all.insert(all.end(), joined.begin(), joined.end());
    ASSERT_TRUE(PumpUntil([&] { return natives.DataSize("def") >= all.size(); }));
    EXPECT_EQ(all, natives.Data("def"));
    EXPECT_GE(natives.dataCalls, 3);
    EXPECT_FALSE(natives.dataOnEngineThread);

    peer.CloseClient();
    ASSERT_TRUE(WaitNotices(2));
    notices = natives.Notices();
    EXPECT_EQ("disconnect", notices[1].what);
    EXPECT_EQ(NetworkHelper::kCodeLost, notices[1].code);
    EXPECT_TRUE(notices[1].onEngineThread);
    EXPECT_FALSE(NetworkHelper::HasConnection("def"));
}

TEST_F(NetworkHelperTest, DataTheServerSendsAtOnceFollowsTheConnectNotice) {
    TcpPeer peer;
    Connect("def", peer.port());
    ASSERT_TRUE(peer.Accept());
    const std::vector<uint8_t> greeting = Packet(0x5000B, 0, "fresh-token");
    ASSERT_TRUE(peer.Send(greeting));
    // No pass has run, so the connect notice is still posted. Wait until the reader has taken the bytes
    // off the socket: acknowledged on the peer's side, nothing left unread on the client's.
    ASSERT_TRUE(testsupport::WaitForTcpTable([&](const std::vector<testsupport::TcpSocketRow>& rows) {
        bool acknowledged = false;
        bool read = false;
        for (const testsupport::TcpSocketRow& row : rows) {
            // The listening socket has the same local port as the accepted one, so rows that are
            // not established are skipped. Both ends of the loopback connection are in the same
            // table: the peer's end has its port as local, the client's end has it as remote.
            if (row.state != testsupport::kTcpEstablished) continue;
            if (row.localPort == peer.port()) acknowledged = row.txQueue == 0;
            if (row.remotePort == peer.port()) read = row.rxQueue == 0;
        }
        return acknowledged && read;
    }));
    // This must be checked before the next PumpUntil, since the first pass delivers the notice and
    // the held bytes with it.
    EXPECT_EQ(natives.DataSize("def"), 0u) << "held for the notice";
    ASSERT_TRUE(PumpUntil([&] { return natives.DataSize("def") >= greeting.size(); }));
    EXPECT_EQ(natives.Data("def"), greeting);
    EXPECT_FALSE(natives.dataBeforeConnect);
    EXPECT_TRUE(natives.dataOnEngineThread) << "handed over right after the notice";

    // Once the notice is through, data goes straight from the reader.
    const std::vector<uint8_t> next = Packet(0x14100A, 1, "later");
    ASSERT_TRUE(peer.Send(next));
    ASSERT_TRUE(PumpUntil([&] { return natives.DataSize("def") >= greeting.size() + next.size(); }));
    std::vector<uint8_t> all = greeting;
    all.insert(all.end(), next.begin(), next.end());
    EXPECT_EQ(natives.Data("def"), all);
}

// Sends through both the direct call and the Java border and compares raw bytes at the peer. Since
// the stream keeps its order, each Read also proves that nothing unexpected was sent before it.
TEST_F(NetworkHelperTest, SendPacketFramesWithTheTwelveByteHeader) {
    TcpPeer peer;
    Connect("def", peer.port());
    // Sent before the connection is up: it waits for it.
    NetworkHelper::sendPacket("def", 0x121000, 3, java::ByteArray{13, 0, 0, 0});
    ASSERT_TRUE(peer.Accept());
    // The explicit length 4 keeps the zero bytes, which would otherwise end the string after its
    // first character. The 16 bytes read are the 12-byte header plus this body.
    EXPECT_EQ(Packet(0x121000, 3, std::string("\x0d\0\0\0", 4)), peer.Read(16));

    ASSERT_TRUE(WaitNotices(1));
    ASSERT_TRUE(java::JavaCalls::getInstance().callWith(kClass, "sendPacket", "(Ljava/lang/String;II[B)V",
                                                        std::string("def"), std::int32_t(0x125C00),
                                                        std::int32_t(-1), java::ByteArray{}));
    // A sub value of -1 travels as its 32-bit pattern, four 0xFF bytes, and an empty body still
    // sends a full header.
    EXPECT_EQ(Header(0, 0, 0x125C00, 0xFFFFFFFFu), peer.Read(12));

    const java::ByteArray big(70000, 1);
    NetworkHelper::sendPacket("def", 1, 1, big);  // does not fit the 16-bit length: dropped
    const java::ByteArray max(65535, 2);
    NetworkHelper::sendPacket("def", 2, 2, max);
    // 65535 is the largest body the length field can hold. If any part of the dropped 70000-byte
    // packet had gone out, these bytes would start with its header and the comparison would fail.
    const std::vector<uint8_t> got = peer.Read(12 + 65535);
    ASSERT_EQ(12u + 65535u, got.size());
    EXPECT_EQ(Header(0, 65535, 2, 2), std::vector<uint8_t>(got.begin(), got.begin() + 12));
    EXPECT_EQ(2, got.back());

    NetworkHelper::sendPacket("nobody", 1, 1, java::ByteArray{1});  // unknown name: dropped with a warning
}

// A connection that never came up still gives a disconnect notice, and it is the first one: no
// connect notice precedes it.
TEST_F(NetworkHelperTest, RefusedConnectionReportsLost) {
    Connect("def", testsupport::RefusingPort());
    ASSERT_TRUE(WaitNotices(1));
    auto notices = natives.Notices();
    EXPECT_EQ("disconnect", notices[0].what);
    EXPECT_EQ(NetworkHelper::kCodeLost, notices[0].code);
    EXPECT_TRUE(notices[0].onEngineThread);
}

// A local close is reported with kCodeClosed, unlike the kCodeLost of a peer that goes away.
// Removing the name as well suppresses even that notice.
TEST_F(NetworkHelperTest, CloseReportsClosedAndRemoveSilencesTheName) {
    TcpPeer peer;
    Connect("def", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(WaitNotices(1));

    ASSERT_TRUE(java::JavaCalls::getInstance().callWith(kClass, "close", "(Ljava/lang/String;)V", std::string("def")));
    EXPECT_TRUE(peer.WaitForClose());
    ASSERT_TRUE(WaitNotices(2));
    EXPECT_EQ("disconnect", natives.Notices()[1].what);
    EXPECT_EQ(NetworkHelper::kCodeClosed, natives.Notices()[1].code);

    // Close then remove before the notice is delivered (the core's forced close): nothing more arrives.
    TcpPeer second;
    Connect("def", second.port());
    ASSERT_TRUE(second.Accept());
    ASSERT_TRUE(WaitNotices(3));
    NetworkHelper::close("def");
    NetworkHelper::remove("def");
    EXPECT_TRUE(second.WaitForClose());
    // The order matters: once the connection threads have ended they can post nothing more, so the
    // idle run delivers whatever was queued. Counting earlier could miss a late notice. The 3 are
    // connect, disconnect and the second connect.
    ASSERT_TRUE(host::TcpConnection::WaitForAllThreads(std::chrono::seconds(5)));
    engine::testing::runUntilIdle();
    EXPECT_EQ(3u, natives.Notices().size());
    EXPECT_FALSE(NetworkHelper::HasConnection("def"));
}

// Close must let queued packets drain before it shuts the socket, even when remove follows at
// once. The peer has to get all 20 headers, 240 bytes, and only then the end of the stream.
TEST_F(NetworkHelperTest, APacketSentJustBeforeAForcedCloseStillGoesOut) {
    TcpPeer peer;
    Connect("def", peer.port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(WaitNotices(1));
    // The magic cube's absence notice, then the close at once.
    for (int round = 0; round < 20; ++round) {
        NetworkHelper::sendPacket("def", 0x50005, 0, java::ByteArray{});
    }
    NetworkHelper::close("def");
    NetworkHelper::remove("def");
    std::vector<uint8_t> expected;
    for (int round = 0; round < 20; ++round) {
        const std::vector<uint8_t> one = Header(0, 0, 0x50005, 0);
        expected.insert(expected.end(), one.begin(), one.end());
    }
    EXPECT_EQ(expected, peer.Read(expected.size()));
    EXPECT_TRUE(peer.WaitForClose());
}

// The old peer sees its socket close, but the core gets no disconnect for it, since under the
// shared name that would look like the loss of the new connection.
TEST_F(NetworkHelperTest, ReconnectUnderTheSameNameReplacesTheOldConnectionQuietly) {
    TcpPeer a;
    TcpPeer b;
    Connect("def", a.port());
    ASSERT_TRUE(a.Accept());
    ASSERT_TRUE(WaitNotices(1));
    Connect("def", b.port());
    ASSERT_TRUE(b.Accept());
    EXPECT_TRUE(a.WaitForClose());
    ASSERT_TRUE(WaitNotices(2));
    ASSERT_TRUE(b.Send(Packet(1, 2, "xyz")));
    // Waits for the 12-byte header and 3-byte body on the new connection, which also gives a stray
    // disconnect time to show up before the notices are counted.
    ASSERT_TRUE(PumpUntil([&] { return natives.DataSize("def") >= 15; }));
    const auto notices = natives.Notices();
    ASSERT_EQ(2u, notices.size());
    EXPECT_EQ("connect", notices[1].what);
}

TEST_F(NetworkHelperTest, ConnectionsAreKeptApartByName) {
    TcpPeer a;
    TcpPeer b;
    Connect("def", a.port());
    ASSERT_TRUE(a.Accept());
    Connect("chat", b.port());
    ASSERT_TRUE(b.Accept());
    ASSERT_TRUE(WaitNotices(2));
    ASSERT_TRUE(a.Send(Packet(1, 0, "to-def")));
    ASSERT_TRUE(b.Send(Packet(2, 0, "to-chat")));
    // The sizes are 12 plus 6 for "to-def" and 12 plus 7 for "to-chat". Both streams must be
    // complete before they are compared.
    ASSERT_TRUE(PumpUntil([&] { return natives.DataSize("def") >= 18 && natives.DataSize("chat") >= 19; }));
    EXPECT_EQ(Packet(1, 0, "to-def"), natives.Data("def"));
    EXPECT_EQ(Packet(2, 0, "to-chat"), natives.Data("chat"));
}

TEST(NetworkHelperFraming, HeaderIsLittleEndian) {
    std::vector<uint8_t> out;
    const uint8_t body[] = {9, 8, 7};
    ASSERT_TRUE(host::FramePacket(0x00145001, 0x01020304, body, 3, out));
    const std::vector<uint8_t> want = {0, 0, 3, 0, 0x01, 0x50, 0x14, 0, 4, 3, 2, 1, 9, 8, 7};
    EXPECT_EQ(want, out);
    out.assign(1, 42);
    // One byte over the limit is refused on its length, before the null body could matter, and out
    // keeps its old content.
    EXPECT_FALSE(host::FramePacket(1, 1, nullptr, 65536, out));
    EXPECT_EQ(std::vector<uint8_t>{42}, out);
}
