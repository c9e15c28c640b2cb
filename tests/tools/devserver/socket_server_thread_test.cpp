#include "SocketServer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DevserverTestKit.h"
#include "SpewCapture.h"
#include "../../platform/network/LoopbackHttpServer.h"
#include "Server.h"

namespace devserver {
namespace {

using testkit::ProbeModule;
using testkit::ProbeReply;
using testkit::HookModule;
using testkit::TestClient;

std::string ProbeFrame(const std::string& body, std::uint32_t sub = 0, bool compress = false) {
    std::string frame;
    EXPECT_TRUE(EncodeFrame(ProbeModule::kRequest, sub, reinterpret_cast<const unsigned char*>(body.data()),
                            body.size(), compress, frame));
    return frame;
}

std::string Pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = static_cast<char>('a' + i % 26);
    }
    return s;
}

class SocketServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.AddModule(std::make_unique<ProbeModule>());
        server_.AddModule(std::make_unique<HookModule>());
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
    }

    Server server_;
};

TEST_F(SocketServerTest, FramesTheSessionTokenWithTheTwelveByteHeader) {
    TestClient client(server_.SocketPort());
    ASSERT_TRUE(client.Connected());
    const std::string token = client.ReadToken();
    ASSERT_EQ(token.size(), 32u);
    const std::string& raw = client.Raw();
    ASSERT_GE(raw.size(), 12u + 2 + 32);
    const std::string header("\x00\x00\x22\x00\x0B\x00\x05\x00\x00\x00\x00\x00", 12);
    EXPECT_EQ(raw.substr(0, 12), header) << "plain tag, 34 body bytes, opcode 0x5000B, sub-command 0";
    EXPECT_EQ(raw.substr(12, 2), std::string("\x20\x00", 2));
    EXPECT_EQ(raw.substr(14, 32), token);
}

TEST_F(SocketServerTest, SplitAndJoinedPacketsAreEachHandledOnceInOrder) {
    TestClient client(server_.SocketPort());
    ASSERT_FALSE(client.ReadToken().empty());

    const std::string split = ProbeFrame("split across sends");
    for (std::size_t at = 0; at < split.size(); at += 5) {
        ASSERT_TRUE(client.SendRaw(split.substr(at, 5)));
    }
    ProbeReply reply;
    ASSERT_TRUE(testkit::ReadProbeReply(client, reply));
    EXPECT_EQ(reply.echo, "split across sends");
    EXPECT_EQ(reply.probes, 1);

    // Three packets in one send, the last one's header cut off and completed by the next send.
    const std::string third = ProbeFrame("third");
    ASSERT_TRUE(client.SendRaw(ProbeFrame("first") + ProbeFrame("") + third.substr(0, 7)));
    ASSERT_TRUE(client.SendRaw(third.substr(7)));
    const char* expected[] = {"first", "", "third"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(testkit::ReadProbeReply(client, reply));
        EXPECT_EQ(reply.echo, expected[i]);
        EXPECT_EQ(reply.probes, 2 + i);
    }
}

TEST_F(SocketServerTest, CompressedBodiesBothWays) {
    TestClient client(server_.SocketPort());
    ASSERT_FALSE(client.ReadToken().empty());
    const std::string body = Pattern(500);
    ProbeReply reply;

    ASSERT_TRUE(testkit::Probe(client, reply, body, 0, true));
    EXPECT_EQ(reply.echo, body) << "the handler reads the inflated body";
    EXPECT_EQ(client.LastTag(), kPlainTag);

    ASSERT_TRUE(testkit::Probe(client, reply, body, 1, false));
    EXPECT_EQ(reply.echo, body);
    EXPECT_EQ(client.LastTag(), kCompressedTag) << "a reply sent compressed";

    // Too long for the length field: framed compressed without being asked.
    const std::string big = Pattern(70000);
    ASSERT_TRUE(client.SendRaw(ProbeFrame(big, 0, true)));
    ASSERT_TRUE(testkit::ReadProbeReply(client, reply));
    EXPECT_EQ(reply.echo, big);
    EXPECT_EQ(client.LastTag(), kCompressedTag);
}

