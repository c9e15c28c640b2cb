/*
 * Starts a real server for each test and talks to it over loopback HTTP. One test compares the
 * delivered videos and a picture with the sample files they come from; the other fetches a token,
 * signs requests with it and checks which ones are refused. The second test depends on order: the
 * token is read first, and expiring the tokens comes last because it spoils the headers used
 * before.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <string>

#include "Server.h"
#include "VideoAssetsModule.h"
#include "VideoModule.h"

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class VideoModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a server.
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
    }
    devserver::Server server;
    httplib::Client Client() const { return httplib::Client("127.0.0.1", server.HttpPort()); }
};

TEST_F(VideoModulesTest, EachVideoIsSentAsItsCatalogEntrySays) {
    const std::string clipA = ReadFile(server.DataPath("fable/video/clip-a.mp4"));
    const std::string clipB = ReadFile(server.DataPath("fable/video/clip-b.mp4"));
    const std::string clipC = ReadFile(server.DataPath("fable/video/clip-c.mp4"));
    ASSERT_GT(clipB.size(), 1024u);
    ASSERT_LT(clipC.size(), 60u * 1024u);
    struct Case {
        std::string path;
        std::string body;
        bool withLength;
    } cases[] = {
        {"/videohtml5/video/chengyu/101.mp4", clipA, true},
        {"/videohtml5/video/chengyu/108.mp4", clipB, false},             // chunked
        {"/videohtml5/video/chengyu/109.mp4", clipC.substr(0, 500), true},  // short
        {"/videohtml5/video/chengyu/110.mp4", clipC, true},              // slow
        {"/videohtml5/jpg/chengyu/101.jpg", ReadFile(server.DataPath("fable/jpg/cover-a.jpg")), true},
    };
    // One client serves all the cases, so they run in turn.
    httplib::Client client = Client();
    for (const Case& c : cases) {
        auto reply = client.Get(c.path.c_str());
        // Stops the test here, because an empty result must not be dereferenced below.
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, 200) << c.path;
        EXPECT_EQ(reply->body, c.body) << c.path;
        // A chunked reply carries no Content-Length, so the header's absence shows how the body
        // was sent.
        EXPECT_EQ(reply->has_header("Content-Length"), c.withLength) << c.path;
    }
    EXPECT_EQ(client.Get("/videohtml5/video/chengyu/999.mp4")->status, 404);
}

TEST_F(VideoModulesTest, SignedRequestsNeedEveryHeaderAndTheRightSignature) {
    httplib::Client client = Client();
    auto token = client.Get("/api/Service/GetToken?staffId=10001&gradid=6");
    ASSERT_TRUE(token);
    const std::string marker = "\"SignToken\":\"";
    const size_t at = token->body.find(marker) + marker.size();
    // The token is the 32 characters after the marker.
    const std::string signToken = token->body.substr(at, 32);
    EXPECT_EQ(client.Get("/api/Service/GetToken?staffId=10001&gradid=6")->body, token->body)
        << "one token per staff id";

    // The signed text is timestamp, nonce, staff id, token and suffix joined without separators:
    // "1700000000000" and "5" give the literal below, then for example "10001", the token and
    // "type1".
    auto headersFor = [&](const std::string& suffix, const std::string& staff) {
        return httplib::Headers{{"staffid", staff},
                                {"gradid", "6"},
                                {"timestamp", "1700000000000"},
                                {"nonce", "5"},
                                {"signature", devserver::VideoModule::Sign("17000000000005" + staff + signToken + suffix)}};
    };
    auto list = client.Get("/api/Praise/Get?type=1", headersFor("type1", "10001"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);
    EXPECT_EQ(list->body, "[{\"videoid\":101}]");
    // Signed for type1 but asking for type 2: the signature covers the query value.
    EXPECT_EQ(client.Get("/api/Praise/Get?type=2", headersFor("type1", "10001"))->status, 403);
    EXPECT_EQ(client.Get("/api/Praise/Get?type=1", headersFor("type1", "10002"))->status, 403) << "no token";
    httplib::Headers missing = headersFor("type1", "10001");
    // The signature still fits, so the refusal comes from the absent header alone.
    missing.erase("nonce");
    EXPECT_EQ(client.Get("/api/Praise/Get?type=1", missing)->status, 403);
    // For a post the suffix is the body itself.
    auto like = client.Post("/api/Praise/AddLog", headersFor("=104", "10001"), "=104", "application/x-www-form-urlencoded");
    EXPECT_EQ(like->status, 500) << "the video whose like fails";
    // Correctly signed, so the answer is 400 for the malformed number and not 403.
    auto bad = client.Post("/api/Praise/AddLog", headersFor("=1x", "10001"), "=1x", "application/x-www-form-urlencoded");
    EXPECT_EQ(bad->status, 400);

    server.Find<devserver::VideoModule>()->ExpireTokens();
    // The same headers were accepted at the start of the test.
    EXPECT_EQ(client.Get("/api/Praise/Get?type=1", headersFor("type1", "10001"))->status, 403);
}

}  // namespace
