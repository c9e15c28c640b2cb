#include "SessionModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevserverTestKit.h"
#include "Server.h"

namespace devserver {
namespace {

using testkit::ProbeModule;
using testkit::ProbeReply;
using testkit::TestClient;

bool IsKick(const Frame& frame) {
    return frame.opcode == SessionModule::kOpcode && frame.subCommand == SessionModule::kKick && frame.body.empty();
}

// True when the client's next frames are the kick and then the end of the stream.
bool KickedAndClosed(TestClient& client) {
    std::vector<Frame> frames;
    bool ended = client.ReadsToEnd(&frames);
    return ended && !frames.empty() && IsKick(frames.back());
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.AddModule(std::make_unique<ProbeModule>());
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        sessions_ = server_.Find<SessionModule>();
        ASSERT_NE(sessions_, nullptr);
    }

    // Opens a session: its token and its id, after one probe.
    void Open(TestClient& client, std::string& token, ProbeReply& reply) {
        ASSERT_TRUE(client.Connected());
        token = client.ReadToken();
        ASSERT_FALSE(token.empty());
        ASSERT_TRUE(testkit::Probe(client, reply));
    }

    Server server_;
    SessionModule* sessions_ = nullptr;
};

TEST_F(SessionTest, EveryConnectionGetsItsOwnToken) {
    TestClient a(server_.SocketPort());
    TestClient b(server_.SocketPort());
    const std::string ta = a.ReadToken();
    const std::string tb = b.ReadToken();
    EXPECT_EQ(ta.size(), 32u);
    EXPECT_LE(ta.size(), static_cast<std::size_t>(SessionModule::kMaxTokenLength));
    EXPECT_EQ(ta.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(ta, tb);
}

TEST_F(SessionTest, ATokenResumesItsSessionOnceAndIsReplaced) {
    std::string token;
    ProbeReply first;
    {
        TestClient a(server_.SocketPort());
        Open(a, token, first);
        EXPECT_EQ(first.probes, 1);
    }

    TestClient b(server_.SocketPort());
    const std::string provisional = b.ReadToken();
    ASSERT_TRUE(b.SendToken(token));
    const std::string renewed = b.ReadToken();
    EXPECT_EQ(renewed.size(), 32u);
    EXPECT_NE(renewed, token);
    EXPECT_NE(renewed, provisional);
    ProbeReply resumed;
    ASSERT_TRUE(testkit::Probe(b, resumed));
    EXPECT_EQ(resumed.session, first.session);
    EXPECT_NE(resumed.connection, first.connection);
    EXPECT_EQ(resumed.probes, 2) << "the session's state came along";

    // Neither the spent token nor the dropped provisional one resumes anything.
    for (const std::string& stale : {token, provisional}) {
        TestClient c(server_.SocketPort());
        ASSERT_FALSE(c.ReadToken().empty());
        ASSERT_TRUE(c.SendToken(stale));
        EXPECT_TRUE(KickedAndClosed(c));
    }

    // The renewed token still works after b drops.
    b.Close();
    TestClient d(server_.SocketPort());
    ASSERT_FALSE(d.ReadToken().empty());
    ASSERT_TRUE(d.SendToken(renewed));
    ASSERT_FALSE(d.ReadToken().empty());
    ASSERT_TRUE(testkit::Probe(d, resumed));
    EXPECT_EQ(resumed.session, first.session);
    EXPECT_EQ(resumed.probes, 3);
}

TEST_F(SessionTest, ResumeRequestsThatNameNoSessionAreKicked) {
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"unknown token", TestClient::Utf("0123456789abcdef0123456789abcdef")},
        {"empty token", TestClient::Utf("")},
        {"65-byte token", TestClient::Utf(std::string(65, 'a'))},
        {"length without its bytes", std::string("\x20\x00" "abc", 5)},
        {"no body", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClient client(server_.SocketPort());
        ASSERT_FALSE(client.ReadToken().empty());
        ASSERT_TRUE(client.Send(SessionModule::kOpcode, SessionModule::kToken, c.body));
        EXPECT_TRUE(KickedAndClosed(client));
    }
}

TEST_F(SessionTest, ResumingFromANewConnectionClosesTheOldOne) {
    TestClient a(server_.SocketPort());
    std::string token;
    ProbeReply first;
    Open(a, token, first);

    TestClient b(server_.SocketPort());
    ASSERT_FALSE(b.ReadToken().empty());
    ASSERT_TRUE(b.SendToken(token));
    std::vector<Frame> frames;
    EXPECT_TRUE(a.ReadsToEnd(&frames));
    for (const Frame& frame : frames) {
        EXPECT_FALSE(IsKick(frame)) << "the old connection is the same client's; it is not kicked";
    }
    ProbeReply resumed;
    ASSERT_TRUE(testkit::Probe(b, resumed));
    EXPECT_EQ(resumed.session, first.session);
    EXPECT_EQ(resumed.probes, 2);
}

TEST_F(SessionTest, KickEndsTheSessionOfAConnectedOrDroppedClient) {
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "dropped");
        auto a = std::make_unique<TestClient>(server_.SocketPort());
        std::string token;
        ProbeReply reply;
        Open(*a, token, reply);
        if (connected) {
            ASSERT_TRUE(sessions_->Kick(reply.session));
            EXPECT_TRUE(KickedAndClosed(*a));
        } else {
            a.reset();
            ASSERT_TRUE(sessions_->Kick(reply.session));
        }
        // The kick is handled before the resume below: both go through the socket thread in order.
        TestClient b(server_.SocketPort());
        ASSERT_FALSE(b.ReadToken().empty());
        ASSERT_TRUE(b.SendToken(token));
        EXPECT_TRUE(KickedAndClosed(b)) << "a kicked session does not resume";
    }
}

