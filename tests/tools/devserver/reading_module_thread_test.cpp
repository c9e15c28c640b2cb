#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <string>

#include "Server.h"

namespace devserver {
namespace {

TEST(ReadingServiceTest, AnswersOverHttpWithDecodedValues) {
    Server server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    httplib::Client client(kLoopbackHost, server.HttpPort());
    struct Case {
        const char* path;
        int code;
    } cases[] = {
        {"/IOS/NewQRLMListByWeekID?wid=120&userid=a%26b%20c", 1},
        {"/IOS/NewQRLMListByWeekID?wid=%31%32%30&userid=1", 1},
        {"/IOS/NewQRLMListByWeekID?wid=12x&userid=1", 0},
        {"/IOS/NewQRLMList?gradeid=2&p=1&ps=50", 1},
        {"/IOS/NewQRLMList?gradeid=999&p=1&ps=50", 0},
        {"/IOS/NewQRLMExplain?wid=118", 1},
        {"/IOS/NewQRLMExplain", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto reply = client.Get(c.path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(200, reply->status);
        rapidjson::Document doc;
        doc.Parse(reply->body.c_str());
        ASSERT_FALSE(doc.HasParseError());
        EXPECT_EQ(c.code, doc["ResultCode"].GetInt());
    }
    // Stars kept per user and book; the packages and their version files.
    ASSERT_TRUE(client.Get("/IOS/NewQRLMReadUserStarAdd?rid=12&userid=10001&typeid=1&star=3"));
    auto stars = client.Get("/IOS/NewQRLMReadUserStar?rid=12&userid=10001");
    ASSERT_TRUE(stars);
    EXPECT_NE(std::string::npos, stars->body.find("\"ROne\":\"3\""));
    auto join = client.Get("/mobile/TMActivity/JoinSomeDay?userid=10001&thisdayId=9");
    ASSERT_TRUE(join);
    EXPECT_EQ(200, join->status);
    auto zip = client.Get("/flash/tamor/newqrlm/12/game/pak.zip");
    ASSERT_TRUE(zip);
    EXPECT_EQ(200, zip->status);
    EXPECT_EQ(0u, zip->body.rfind("PK", 0));
    auto version = client.Get("/flash/tamor/newqrlm/13/game/ver.txt?r=1700000000");
    ASSERT_TRUE(version);
    EXPECT_EQ("1", version->body);
    auto missing = client.Get("/flash/tamor/newqrlm/77/game/pak.zip");
    ASSERT_TRUE(missing);
    EXPECT_EQ(404, missing->status);

    auto page = client.Get("/tolvane/page/spring.html");
    ASSERT_TRUE(page);
    EXPECT_NE(std::string::npos, page->body.find("qvd://close"));
    server.Stop();
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

// Read-aloud takes: the story of a book's recording pages, posted addresses kept per user, uploads kept
// under the server's own names and given back; too large or empty uploads refused.
TEST(ReadingServiceTest, TakesAreUploadedPostedAndListed) {
    Server server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    httplib::Client client(kLoopbackHost, server.HttpPort());
    auto story = [&client](const std::string& user) {
        auto reply = client.Get("/IOS/NewQRLMReadStory?rid=12&userid=" + user);
        return reply ? reply->body : std::string();
    };
    EXPECT_NE(std::string::npos, story("7").find("[{\"Id\":1201,\"UserSound\":\"\"},{\"Id\":1202,"));
    EXPECT_NE(std::string::npos, story("7").find("{\"Id\":1203,\"UserSound\":\"\"}]"));

    auto upload = client.Post("/upload/voice", std::string(2000, 'x'), "audio/mpeg");
    ASSERT_TRUE(upload);
    ASSERT_EQ(200, upload->status);
    const std::string url = server.BaseUrl() + "upload/voice/take1.mp3";
    EXPECT_EQ("{\"url\":\"" + url + "\"}", upload->body);
    auto back = client.Get("/upload/voice/take1.mp3");
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(2000, 'x'), back->body);
    for (const std::string& body : {std::string(), std::string(1024 * 1024 + 1, 'x')}) {
        auto refused = client.Post("/upload/voice", body, "audio/mpeg");
        ASSERT_TRUE(refused);
        EXPECT_EQ(413, refused->status) << body.size();
    }
    auto none = client.Get("/upload/voice/take9.mp3");
    ASSERT_TRUE(none);
    EXPECT_EQ(404, none->status);

    struct Post {
        std::string query;
        int code;
    } posts[] = {{"userid=7&rid=12&sid=1202&Sound=" + httplib::detail::encode_query_param(url), 1},
                 {"userid=7&rid=12&sid=1204&Sound=x", 0},
                 {"userid=7&rid=12&sid=1201&Sound=", 0},
                 {"userid=7&rid=99&sid=9901&Sound=x", 0}};
    for (const Post& p : posts) {
        auto reply = client.Get("/IOS/NewQRLMStoryUserInfo?" + p.query);
        ASSERT_TRUE(reply);
        EXPECT_NE(std::string::npos, reply->body.find("\"ResultCode\":" + std::to_string(p.code))) << p.query;
    }
    EXPECT_NE(std::string::npos, story("7").find("{\"Id\":1202,\"UserSound\":\"" + url + "\"}"));
    EXPECT_EQ(std::string::npos, story("8").find(url)) << "per user";
    server.Stop();
}

}  // namespace
}  // namespace devserver
