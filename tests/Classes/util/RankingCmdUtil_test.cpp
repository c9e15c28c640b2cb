/*
 * Checks the four ranking requests byte for byte and the way replies turn into calls on a board.
 * Requests leave through Sender, which records opcode, subcommand and body; replies enter through
 * the util's packet handler and reach Board, which writes each call as a line of text. The two
 * delegates are set and removed separately, so a test can take away one and keep the other.
 * Replies carry no request id here: they go to whichever board is current.
 */
#include "util/RankingCmdUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "public/network/packet/PacketBase.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Calls = std::vector<std::string>;

class Sender : public RankingCmdUtil::IPacketDelegate {
public:
    // Copies the body up to the put position, so the record does not depend on the packet
    // afterwards.
    void SendPacket(PacketBase& packet) override {
        const CUtlBuffer& b = packet.GetBody();
        sent.push_back({packet.GetOpcode(), packet.GetSubCmd(), Bytes(b.Base(), b.Base() + b.TellPut())});
    }
    struct Sent {
        uint32_t opcode;
        uint32_t subCmd;
        Bytes body;
    };
    std::vector<Sent> sent;
};

class Board : public RankingCmdUtil::IDelegate {
public:
    // The count is in pairs and not in ints: four list values come with a count of 2.
    void onRankList(int type, CUtlVector<int>& list, int second, int count) override {
        std::string text = "list " + std::to_string(type) + " " + std::to_string(second) + " " + std::to_string(count) + ":";
        for (int v : list) text += " " + std::to_string(v);
        calls.push_back(text);
    }
    void onMyRankInfo(int type, int rank, int value) override {
        calls.push_back("mine " + std::to_string(type) + " " + std::to_string(rank) + " " + std::to_string(value));
    }
    // The user id is written before rank and value, though the reply carries it last: the ints 3,
    // 3, 4, 7, 8 become "other 3 8 4 7".
    void onOtherRankInfo(int type, int userId, int rank, int value) override {
        calls.push_back("other " + std::to_string(type) + " " + std::to_string(userId) + " " + std::to_string(rank) +
                        " " + std::to_string(value));
    }
    Calls calls;
};

// Encodes through the same buffer class the packets use, so the tables can state bodies as plain
// numbers.
Bytes Ints(std::initializer_list<int> values) {
    CUtlBuffer b;
    for (int v : values) b.PutInt(v);
    return Bytes(b.Base(), b.Base() + b.TellPut());
}

class RankingCmdUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        util->SetPacketDelegate(&sender);
        util->SetDelegate(&board);
    }
    // The util is shared by the tests, so it must let go of both objects before the fixture
    // destroys them.
    void TearDown() override {
        util->RemovePacketDelegate(&sender);
        util->RemoveDelegate(&board);
    }
    RankingCmdUtil* util = RankingCmdUtil::Instance();
    Sender sender;
    Board board;
};

TEST_F(RankingCmdUtilTest, RequestsAreEncodedByteForByte) {
    util->SendReqRankList(97, 0, 50);
    util->SendReqMyRankInfo(3);
    util->SendReqOtherRankInfo(3, 1234);
    util->SendReqTotalValue(8);
    ASSERT_EQ(sender.sent.size(), 4u);
    // The subcommand tells the requests apart, so a body holds nothing but the arguments.
    const std::vector<std::pair<uint32_t, Bytes>> expected = {
        {1, Ints({97, 0, 50})}, {2, Ints({3})}, {3, Ints({3, 1234})}, {4, Ints({8})}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sender.sent[i].opcode, 0x126600u);
        EXPECT_EQ(sender.sent[i].subCmd, expected[i].first);
        EXPECT_EQ(sender.sent[i].body, expected[i].second);
    }
}

