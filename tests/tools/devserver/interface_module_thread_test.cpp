#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <string>

#include "InterfaceModule.h"
#include "Server.h"

namespace devserver {
namespace {

rapidjson::Document Json(httplib::Client& client, const std::string& path) {
    rapidjson::Document doc;
    auto reply = client.Get(path);
    EXPECT_TRUE(reply) << path;
    if (reply) {
        EXPECT_EQ(reply->status, 200) << path;
        doc.Parse(reply->body.c_str());
    }
    EXPECT_FALSE(doc.HasParseError()) << path;
    return doc;
}

// The lessons road's lists over HTTP, the stars counted from the uploads a user made.
TEST(InterfaceServiceTest, LessonListsCountTheFullMarksOfTheUploads) {
    Server server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    httplib::Client client(kLoopbackHost, server.HttpPort());

    rapidjson::Document versions = Json(client, "/gamegroupinterface/GetGradeVersionList.ashx?siteKey=yuwen");
    ASSERT_TRUE(versions["Value"]["VersionList"].IsArray());
    EXPECT_EQ(versions["Value"]["VersionList"].Size(), 9u) << "nine editions in grade 1";
    EXPECT_EQ(Json(client, "/gamegroupinterface/GetGradeVersionList.ashx?siteKey=math")["ResultCode"].GetInt(), 0);

    const std::string units = "/gamegroupinterface/GetCoursesList.ashx?gradeCode=rj_yw_1a&isep=ayes&include2to3=yes"
                              "&userid=u%201";
    rapidjson::Document before = Json(client, units);
    ASSERT_EQ(before["Value"]["ClassItems"].Size(), 8u);
    EXPECT_FALSE(before["Value"]["ClassItems"][4].HasMember("Children"));
    EXPECT_EQ(before["Value"]["ClassItems"][0]["Children"][0]["UserTotalStartCount"].GetInt(), 0);

    for (int round = 0; round < 4; ++round) {
        auto posted = client.Post("/gamegroupinterface/UserErrorQuestion.ashx?",
                                  "gameid=101&userId=u%201&spendTime=3&qokcount=2&qerrcount=2&score=100",
                                  "application/x-www-form-urlencoded");
        ASSERT_TRUE(posted);
    }
    client.Post("/gamegroupinterface/UserErrorQuestion.ashx?",
                "gameid=105&userId=u%201&spendTime=3&qokcount=1&qerrcount=2&score=70", "text/plain");
    EXPECT_EQ(server.Find<InterfaceModule>()->FullMarks("u 1", "101"), 4);
    EXPECT_EQ(server.Find<InterfaceModule>()->FullMarks("u 1", "105"), 0);
    rapidjson::Document after = Json(client, units);
    EXPECT_EQ(after["Value"]["ClassItems"][0]["Children"][0]["UserTotalStartCount"].GetInt(), 3)
        << "a game's stars stop at three";

    rapidjson::Document games =
        Json(client, "/GameGroupInterface/InterBusi/GetGameListByMultTextId?textId=L11,L12,none&userid=u%201"
                     "&include2to3=yes");
    ASSERT_EQ(games["Value"].Size(), 2u) << "a lesson without games is left out";
    EXPECT_STREQ(games["Value"][0]["Key"].GetString(), "L11");
    EXPECT_EQ(games["Value"][0]["Value"][0]["Count100"].GetInt(), 4);
    EXPECT_EQ(games["Value"][1]["Value"][1]["GameID"].GetInt(), 33945) << "the service lists it; the app cuts there";
    server.Stop();
}

}  // namespace
}  // namespace devserver
