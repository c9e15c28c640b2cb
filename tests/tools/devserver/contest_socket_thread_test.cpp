#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DevserverTestKit.h"
#include "Server.h"
#include "SocketServer.h"

namespace devserver {
namespace {

using testkit::TestClient;

constexpr std::uint32_t kGameOnly = 0x12FF10;
constexpr std::uint32_t kContestOnly = 0x12FF11;
constexpr std::uint32_t kBoth = 0x12FF12;
constexpr std::uint32_t kTimers = 0x12FF13;
constexpr std::uint32_t kEcho = 0x14FF10;

// Answers each opcode with kEcho {the opcode asked, the listener the connection came through}; kTimers sets
// timers of the delays its body lists (int32 count, then per timer int32 milliseconds and int32 mark) that
// each send kEcho {kTimers, mark}. Records every timer that ran.
class ListenerModule : public Module {
public:
    std::string Name() const override { return "listeners"; }
    bool Install(Registry& registry, std::string&) override {
        auto echo = [](std::uint32_t opcode) {
            return [opcode](Connection& c, Packet&) {
                Packet reply(kEcho, 0);
                reply.Body().PutInt(static_cast<int>(opcode));
                reply.Body().PutInt(static_cast<int>(c.Socket()));
                c.Send(reply);
            };
        };
        registry.OnPacket(kGameOnly, echo(kGameOnly));
        registry.OnPacket(kContestOnly, echo(kContestOnly), kContestSocket);
        registry.OnPacket(kBoth, echo(kBoth), kBothSockets);
        Server* server = &registry.GetServer();
        registry.OnPacket(kTimers, [this, server](Connection& c, Packet& packet) {
            SocketServer& sockets = server->Sockets();
            const int n = packet.Body().GetInt();
            for (int i = 0; i < n; ++i) {
                const int ms = packet.Body().GetInt();
                const int mark = packet.Body().GetInt();
                sockets.After(c, std::chrono::milliseconds(ms), [this, mark](Connection& on) {
                    Ran(mark);
                    Packet reply(kEcho, 0);
                    reply.Body().PutInt(static_cast<int>(kTimers));
                    reply.Body().PutInt(mark);
                    on.Send(reply);
                });
            }
        }, kBothSockets);
        registry.OnConnect([this](Connection& c) { Connected(c.Socket()); }, kContestSocket);
        return true;
    }

    std::vector<int> RanMarks() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ran_;
    }
    bool WaitForMark(int mark) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(testkit::kReceiveTimeoutSeconds), [&] {
            return std::find(ran_.begin(), ran_.end(), mark) != ran_.end();
        });
    }
    std::vector<int> ContestConnects() {
        std::lock_guard<std::mutex> lock(mutex_);
        return connects_;
    }

private:
    void Ran(int mark) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ran_.push_back(mark);
        }
        changed_.notify_all();
    }
    void Connected(int socket) {
        std::lock_guard<std::mutex> lock(mutex_);
        connects_.push_back(socket);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> ran_;
    std::vector<int> connects_;
};

std::string Ints(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF));
    }
    return out;
}

// The next kEcho reply as its two ints; false when none came.
bool ReadEcho(TestClient& client, int& first, int& second) {
    Frame frame;
    while (client.Read(frame)) {
        if (frame.opcode == kEcho && frame.body.size() == 8) {
            first = testkit::LeInt(frame.body, 0);
            second = testkit::LeInt(frame.body, 4);
            return true;
        }
    }
    return false;
}

class ContestSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.AddModule(std::make_unique<ListenerModule>());
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        listeners_ = server_.Find<ListenerModule>();
    }

    Server server_;
    ListenerModule* listeners_ = nullptr;
};