TEST_F(SessionTest, OtherSubCommandsAreIgnored) {
    TestClient client(server_.SocketPort());
    std::string token;
    ProbeReply reply;
    Open(client, token, reply);
    ASSERT_TRUE(client.Send(SessionModule::kOpcode, SessionModule::kKick));
    ASSERT_TRUE(client.Send(SessionModule::kOpcode, 9, TestClient::Utf(token)));
    ASSERT_TRUE(testkit::Probe(client, reply));
    EXPECT_EQ(reply.probes, 2);
}

TEST_F(SessionTest, OnlyTheNewestDroppedSessionsStayResumable) {
    auto hooks = std::make_unique<testkit::HookModule>();
    testkit::HookModule* seen = hooks.get();
    Server server;
    server.AddModule(std::make_unique<ProbeModule>());
    server.AddModule(std::move(hooks));
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    server.Find<SessionModule>()->SetDroppedSessionLimit(2);

    std::vector<std::string> tokens;
    std::vector<int> sessions;
    for (int i = 0; i < 3; ++i) {
        TestClient client(server.SocketPort());
        std::string token;
        ProbeReply reply;
        Open(client, token, reply);
        tokens.push_back(token);
        sessions.push_back(reply.session);
        client.Close();
        ASSERT_TRUE(seen->WaitFor(i + 1, i + 1));
    }
    // The first dropped session was forgotten when the third dropped; the other two resume.
    TestClient first(server.SocketPort());
    ASSERT_FALSE(first.ReadToken().empty());
    ASSERT_TRUE(first.SendToken(tokens[0]));
    EXPECT_TRUE(KickedAndClosed(first));
    for (int i = 1; i < 3; ++i) {
        TestClient again(server.SocketPort());
        ASSERT_FALSE(again.ReadToken().empty());
        ASSERT_TRUE(again.SendToken(tokens[i]));
        ASSERT_FALSE(again.ReadToken().empty());
        ProbeReply resumed;
        ASSERT_TRUE(testkit::Probe(again, resumed));
        EXPECT_EQ(resumed.session, sessions[i]);
        EXPECT_EQ(resumed.probes, 2);
    }
}

TEST_F(SessionTest, KickNeedsARunningServer) {
    server_.Stop();
    EXPECT_FALSE(sessions_->Kick(1));
}

}  // namespace
}  // namespace devserver