TEST_F(SocketServerTest, ABodyThatDoesNotInflateEndsOnlyThatConnection) {
    TestClient bad(server_.SocketPort());
    TestClient good(server_.SocketPort());
    ASSERT_FALSE(bad.ReadToken().empty());
    ASSERT_FALSE(good.ReadToken().empty());

    std::string frame = ProbeFrame(Pattern(300), 0, true);
    frame[kFrameHeaderSize + 2] ^= 0x5A;
    ASSERT_TRUE(bad.SendRaw(frame + ProbeFrame("never handled")));
    std::vector<Frame> frames;
    EXPECT_TRUE(bad.ReadsToEnd(&frames));
    EXPECT_TRUE(frames.empty());

    ProbeReply reply;
    ASSERT_TRUE(testkit::Probe(good, reply, "still here"));
    EXPECT_EQ(reply.echo, "still here");
}

TEST_F(SocketServerTest, UnknownOpcodesAreDropped) {
    TestClient client(server_.SocketPort());
    ASSERT_FALSE(client.ReadToken().empty());
    ASSERT_TRUE(client.Send(0x12ABCD, 0, "nobody"));
    ProbeReply reply;
    ASSERT_TRUE(testkit::Probe(client, reply, "after"));
    EXPECT_EQ(reply.echo, "after");
    EXPECT_EQ(reply.probes, 1);
}

TEST_F(SocketServerTest, ClientsOnSeveralThreadsKeepTheirOwnSessions) {
    constexpr int kClients = 4;
    constexpr int kProbes = 50;
    std::vector<std::future<std::pair<int, bool>>> results;
    for (int c = 0; c < kClients; ++c) {
        results.push_back(std::async(std::launch::async, [this, c] {
            TestClient client(server_.SocketPort());
            ProbeReply reply;
            bool ok = client.Connected();
            for (int i = 1; ok && i <= kProbes; ++i) {
                const std::string body = std::to_string(c) + ":" + std::to_string(i);
                ok = testkit::Probe(client, reply, body) && reply.echo == body && reply.probes == i;
            }
            return std::make_pair(reply.session, ok);
        }));
    }
    std::set<int> sessions;
    for (auto& result : results) {
        auto [session, ok] = result.get();
        EXPECT_TRUE(ok);
        sessions.insert(session);
    }
    EXPECT_EQ(sessions.size(), static_cast<std::size_t>(kClients));
}

TEST_F(SocketServerTest, PostedTasksRunOnTheSocketThread) {
    TestClient client(server_.SocketPort());
    ProbeReply reply;
    ASSERT_TRUE(testkit::Probe(client, reply));
    const int id = reply.connection;
    ASSERT_TRUE(server_.Sockets().Post([id](SocketServer& sockets) {
        Packet notice(0x145A92, 7);
        notice.Body().PutInt(42);
        if (Connection* connection = sockets.FindConnection(id)) {
            connection->Send(notice);
        }
    }));
    Frame frame;
    ASSERT_TRUE(client.Read(frame));
    EXPECT_EQ(frame.opcode, 0x145A92u);
    EXPECT_EQ(frame.subCommand, 7u);
    EXPECT_EQ(frame.body, (std::vector<unsigned char>{42, 0, 0, 0}));

    server_.Stop();
    EXPECT_FALSE(server_.Sockets().Post([](SocketServer&) {})) << "nothing runs once stopped";
}

TEST_F(SocketServerTest, ConnectAndDisconnectHooksRunOncePerConnection) {
    auto* hooks = server_.Find<HookModule>();
    ASSERT_NE(hooks, nullptr);
    {
        TestClient a(server_.SocketPort());
        TestClient b(server_.SocketPort());
        ASSERT_FALSE(a.ReadToken().empty());
        ASSERT_FALSE(b.ReadToken().empty());
        EXPECT_TRUE(hooks->WaitFor(2, 0));
    }
    EXPECT_TRUE(hooks->WaitFor(2, 2));
}

TEST_F(SocketServerTest, StoppingEndsOpenConnections) {
    TestClient a(server_.SocketPort());
    TestClient b(server_.SocketPort());
    ASSERT_FALSE(a.ReadToken().empty());
    ASSERT_FALSE(b.ReadToken().empty());
    ASSERT_TRUE(b.SendRaw(ProbeFrame("half").substr(0, 6)));
    server_.Stop();
    EXPECT_TRUE(a.ReadsToEnd());
    EXPECT_TRUE(b.ReadsToEnd());
    TestClient late(server_.SocketPort());
    EXPECT_FALSE(late.Connected());
}

// Runs a task on the socket thread and waits for it; false when it did not run in time.
bool RoundTrip(SocketServer& sockets) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    return sockets.Post([done](SocketServer&) { done->set_value(); }) &&
           ran.wait_for(std::chrono::seconds(testkit::kReceiveTimeoutSeconds)) == std::future_status::ready;
}

