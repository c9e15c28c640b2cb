// The ranks service over loopback with raw clients: stretches of the sample lists and the bound account's
// own rank.
#include <gtest/gtest.h>

#include <string>

#include "DevserverTestKit.h"
#include "PlayerDataModule.h"
#include "RanksModule.h"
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

class RanksTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        ranks_ = server_.Find<RanksModule>();
        ASSERT_NE(ranks_, nullptr);
    }
    std::unique_ptr<TestClient> Connect(int userId) {
        server_.Find<PlayerDataModule>()->BindNextConnection(userId);
        auto client = std::make_unique<TestClient>(server_.SocketPort());
        EXPECT_FALSE(client->ReadToken().empty());
        return client;
    }
    std::string Pairs(int type, int from, int to) const {
        std::string out;
        for (int i = from; i < to; ++i) {
            out += Int(ranks_->Lists().at(type)[i].first) + Int(ranks_->Lists().at(type)[i].second);
        }
        return out;
    }
    Server server_;
    RanksModule* ranks_ = nullptr;
};

TEST_F(RanksTest, SampleListsOverTheSixtyPlayers) {
    const PlayerDataModule* data = server_.Find<PlayerDataModule>();
    for (int type : {96, 297, 298}) {
        const RanksModule::List& list = ranks_->Lists().at(type);
        ASSERT_EQ(list.size(), 60u) << type;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_NE(data->Store().Find(list[i].first), nullptr) << type << " " << i;
            if (i > 0) {
                EXPECT_GE(list[i - 1].second, list[i].second) << "best first";
            }
        }
    }
    EXPECT_EQ(ranks_->Lists().at(96)[4].first, 10001);
}

// The world's boards: the launch account twelfth on one, missing from the other; the two-tab window's lists.
TEST_F(RanksTest, TheWorldsListsAndTheLaunchAccountsPlaces) {
    const PlayerDataModule* data = server_.Find<PlayerDataModule>();
    const struct {
        int type;
        size_t size;
        int ownRank;  // of 10003
    } cases[] = {{97, 55, 12}, {98, 52, -1}, {1, 53, 0}, {3, 51, 0}};
    auto client = Connect(10003);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const RanksModule::List& list = ranks_->Lists().at(c.type);
        ASSERT_EQ(list.size(), c.size);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_NE(data->Store().Find(list[i].first), nullptr) << i;
            if (i > 0) {
                EXPECT_GT(list[i - 1].second, list[i].second) << "best first, no ties";
            }
        }
        if (c.ownRank == 0) {
            continue;
        }
        ASSERT_TRUE(client->Send(0x126600, 2, Int(c.type)));
        Frame reply;
        ASSERT_TRUE(client->Read(reply));
        const std::string expected = c.ownRank < 0 ? Int(-1) : Int(c.ownRank) + Int(list[c.ownRank - 1].second);
        EXPECT_EQ(Body(reply), Int(2) + Int(c.type) + expected);
    }
}

TEST_F(RanksTest, ListStretches) {
    auto client = Connect(10001);
    const struct {
        int type, start, count;
        int from, to;
    } cases[] = {
        {96, 0, 50, 0, 50}, {297, 55, 50, 55, 60}, {298, 70, 5, 60, 60}, {96, -3, 2, 0, 2}, {96, 0, -1, 0, 0},
        {555, 0, 50, 0, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(client->Send(0x126600, 1, Int(c.type) + Int(c.start) + Int(c.count)));
        Frame reply;
        ASSERT_TRUE(client->Read(reply));
        EXPECT_EQ(reply.opcode, 0x146600u);
        const std::string pairs = c.type == 555 ? "" : Pairs(c.type, c.from, c.to);
        EXPECT_EQ(Body(reply), Int(1) + Int(c.type) + Int(c.from) + Int(c.to - c.from) + pairs)
            << c.type << " " << c.start << " " << c.count;
    }
}

TEST_F(RanksTest, TheOwnRankIsTheBoundAccountsFromOne) {
    auto ranked = Connect(10001);
    ASSERT_TRUE(ranked->Send(0x126600, 2, Int(96)));
    Frame reply;
    ASSERT_TRUE(ranked->Read(reply));
    EXPECT_EQ(Body(reply), Int(2) + Int(96) + Int(5) + Int(ranks_->Lists().at(96)[4].second));
    ASSERT_TRUE(ranked->Send(0x126600, 2, Int(555)));
    ASSERT_TRUE(ranked->Read(reply));
    EXPECT_EQ(Body(reply), Int(2) + Int(555) + Int(-1));
    auto stranger = Connect(424242);
    ASSERT_TRUE(stranger->Send(0x126600, 2, Int(96)));
    ASSERT_TRUE(stranger->Read(reply));
    EXPECT_EQ(Body(reply), Int(2) + Int(96) + Int(-1));
}

}  // namespace
}  // namespace devserver
