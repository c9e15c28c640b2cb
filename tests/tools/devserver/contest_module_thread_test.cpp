// The contest's rooms over loopback on the contest's socket: player counts, room entry, table seats, the
// winner notices after the first lobby request, and the signed-in-elsewhere notice, over the sample rooms.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "ContestModule.h"
#include "DevserverTestKit.h"
#include "Server.h"

namespace devserver {
namespace {

using testkit::TestClient;

std::string Int(int v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<unsigned>(v) >> (8 * i));
    return out;
}

std::string Body(const Frame& frame) { return std::string(frame.body.begin(), frame.body.end()); }

// The next frame other than the session channel's.
bool Next(TestClient& client, Frame& frame) {
    while (client.Read(frame)) {
        if (frame.opcode != 0x5000B) return true;
    }
    return false;
}

class ContestModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<Server>();
        server_->Find<ContestModule>()->SetNoticeDelay(std::chrono::milliseconds(20));
        server_->SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(text);
        });
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
    }
    std::vector<std::string> Records() {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }

    // Declared before the server, which records until it stops.
    std::mutex mutex_;
    std::vector<std::string> records_;
    std::unique_ptr<Server> server_;
};

TEST_F(ContestModuleTest, CountsThenWinnerNoticesOnceAfterTheFirstRequest) {
    TestClient client(server_->ContestPort());
    ASSERT_FALSE(client.ReadToken().empty());
    ASSERT_TRUE(client.Send(0x305001, 7, Int(601)));
    ASSERT_TRUE(client.Send(0x305001, 7, Int(999)));
    Frame frame;
    ASSERT_TRUE(Next(client, frame));
    EXPECT_EQ(frame.opcode, 0x145001u);
    EXPECT_EQ(frame.subCommand, 7u);
    EXPECT_EQ(Body(frame), Int(601) + Int(23));
    ASSERT_TRUE(Next(client, frame));
    EXPECT_EQ(Body(frame), Int(999) + Int(0)) << "an unknown room has nobody in it";
    for (const std::string& id : {std::string("05"), std::string("10002")}) {
        ASSERT_TRUE(Next(client, frame));
        EXPECT_EQ(frame.subCommand, 6u);
        const std::string utf = TestClient::Utf(id);
        EXPECT_EQ(Body(frame), Int(1) + utf + Int(601) + Int(id == "05" ? 2 : 3) + Int(id == "05" ? 11 : 9));
    }
    // A later request gets its count and nothing more.
    ASSERT_TRUE(client.Send(0x305001, 7, Int(603)));
    ASSERT_TRUE(client.Send(0x305001, 7, Int(601)));
    ASSERT_TRUE(Next(client, frame));
    EXPECT_EQ(Body(frame), Int(603) + Int(50));
    ASSERT_TRUE(Next(client, frame));
    EXPECT_EQ(frame.subCommand, 7u);
}

TEST_F(ContestModuleTest, EnteringARoomThenATable) {
    struct Case {
        int room;
        std::string entryReply;
        int seated;  // -1: no table asked
    };
    const Case cases[] = {
        {601, Int(1) + Int(601), 1},
        {603, Int(1) + Int(603), 0},  // full
        {999, Int(0), -1},
    };
    for (const Case& c : cases) {
        TestClient client(server_->ContestPort());
        ASSERT_FALSE(client.ReadToken().empty());
        ASSERT_TRUE(client.Send(0x305001, 1, Int(c.room)));
        Frame frame;
        ASSERT_TRUE(Next(client, frame));
        EXPECT_EQ(frame.opcode, 0x145001u);
        EXPECT_EQ(frame.subCommand, 1u);
        EXPECT_EQ(Body(frame), c.entryReply) << c.room;
        if (c.seated < 0) continue;
        ASSERT_TRUE(client.Send(0x305002, 100));
        ASSERT_TRUE(Next(client, frame));
        EXPECT_EQ(frame.opcode, 0x145002u);
        EXPECT_EQ(frame.subCommand, 100u);
        EXPECT_EQ(Body(frame), Int(c.seated)) << c.room;
    }
    const std::vector<std::string> records = Records();
    EXPECT_NE(std::find(records.begin(), records.end(), "contest: room 603 is full for connection 2"), records.end());
}

TEST_F(ContestModuleTest, TheContestIsNotServedOnTheGameSocket) {
    TestClient game(server_->SocketPort());
    ASSERT_FALSE(game.ReadToken().empty());
    ASSERT_TRUE(game.Send(0x305001, 7, Int(601)));
    // The rank service answers on both: its reply comes, the contest's never did.
    ASSERT_TRUE(game.Send(0x126600, 2, Int(301)));
    Frame frame;
    ASSERT_TRUE(Next(game, frame));
    EXPECT_EQ(frame.opcode, 0x146600u);
}

TEST_F(ContestModuleTest, ElsewhereReachesContestConnectionsOnly) {
    TestClient game(server_->SocketPort());
    TestClient contest(server_->ContestPort());
    ASSERT_FALSE(game.ReadToken().empty());
    ASSERT_FALSE(contest.ReadToken().empty());
    ASSERT_TRUE(server_->Find<ContestModule>()->Elsewhere());
    Frame frame;
    ASSERT_TRUE(Next(contest, frame));
    EXPECT_EQ(frame.opcode, 0x145001u);
    EXPECT_EQ(frame.subCommand, 10000u);
    EXPECT_TRUE(frame.body.empty());
    ASSERT_TRUE(game.Send(0x126600, 2, Int(301)));
    ASSERT_TRUE(Next(game, frame));
    EXPECT_EQ(frame.opcode, 0x146600u) << "the game socket's client heard nothing else";
}

}  // namespace
}  // namespace devserver