TEST_F(SocketServerTest, ABurstOfClientsWaitsInTheQueueAndEachGetsItsToken) {
    constexpr int kClients = 200;
    // The socket thread is held, so every client of the burst must find room in the listener's queue.
    auto gate = std::make_shared<testsupport::Gate>();
    ASSERT_TRUE(server_.Sockets().Post([gate](SocketServer&) { gate->Wait(); }));
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<TestClient>(server_.SocketPort()));
        ASSERT_TRUE(clients.back()->Connected()) << i;
    }
    EXPECT_TRUE(testkit::WaitForAcceptQueue(server_.SocketPort(), kClients));
    gate->Open();
    for (int i = 0; i < kClients; ++i) {
        EXPECT_EQ(clients[i]->ReadToken().size(), 32u) << i;
    }
}

// Holds every free descriptor of the process (under a lowered limit) while it lives.
class DescriptorHog {
public:
    DescriptorHog() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 1024);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0) break;
            fds_.push_back(fd);
        }
    }
    ~DescriptorHog() {
        Release();
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    void Release() {
        for (int fd : fds_) ::close(fd);
        fds_.clear();
    }

private:
    rlimit saved_{};
    std::vector<int> fds_;
};

}  // namespace
}  // namespace devserver

// Defined only when UndefinedBehaviorSanitizer checks dynamic types.
extern "C" void __ubsan_handle_dynamic_type_cache_miss(void*, void*, void*) __attribute__((weak));

namespace devserver {
namespace {

// UndefinedBehaviorSanitizer probes a vtable's memory through a pipe whenever its small type cache misses,
// and which entries the other threads evict depends on timing: with no descriptor left it then reports a
// false "invalid vptr". The ThreadSanitizer build runs this test for real.
bool TypeChecksNeedDescriptors() {
    return __ubsan_handle_dynamic_type_cache_miss != nullptr;
}

TEST_F(SocketServerTest, AcceptingWithoutDescriptorsBacksOffWithOneLineAndRecovers) {
    if (TypeChecksNeedDescriptors()) {
        GTEST_SKIP() << "the sanitizer's type checks need descriptors that this test takes away";
    }
    testsupport::SpewCapture spew;
    auto failures = [&] {
        int n = 0;
        for (const std::string& text : spew.Texts(SPEW_WARNING)) {
            n += text.find("accept failed") != std::string::npos;
        }
        return n;
    };
    // The sanitizers' checks of a type need descriptors the first time they meet it: the paths used below
    // run once before descriptors run out.
    ASSERT_TRUE(RoundTrip(server_.Sockets()));
    {
        TestClient warm(server_.SocketPort());
        ASSERT_FALSE(warm.ReadToken().empty());
    }
    // The client's socket is made first: connecting needs no further descriptor, accepting one does.
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    {
        DescriptorHog hog;
        sockaddr_in addr = LoopbackAddress(server_.SocketPort());
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // Every pass of the socket thread meets the waiting client; a spinning thread would log in each.
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(RoundTrip(server_.Sockets()));
        }
        EXPECT_EQ(failures(), 1);
        hog.Release();
        // Once descriptors are free again, the waiting client is accepted and served.
        timeval timeout{testkit::kReceiveTimeoutSeconds, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        unsigned char header[12];
        EXPECT_EQ(::recv(client, header, sizeof header, MSG_WAITALL), 12);
        EXPECT_EQ(header[4], 0x0B) << "the session token comes first";
    }
    ::close(client);
    // The socket thread logs until it stops: stopped before the capture goes.
    server_.Stop();
    EXPECT_EQ(failures(), 1);
}

TEST(SocketServerStopTest, EndsConnectionsThatWereNeverAccepted) {
    SocketServer sockets;
    std::string error;
    ASSERT_TRUE(sockets.Bind(0, error)) << error;
    // Bound but not started: nothing accepts, so both clients wait in the listener's queue.
    TestClient a(sockets.Port());
    TestClient b(sockets.Port());
    ASSERT_TRUE(a.Connected());
    ASSERT_TRUE(b.Connected());
    ASSERT_TRUE(testkit::WaitForAcceptQueue(sockets.Port(), 2));
    sockets.Stop();
    EXPECT_TRUE(a.ReadsToEnd()) << "an orderly end, not a reset";
    EXPECT_TRUE(b.ReadsToEnd());
    EXPECT_EQ(testkit::AcceptQueueLength(sockets.Port()), -1) << "the listener is closed";
}

}  // namespace
}  // namespace devserver