TEST_F(RankingCmdUtilTest, BeforeAnyModuleSetsItselfNothingIsSentAndEachRequestFails) {
    // Shows that the request works with a delegate, so the failures below come from its removal
    // alone.
    EXPECT_TRUE(util->SendReqTotalValue(8));
    sender.sent.clear();
    util->RemovePacketDelegate(&sender);
    EXPECT_FALSE(util->SendReqRankList(97, 0, 50));
    EXPECT_FALSE(util->SendReqMyRankInfo(3));
    EXPECT_FALSE(util->SendReqOtherRankInfo(3, 1234));
    EXPECT_FALSE(util->SendReqTotalValue(8));
    EXPECT_TRUE(sender.sent.empty());
}

// One row of the reply table. The body starts with the kind, and an empty list of calls means the
// board must hear nothing.
struct ReplyCase {
    const char* name;
    Bytes body;
    Calls calls;
};

class RankingCmdUtilReply : public RankingCmdUtilTest, public ::testing::WithParamInterface<ReplyCase> {};

// No request is sent first: a reply is decoded whether or not it was asked for.
TEST_P(RankingCmdUtilReply, CallsTheBoardAsTheKindSays) {
    PacketBase packet(0x146600, 0);
    packet.GetBody().Put(GetParam().body.data(), static_cast<int>(GetParam().body.size()));
    util->GetPacketHandler()->OnPacketArrived(packet);
    EXPECT_EQ(board.calls, GetParam().calls);
}

// A rank list is kind, type, second, count and then pairs. In the one cut short, the count says 3
// but only 11, 500 and 12 follow, so one whole pair is kept and the count passed on is 1. A rank
// of -1 ends the reply: the value becomes 0 and, for another player, the user id -1.
INSTANTIATE_TEST_SUITE_P(
    Table, RankingCmdUtilReply,
    ::testing::Values(
        ReplyCase{"rank_list_pairs_in_wire_order", Ints({1, 97, 4, 2, 11, 500, 12, 400}),
                  {"list 97 4 2: 11 500 12 400"}},
        ReplyCase{"empty_rank_list", Ints({1, 97, 0, 0}), {"list 97 0 0:"}},
        ReplyCase{"rank_list_cut_short_keeps_whole_pairs", Ints({1, 97, 0, 3, 11, 500, 12}), {"list 97 0 1: 11 500"}},
        ReplyCase{"my_rank", Ints({2, 3, 5, 880}), {"mine 3 5 880"}},
        ReplyCase{"my_rank_not_ranked", Ints({2, 3, -1}), {"mine 3 -1 0"}},
        ReplyCase{"other_rank", Ints({3, 3, 4, 7, 8}), {"other 3 8 4 7"}},
        ReplyCase{"other_rank_not_ranked", Ints({3, 3, -1}), {"other 3 -1 -1 0"}},
        ReplyCase{"my_rank_missing_its_value_is_dropped", Ints({2, 3, 5}), {}},
        ReplyCase{"total_value_reaches_no_one", Ints({4, 77}), {}},
        ReplyCase{"unknown_kind", Ints({9, 1, 2, 3}), {}}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(RankingCmdUtilTest, OnlyTheCurrentBoardHearsReplies) {
    Board later;
    util->SetDelegate(&later);
    // Removal compares the pointer, so only the board that is current can unset itself.
    util->RemoveDelegate(&board);  // the older board closing does not unset the newer one
    PacketBase packet(0x146600, 0);
    const Bytes body = Ints({2, 3, 5, 880});
    packet.GetBody().Put(body.data(), static_cast<int>(body.size()));
    util->GetPacketHandler()->OnPacketArrived(packet);
    util->RemoveDelegate(&later);
    // The first delivery has read the body. Without going back to its start, the second would find
    // no data, and the silence would prove nothing about the removed board.
    packet.GetBody().SeekGet(CUtlBuffer::SEEK_HEAD, 0);
    util->GetPacketHandler()->OnPacketArrived(packet);
    EXPECT_TRUE(board.calls.empty());
    EXPECT_EQ(later.calls, (Calls{"mine 3 5 880"}));
    EXPECT_EQ(util->GetPacketHandler()->GetListener(0x146600), static_cast<IPacketListener*>(util));
}

}  // namespace
