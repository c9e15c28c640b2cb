// The world and dungeon services over loopback with a raw client: the count, both pages, entering worlds
// (the record, a full world, an unknown one, a scene given as value) and the dungeon handshake, each leaving
// the session in the scene the stage service then names.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "DevserverTestKit.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "WorldModule.h"

namespace devserver {
namespace {

using testkit::Ints;
using testkit::TestClient;

class WorldModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        server_.Find<PlayerDataModule>()->BindNextConnection(10001);
        client_ = std::make_unique<TestClient>(server_.SocketPort());
        ASSERT_FALSE(client_->ReadToken().empty());
    }
    Frame Ask(std::uint32_t opcode, std::uint32_t sub, const std::string& body = "") {
        EXPECT_TRUE(client_->Send(opcode, sub, body));
        Frame frame;
        EXPECT_TRUE(client_->Read(frame));
        return frame;
    }
    std::uint32_t Scene() { return Ask(0x125A01, 0).subCommand; }
    static std::string Body(const Frame& f) { return std::string(f.body.begin(), f.body.end()); }

    Server server_;
    std::unique_ptr<TestClient> client_;
};

TEST_F(WorldModuleTest, TheCountAndBothPages) {
    Frame count = Ask(0x121007, 0);
    EXPECT_EQ(count.opcode, 0x141007u);
    EXPECT_EQ(count.subCommand, 12u << 16);
    struct Case {
        std::uint32_t sub;
        short first, n;
        int firstId;
    } cases[] = {{10, 0, 10, 1}, {(10u << 16) | 12, 10, 2, 11}, {(10u << 16) | 99, 10, 2, 11}, {50u << 16, 12, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        Frame page = Ask(0x121005, c.sub);
        ASSERT_EQ(page.opcode, 0x141005u);
        ASSERT_EQ(page.body.size(), 4u + 8u * static_cast<unsigned>(c.n));
        short head[2];
        std::memcpy(head, page.body.data(), sizeof head);
        EXPECT_EQ(head[0], c.first);
        EXPECT_EQ(head[1], c.n);
        if (c.n > 0) {
            int id = 0;
            std::memcpy(&id, page.body.data() + 4, 4);
            EXPECT_EQ(id, c.firstId);
        }
    }
}

TEST_F(WorldModuleTest, EnteringAWorldLeavesTheSessionInItsScene) {
    const struct {
        int world, value;
        int result;
        std::uint32_t scene;
    } cases[] = {
        {11, 1, -1, 100006},     // full
        {99, 1, -2, 100006},     // unknown
        {3, 100014, 0, 100014},  // a stage's change of scene
        {1, 1, 0, 100006},       // from the list: the hub
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        Frame reply = Ask(0x121006, static_cast<std::uint32_t>(c.world), Ints({c.value}));
        ASSERT_EQ(reply.opcode, 0x141006u);
        EXPECT_EQ(static_cast<int>(reply.subCommand), c.result);
        if (c.result == 0) {
            ASSERT_GE(reply.body.size(), 4u);
            EXPECT_EQ(Body(reply).substr(0, 4), Ints({10001}));  // the record of the session's account
        } else {
            EXPECT_TRUE(reply.body.empty());
        }
        EXPECT_EQ(Scene(), c.scene);
    }
    server_.Find<WorldModule>()->SetFull(1, true);
    EXPECT_EQ(static_cast<int>(Ask(0x121006, 1, Ints({1})).subCommand), -1);
}

TEST_F(WorldModuleTest, TheDungeonHandshakeMovesTheSession) {
    Frame refused = Ask(0x126501, 9, Ints({100006}));
    EXPECT_EQ(refused.opcode, 0x146501u);
    EXPECT_EQ(refused.subCommand, 1u);
    client_->Send(0x126502, 0);  // nothing to be ready for
    EXPECT_EQ(Scene(), 100006u);

    Frame accepted = Ask(0x126501, 12, Ints({100009}));
    EXPECT_EQ(accepted.subCommand, 0u);
    EXPECT_EQ(Body(accepted).substr(0, 12), Ints({12, 0, 10001}));
    Frame go = Ask(0x126502, 0);
    EXPECT_EQ(go.opcode, 0x146502u);
    EXPECT_EQ(Scene(), 100009u);
}

}  // namespace
}  // namespace devserver
