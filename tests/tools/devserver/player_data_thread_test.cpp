// The player-data service over loopback with raw clients: the accounts bound to the sessions, the look-up
// of player information, the replies of the data requests, and the chat relays (world voices to every bound
// client, the sender's too; private voices to the partner only).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevserverTestKit.h"
#include "PlayerDataModule.h"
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

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        data_ = server_.Find<PlayerDataModule>();
        ASSERT_NE(data_, nullptr);
    }
    // A client bound to the account, its token read.
    std::unique_ptr<TestClient> Connect(int userId) {
        data_->BindNextConnection(userId);
        auto client = std::make_unique<TestClient>(server_.SocketPort());
        EXPECT_FALSE(client->ReadToken().empty());
        return client;
    }
    Server server_;
    PlayerDataModule* data_ = nullptr;
};

TEST_F(PlayerDataTest, SampleAccounts) {
    const std::vector<Account>& accounts = data_->Store().Accounts();
    ASSERT_EQ(accounts.size(), 60u);
    int teachers = 0;
    for (const Account& a : accounts) {
        teachers += a.teacher ? 1 : 0;
        EXPECT_FALSE(a.name.empty());
        EXPECT_FALSE(a.school[4].empty()) << a.userId;
    }
    EXPECT_EQ(teachers, 1);
    const Account* pupil = data_->Store().Find(10001);
    ASSERT_NE(pupil, nullptr);
    bool never = false;
    bool expired = false;
    for (const auto& title : pupil->titles) {
        never |= title.second == 0;
        expired |= title.second > 0 && title.second < 1700000000;
    }
    EXPECT_TRUE(never && expired);
    EXPECT_FALSE(pupil->history.empty());
    EXPECT_EQ(data_->Store().Find(99), nullptr);
}

TEST_F(PlayerDataTest, LookUpsAndReplies) {
    auto client = Connect(10003);
    // Each kind for known ids, an unknown one and (kind 6) the teacher, who has no site id.
    const struct {
        int kind;
        std::string ids;
        std::string answer;  // after kind and request id
    } lookups[] = {
        {20, Int(2) + Int(10002) + Int(555),
         Int(2) + Int(10002) + TestClient::Utf("李小红") + Int(0) + Int(3) + Int(0) + Int(0)},
        {4, Int(3) + Int(10003) + Int(555) + Int(10001),
         Int(3) + Int(10003) + TestClient::Utf("张伟") + Int(0) + Int(10001) + TestClient::Utf("王小明")},
        {6, Int(4) + Int(10003) + Int(10006) + Int(555) + Int(10001),
         Int(2) + Int(10003) + TestClient::Utf("yg&10003") + Int(10001) + TestClient::Utf("yg10001")},
        {6, Int(1) + Int(10006), Int(0)},
        {0, Int(1) + Int(10002), Int(0)},  // not served: no items
    };
    int requestId = 7;
    Frame reply;
    for (const auto& l : lookups) {
        ASSERT_TRUE(client->Send(0x125300, 0, Int(l.kind) + Int(requestId) + l.ids));
        ASSERT_TRUE(client->Read(reply));
        EXPECT_EQ(reply.opcode, 0x145300u);
        EXPECT_EQ(Body(reply), Int(l.kind) + Int(requestId) + l.answer) << "kind " << l.kind;
        ++requestId;
    }

    // The titles of the bound account: its current one and both titles.
    ASSERT_TRUE(client->Send(0x125F00, 2));
    ASSERT_TRUE(client->Read(reply));
    EXPECT_EQ(reply.opcode, 0x145F00u);
    EXPECT_EQ(reply.subCommand, 2u);
    EXPECT_EQ(Body(reply), Int(2) + Int(2) + Int(1) + Int(0) + Int(2) + Int(1600000000));
    ASSERT_TRUE(client->Send(0x125E00, 1));
    ASSERT_TRUE(client->Read(reply));
    EXPECT_EQ(Body(reply), Int(3) + Int(1) + Int(1) + Int(2) + Int(0) + Int(3) + Int(5) + Int(30));
    // A completed task comes back as finished and joins the history the next list carries.
    ASSERT_TRUE(client->Send(0x125700, 2, Int(3)));
    ASSERT_TRUE(client->Read(reply));
    EXPECT_EQ(reply.subCommand, 7u);
    EXPECT_EQ(Body(reply).substr(0, 4), Int(3));
    ASSERT_TRUE(client->Send(0x125700, 0));
    ASSERT_TRUE(client->Read(reply));
    EXPECT_EQ(reply.subCommand, 0u);
    EXPECT_NE(Body(reply).find(Int(3) + Body(reply).substr(Body(reply).size() - 4)), std::string::npos);
}

TEST_F(PlayerDataTest, ChatRelays) {
    auto a = Connect(10001);
    auto b = Connect(10002);
    auto c = Connect(10004);
    const std::string audio("\x01\x00", 2);
    ASSERT_TRUE(a->Send(0x125C00, 2, TestClient::Utf("大家好") + Int(2) + audio));
    const std::string world = TestClient::Utf("大家好") + Int(2) + audio + Int(10001) + TestClient::Utf("王小明");
    for (TestClient* client : {a.get(), b.get(), c.get()}) {
        Frame frame;
        ASSERT_TRUE(client->Read(frame));
        EXPECT_EQ(frame.opcode, 0x145C00u);
        EXPECT_EQ(frame.subCommand, 2u);
        EXPECT_EQ(Body(frame), world);
    }
    // A private voice reaches the partner only: once the partner has it, the next frame the others see is
    // the scene voice sent after it.
    ASSERT_TRUE(b->Send(0x125C00, 4, TestClient::Utf("悄悄话") + Int(10004) + Int(1) + "z"));
    Frame frame;
    ASSERT_TRUE(c->Read(frame));
    EXPECT_EQ(frame.subCommand, 4u);
    EXPECT_EQ(Body(frame), Int(10002) + TestClient::Utf("李小红") + TestClient::Utf("悄悄话") + Int(1) + "z");
    ASSERT_TRUE(a->Send(0x125C00, 3, TestClient::Utf("") + Int(0)));
    for (TestClient* client : {a.get(), b.get(), c.get()}) {
        ASSERT_TRUE(client->Read(frame));
        EXPECT_EQ(frame.subCommand, 3u);
    }
    // A voice claiming more audio than it carries is dropped.
    ASSERT_TRUE(a->Send(0x125C00, 2, TestClient::Utf("x") + Int(100) + "ab"));
    ASSERT_TRUE(a->Send(0x125C00, 3, TestClient::Utf("y") + Int(0)));
    ASSERT_TRUE(b->Read(frame));
    EXPECT_EQ(frame.subCommand, 3u);
}

}  // namespace
}  // namespace devserver