TEST_F(ContestSocketTest, EachListenerServesItsOwnOpcodesAndBothGetSessions) {
    ASSERT_NE(server_.ContestPort(), 0);
    ASSERT_NE(server_.ContestPort(), server_.SocketPort());
    TestClient game(server_.SocketPort());
    TestClient contest(server_.ContestPort());
    const std::string gameToken = game.ReadToken();
    const std::string contestToken = contest.ReadToken();
    EXPECT_FALSE(gameToken.empty());
    EXPECT_FALSE(contestToken.empty()) << "the session channel serves the contest's socket too";
    EXPECT_NE(gameToken, contestToken);

    struct Case {
        TestClient* client;
        std::uint32_t opcode;
        bool answered;
        int socket;
    };
    const Case cases[] = {
        {&game, kGameOnly, true, kGameSocket},      {&game, kContestOnly, false, 0},
        {&game, kBoth, true, kGameSocket},          {&contest, kGameOnly, false, 0},
        {&contest, kContestOnly, true, kContestSocket}, {&contest, kBoth, true, kContestSocket},
    };
    for (const Case& c : cases) {
        // An unanswered opcode is followed by kBoth, which always answers: the next echo tells which came.
        ASSERT_TRUE(c.client->Send(c.opcode, 0));
        ASSERT_TRUE(c.client->Send(kBoth, 0));
        int opcode = 0, socket = 0;
        ASSERT_TRUE(ReadEcho(*c.client, opcode, socket));
        if (c.answered) {
            EXPECT_EQ(opcode, static_cast<int>(c.opcode));
            EXPECT_EQ(socket, c.socket);
            ASSERT_TRUE(ReadEcho(*c.client, opcode, socket));
        }
        EXPECT_EQ(opcode, static_cast<int>(kBoth)) << std::hex << c.opcode;
    }
    EXPECT_EQ(listeners_->ContestConnects(), std::vector<int>{kContestSocket}) << "hooks of one listener only";
}

TEST_F(ContestSocketTest, AnOpcodeTakenOnEitherListenerIsRefusedForBoth) {
    SocketServer sockets;
    EXPECT_TRUE(sockets.OnPacket(1, [](Connection&, Packet&) {}, kContestSocket));
    EXPECT_FALSE(sockets.OnPacket(1, [](Connection&, Packet&) {}, kBothSockets));
    EXPECT_TRUE(sockets.OnPacket(1, [](Connection&, Packet&) {}, kGameSocket));
    EXPECT_FALSE(sockets.OnPacket(1, [](Connection&, Packet&) {}, kGameSocket));
}

TEST_F(ContestSocketTest, TimersRunInDueOrderAndTiesInTheOrderSet) {
    TestClient client(server_.ContestPort());
    ASSERT_FALSE(client.ReadToken().empty());
    ASSERT_TRUE(client.Send(kTimers, 0, Ints({4, 60, 3, 20, 1, 20, 2, 0, 0})));
    std::vector<int> marks;
    for (int i = 0; i < 4; ++i) {
        int opcode = 0, mark = 0;
        ASSERT_TRUE(ReadEcho(client, opcode, mark));
        EXPECT_EQ(opcode, static_cast<int>(kTimers));
        marks.push_back(mark);
    }
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ContestSocketTest, TimersOfAClosedConnectionAreDropped) {
    {
        TestClient gone(server_.ContestPort());
        ASSERT_FALSE(gone.ReadToken().empty());
        ASSERT_TRUE(gone.Send(kTimers, 0, Ints({1, 150, 7})));
        // The request is handled before the close: a reply to a later request on the same stream proves it.
        ASSERT_TRUE(gone.Send(kBoth, 0));
        int opcode = 0, socket = 0;
        ASSERT_TRUE(ReadEcho(gone, opcode, socket));
    }
    TestClient later(server_.SocketPort());
    ASSERT_FALSE(later.ReadToken().empty());
    ASSERT_TRUE(later.Send(kTimers, 0, Ints({1, 400, 8})));
    ASSERT_TRUE(listeners_->WaitForMark(8));
    EXPECT_EQ(listeners_->RanMarks(), std::vector<int>{8}) << "the closed connection's timer never ran";
}

}  // namespace
}  // namespace devserver
