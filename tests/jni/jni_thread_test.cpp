/*
 * Tests the border between Java and native code across threads, in both directions. In the socket
 * tests a loopback peer talks to the Java socket class, whose thread hands bytes to the core, and
 * a recorder collects the events that come out. These events arrive on another thread, so the
 * tests wait on the recorder or on Java's delivery counter before checking. The last test goes the
 * other way: several native threads call Java at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "../platform/host/TcpPeer.h"
#include "JvmEnvironment.h"
#include "SocketRecorder.h"
#include "java/JavaCalls.h"
#include "public/network/packet/PacketStream.h"
#include "util/JniUtil.h"

namespace {

constexpr const char* kActivity = "com.tessaly.app.AppActivity";
constexpr const char* kEcho = "com.tessaly.jnitest.Echo";
constexpr const char* kSocket = "com.brennick.framework.network.NetworkHelper";

using Bytes = std::vector<std::uint8_t>;
using What = std::vector<std::string>;

Bytes Framed(std::uint32_t opcode, std::uint32_t subCmd, const std::string& body, bool compress = false) {
    CUtlBuffer out;
    EXPECT_TRUE(packetstream::AppendFrame(out, opcode, subCmd, body.data(), static_cast<int>(body.size()), compress));
    const auto* p = static_cast<const std::uint8_t*>(out.Base());
    return Bytes(p, p + out.TellPut());
}

// Takes the bytes from 'from' up to but not including 'to'. 'to' is cut to the size, but 'from' is
// not and must lie within the data.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(std::min(to, bytes.size())));
}

// Reads a number stored low byte first: 05 5A 12 00 gives 0x125A05. The width may be at most 4,
// and the bytes read must exist.
std::uint32_t LE(const Bytes& b, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

jlong Deliveries() { return jvmtest::CallStatic(&JNIEnv::CallStaticLongMethod, kSocket, "deliveries", "()J"); }

// count is a running total as given by Deliveries, not a number of new deliveries, so callers read
// the total first and raise it.
bool AwaitDeliveries(jlong count) {
    return jvmtest::CallBoolean(kSocket, "awaitDeliveries", "(JJ)Z", count, jlong{10000}) == JNI_TRUE;
}

class JniSocketThreadTest : public ::testing::Test {
protected:
    // A port of 0 means the peer is not listening; a fatal failure in SetUp keeps the test body
    // from running.
    void SetUp() override { ASSERT_GT(peer.port(), 0); }

    // Connects "def" through the Java socket class and waits for the notice.
    void Connect() {
        // The ASSERTs below leave just this method, so tests call it inside
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ISocketConnection::Instance("def")->StartConnecting("127.0.0.1", peer.port());
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(recorder.WaitFor(1));
        ASSERT_EQ(recorder.What(), What{"connected"});
    }

    testsupport::TcpPeer peer;
    // Built with the fixture, before connecting starts, so the "connected" event cannot be missed.
    jvmtest::SocketRecorder recorder{"def"};
};

// The Java class reads the loopback peer on its own thread and hands the bytes over as they come; the core
// cuts packets out of them, across deliveries and several in one.
TEST_F(JniSocketThreadTest, JavaSocketDeliversBytesThatTheCoreCutsIntoPackets) {
    ASSERT_NO_FATAL_FAILURE(Connect());

    // The cuts fall at awkward places: 5 bytes end inside the 12-byte header, and the next 10
    // complete it with 3 of the 22 body bytes.
    const Bytes split = Framed(0x145A04, 2, "a body in three pieces");
    jlong delivered = Deliveries();
    for (const auto& part : {Slice(split, 0, 5), Slice(split, 5, 15)}) {
        ASSERT_TRUE(peer.Send(part));
        // Without this wait Java could read both pieces in one go, and the check below could run
        // before the bytes had arrived. The one event expected there is "connected".
        ASSERT_TRUE(AwaitDeliveries(++delivered));
        EXPECT_EQ(recorder.Events().size(), 1u) << "a packet before its last byte";
    }
    ASSERT_TRUE(peer.Send(Slice(split, 15, split.size())));
    ASSERT_TRUE(recorder.WaitFor(2));

    // A repeated letter compresses well; the body must come out at its full 500 bytes. It is sent
    // together with an empty packet, so one delivery can hold two frames.
    const std::string big(500, 'z');
    Bytes two = Framed(0x145A05, 0, "");
    const Bytes compressed = Framed(0x145A07, 1, big, true);
    two.insert(two.end(), compressed.begin(), compressed.end());
    ASSERT_TRUE(peer.Send(two));
    ASSERT_TRUE(recorder.WaitFor(4));

    const auto events = recorder.Events();
    EXPECT_EQ(recorder.What(), (What{"connected", "packet 145A04/2", "packet 145A05/0", "packet 145A07/1"}));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(std::string(events[1].body.begin(), events[1].body.end()), "a body in three pieces");
    EXPECT_EQ(events[2].bodyPut, 0);
    EXPECT_EQ(events[3].bodyPut, 500);
    EXPECT_EQ(std::string(events[3].body.begin(), events[3].body.end()), big);
    for (const auto& e : events) {
        SCOPED_TRACE(e.what);
        EXPECT_NE(e.thread, std::this_thread::get_id());
        EXPECT_EQ(e.thread, events[0].thread) << "every delivery comes from the connection's thread";
        EXPECT_TRUE(e.javaThread);
    }
}

// What the core sends goes out framed with the 12-byte header; closing is reported with the socket class's
// code for a close by the core.
TEST_F(JniSocketThreadTest, CoreSendsFramedPacketsAndCloses) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    PacketBase packet(0x125A05, 9);
    packet.GetBody().PutInt(0x01020304);
    packet.GetBody().PutUTF("\xE4\xBD\xA0");
    ISocketConnection::Instance("def")->SendPacket(packet);

    // 12 bytes of header, 4 for the integer, 2 for the text length and 3 for the one character.
    const Bytes got = peer.Read(12 + 4 + 2 + 3);
    ASSERT_EQ(got.size(), 21u);
    EXPECT_EQ(LE(got, 0, 2), 0u);
    EXPECT_EQ(LE(got, 2, 2), 9u);
    EXPECT_EQ(LE(got, 4, 4), 0x125A05u);
    EXPECT_EQ(LE(got, 8, 4), 9u);
    // The integer is written low byte first, and the length 3 0 counts the UTF-8 bytes of the
    // text, not its characters.
    EXPECT_EQ(Slice(got, 12, 21), (Bytes{4, 3, 2, 1, 3, 0, 0xE4, 0xBD, 0xA0}));

    ISocketConnection::Instance("def")->Close();
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(recorder.What(), (What{"connected", "disconnected 1"}));
    EXPECT_TRUE(peer.WaitForClose());
}

// Covers a connection closed by the peer and one that cannot be made. Both are reported with -1,
// the second without a "connected" before it.
TEST_F(JniSocketThreadTest, LostConnectionsAreReported) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    peer.CloseClient();
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(recorder.What(), (What{"connected", "disconnected -1"}));

    // Nothing listens on port 0: the connection cannot be made.
    jvmtest::SocketRecorder other("other");
    ISocketConnection::Instance("other")->StartConnecting("127.0.0.1", 0);
    ASSERT_TRUE(other.WaitFor(1));
    EXPECT_EQ(other.What(), What{"disconnected -1"});
}

// The core may call Java from threads the JVM does not know: each is attached for its calls, finds the
// app's classes through the remembered class loader, and is detached when it ends.
TEST(JniAttachThreadTest, NativeThreadsAreAttachedForTheirCallsAndDetachedAtTheEnd) {
    jvmtest::TakeCalls(kActivity);
    std::vector<std::thread> threads;
    // Each thread writes to its own element and the vectors do not grow, so no lock is needed.
    // They hold int because neighbouring elements of a vector<bool> share storage and could not be
    // written in parallel.
    std::vector<int> called(4, 0);
    std::vector<int> aliveInside(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &called, &aliveInside] {
            for (int i = 0; i < 50; ++i) {
                called[t] += closeActivity(t);
                java::JavaCalls::getInstance().callWith(kEcho, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                        std::string("from a native thread"));
            }
            // Asked from inside the thread, while it is attached under this name; the same
            // question after the joins must be answered with false.
            aliveInside[t] = java::JavaCalls::getInstance()
                                 .callWith(kEcho, "threadAlive", "(Ljava/lang/String;)Z", std::string("tessaly-native"))
                                 .as<bool>();
        });
    }
    // Joining makes the results readable here and lets the threads end, which is when they are
    // detached.
    for (std::thread& t : threads) t.join();

    EXPECT_EQ(called, std::vector<int>(4, 50));
    EXPECT_EQ(aliveInside, std::vector<int>(4, 1));
    // 4 threads with 50 calls each. The list was emptied at the start, so a lost or doubled call
    // would change the total.
    EXPECT_EQ(jvmtest::TakeCalls(kActivity).size(), 200u);
    EXPECT_EQ(jvmtest::CallString(kActivity, "lastCallThread", "()Ljava/lang/String;"), "tessaly-native");
    JNIEnv* env = jvmtest::Env();
    jstring name = env->NewStringUTF("tessaly-native");
    EXPECT_FALSE(jvmtest::CallBoolean(kEcho, "threadAlive", "(Ljava/lang/String;)Z", name));
    env->DeleteLocalRef(name);
    EXPECT_EQ(jvmtest::JniWarnings(), What());
}

}  // namespace
