// The contest's rooms over loopback on the contest's socket: player counts, room entry, table seats, the
// winner notices after the first lobby request, the signed-in-elsewhere notice, over the sample rooms; and
// a table's game: its records, questions, verdicts, robots and end.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "ContestModule.h"
#include "DevserverTestKit.h"
#include "Server.h"
#include "util/CUtlBuffer.h"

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
        // The table starts at once; its game lasts four seconds (a robot scores at 2, another leaves at 2.5).
        server_->Find<ContestModule>()->Tables().SetTimes(0, 4);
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

// Frames of the table (0x145003) until one of the sub-command; the table states on the way are kept.
struct TableReader {
    explicit TableReader(TestClient& c) : client(c) {}
    bool Until(std::uint32_t sub, Frame& frame) {
        while (Next(client, frame)) {
            if (frame.opcode != 0x145003u) continue;
            if (frame.subCommand == sub) return true;
            if (frame.subCommand == 202u) states.push_back(Body(frame));
        }
        return false;
    }
    TestClient& client;
    std::vector<std::string> states;
};

// The seats of a table record, in order: user id and score.
std::vector<std::pair<std::string, int>> Seats(const std::string& body) {
    CUtlBuffer b;
    b.Put(body.data(), static_cast<int>(body.size()));
    for (int i = 0; i < 4; ++i) b.GetInt();
    const int n = b.GetInt();
    std::vector<std::pair<std::string, int>> seats;
    for (int i = 0; i < n && b.IsValid(); ++i) {
        std::string id;
        b.GetUTF(id, 128);
        b.GetInt();
        const int score = b.GetInt();
        b.GetInt();
        b.GetInt();
        seats.emplace_back(id, score);
    }
    return seats;
}

std::vector<std::string> SeatIds(const std::string& body) {
    std::vector<std::string> ids;
    for (const auto& seat : Seats(body)) ids.push_back(seat.first);
    return ids;
}

void SitAt(TestClient& client, int room) {
    ASSERT_FALSE(client.ReadToken().empty());
    ASSERT_TRUE(client.Send(0x305001, 1, Int(room)));
    ASSERT_TRUE(client.Send(0x305002, 100));
}

TEST_F(ContestModuleTest, ATableFromItsSeatToItsEnd) {
    TestClient client(server_->ContestPort());
    SitAt(client, 601);
    TableReader table(client);
    Frame frame;
    ASSERT_TRUE(table.Until(202, frame));
    EXPECT_EQ(SeatIds(Body(frame)), (std::vector<std::string>{"0", "01", "02", "10004"}));
    EXPECT_NE(Body(frame).find(TestClient::Utf("小熊猫") + Int(2)), std::string::npos) << "a robot's name and icon";
    ASSERT_TRUE(table.Until(210, frame));
    const std::string list = Body(frame);
    EXPECT_NE(list.find("\"Question\":\"12 × 3 = ?\""), std::string::npos);
    EXPECT_NE(list.find(server_->BaseUrl() + "pic/apples.png"), std::string::npos) << "the server's own address";
    EXPECT_NE(list.find("&nbsp"), std::string::npos) << "as the real server sends it";
    EXPECT_EQ(list.find("right"), std::string::npos) << "the right answers stay on the server";
    ASSERT_TRUE(table.Until(204, frame));

    const struct {
        const char* answer;
        int verdict;
    } answers[] = {{"34", 0}, {"1个", 1}, {"小狗", 0}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(client.Send(0x305003, 206));
        ASSERT_TRUE(table.Until(206, frame));
        EXPECT_EQ(Body(frame), Int(0) + Int(i));
        ASSERT_TRUE(client.Send(0x305003, 207, TestClient::Utf(answers[i].answer)));
        ASSERT_TRUE(table.Until(207, frame));
        EXPECT_EQ(Body(frame), Int(answers[i].verdict)) << answers[i].answer;
    }
    // The game's four seconds run out: the results, highest first, and the robot that left.
    ASSERT_TRUE(table.Until(208, frame));
    CUtlBuffer end;
    end.Put(Body(frame).data(), static_cast<int>(frame.body.size()));
    ASSERT_EQ(end.GetInt(), 3);
    int last = 1 << 30;
    for (int i = 0; i < 3; ++i) {
        std::string id;
        end.GetUTF(id, 128);
        end.GetInt();
        const int score = end.GetInt();
        EXPECT_LE(score, last) << id;
        last = score;
        for (int k = 0; k < 3; ++k) end.GetInt();
    }
    ASSERT_EQ(end.GetInt(), 1);
    std::string left;
    end.GetUTF(left, 128);
    EXPECT_EQ(left, "02");
    bool robotScored = false;
    for (const std::string& state : table.states) {
        const auto seats = Seats(state);
        robotScored |= seats.size() == 4 && seats[1] == std::make_pair(std::string("01"), 5);
    }
    EXPECT_TRUE(robotScored) << "the others score while the game runs";
    EXPECT_EQ(SeatIds(table.states.back()), (std::vector<std::string>{"0", "01", "10004"}));
    const std::vector<std::string> records = Records();
    for (const char* line : {"contest: table of connection 1 in room 601: 4 seats, 6 questions",
                             "contest: game of connection 1 started", "contest: question 1 to connection 1",
                             "contest: answer of connection 1 to question 1 wrong",
                             "contest: answer of connection 1 to question 2 right",
                             "contest: 02 left the table of connection 1"}) {
        EXPECT_NE(std::find(records.begin(), records.end(), line), records.end()) << line;
    }
}

TEST_F(ContestModuleTest, ATableWithoutQuestionsAndASeatFreedEarly) {
    {
        TestClient client(server_->ContestPort());
        SitAt(client, 602);
        TableReader table(client);
        Frame frame;
        ASSERT_TRUE(table.Until(204, frame)) << "no question list on the way";
        ASSERT_TRUE(client.Send(0x305003, 206));
        ASSERT_TRUE(table.Until(206, frame));
        EXPECT_EQ(Body(frame), Int(1));
    }
    TestClient client(server_->ContestPort());
    SitAt(client, 601);
    TableReader table(client);
    Frame frame;
    ASSERT_TRUE(table.Until(204, frame));
    ASSERT_TRUE(client.Send(0x305003, 203));
    // The seat is free: a question asked now gets no answer, and no table message comes before the count.
    ASSERT_TRUE(client.Send(0x305003, 206));
    ASSERT_TRUE(client.Send(0x305001, 7, Int(601)));
    while (Next(client, frame)) {
        EXPECT_NE(frame.opcode, 0x145003u) << frame.subCommand;
        if (frame.opcode == 0x145001u && frame.subCommand == 7u) break;
    }
    const std::vector<std::string> records = Records();
    EXPECT_NE(std::find(records.begin(), records.end(), "contest: no questions at the table of connection 1"),
              records.end());
    EXPECT_NE(std::find(records.begin(), records.end(), "contest: connection 2 left the table in room 601"),
              records.end());
}

}  // namespace
}  // namespace devserver
