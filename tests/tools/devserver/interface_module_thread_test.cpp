/*
 * Starts a Server, sends it HTTP requests over loopback and checks the JSON or plain text that
 * comes back, so routing, query decoding and the module's counting are tested together. Uploads
 * posted by a test change what later list requests return, which is why the lists are read before
 * and after posting. Counts and logged ids that the replies do not show in full are taken from
 * InterfaceModule through the server. The server must be started before a client is made, because
 * the port is asked from it.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "InterfaceModule.h"
#include "Server.h"

namespace devserver {
namespace {

// The checks are EXPECT because a fatal gtest assertion cannot be used in a function that returns
// a value. Without a reply the document stays null and has no parse error, so the check on the
// reply is the one that reports it.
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
    // Json also demands status 200 here, so a site key without a list shows in ResultCode and not
    // in the HTTP status.
    EXPECT_EQ(Json(client, "/gamegroupinterface/GetGradeVersionList.ashx?siteKey=math")["ResultCode"].GetInt(), 0);
    rapidjson::Document science = Json(client, "/gamegroupinterface/GetGradeVersionList.ashx?siteKey=kexue");
    ASSERT_TRUE(science["Value"]["VersionList"].IsArray());
    EXPECT_STREQ(science["Value"]["VersionList"][0]["VersionName"].GetString(), "教科版");

    const std::string units = "/gamegroupinterface/GetCoursesList.ashx?gradeCode=rj_yw_1a&isep=ayes&include2to3=yes"
                              "&userid=u%201";
    rapidjson::Document before = Json(client, units);
    ASSERT_EQ(before["Value"]["ClassItems"].Size(), 8u);
    // HasMember is needed because the fifth unit has no such member at all, and rapidjson's
    // operator[] asserts on a missing name.
    EXPECT_FALSE(before["Value"]["ClassItems"][4].HasMember("Children"));
    EXPECT_EQ(before["Value"]["ClassItems"][0]["Children"][0]["UserTotalStartCount"].GetInt(), 0);

    // Four full marks are one more than the stars a game can show, so the capped and the uncapped
    // count can be told apart below.
    for (int round = 0; round < 4; ++round) {
        auto posted = client.Post("/gamegroupinterface/UserErrorQuestion.ashx?",
                                  "gameid=101&userId=u%201&spendTime=3&qokcount=2&qerrcount=2&score=100",
                                  "application/x-www-form-urlencoded");
        ASSERT_TRUE(posted);
    }
    // A score of 70 is no full mark, so the count for game 105 stays 0.
    client.Post("/gamegroupinterface/UserErrorQuestion.ashx?",
                "gameid=105&userId=u%201&spendTime=3&qokcount=1&qerrcount=2&score=70", "text/plain");
    // The module knows the user under the decoded id: "u%201" in the requests is "u 1" here.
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
    // Count100 is the plain number of full marks, 4, without the stop at three that the unit list
    // applies.
    EXPECT_EQ(games["Value"][0]["Value"][0]["Count100"].GetInt(), 4);
    EXPECT_EQ(games["Value"][1]["Value"][3]["GameID"].GetInt(), 33945) << "the service lists it; the app cuts there";
    server.Stop();
}

// The teacher's unit picker: the bare units request of a term and the games of one point, with the counts
// and the studied flag of the user's uploads.
TEST(InterfaceServiceTest, PointGamesCarryTheUsersFullMarksAndWhatTheUserPlayed) {
    Server server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    httplib::Client client(kLoopbackHost, server.HttpPort());

    rapidjson::Document units = Json(client, "/gamegroupinterface/GetCoursesList.ashx?gradeCode=rj_yw_1b");
    ASSERT_EQ(units["ResultCode"].GetInt(), 1);
    // This refers into the units document, which must stay alive and unchanged while it is used.
    const rapidjson::Value& first = units["Value"]["ClassItems"][0]["Children"];
    ASSERT_EQ(first.Size(), 2u);
    EXPECT_TRUE(first[1]["Id"].IsInt()) << "one point id is a number";
    // The same id is sent back as textId=7001 further down and finds one game.
    EXPECT_EQ(first[1]["Id"].GetInt(), 7001);

    const std::string games = "/gamegroupinterface/GetGameList.ashx?textId=L1B1&userid=u%201";
    rapidjson::Document before = Json(client, games);
    ASSERT_TRUE(before["Value"].IsArray());
    ASSERT_EQ(before["Value"].Size(), 3u);
    for (const auto& game : before["Value"].GetArray()) {
        EXPECT_EQ(game["Count100"].GetInt(), 0);
        // IsFalse accepts the JSON literal alone, so a 0 in its place would fail.
        EXPECT_TRUE(game["IsStudy"].IsFalse());
        // Each game is one of the sample sets.
        auto set = client.Get("/gamegroupinterface/GameInterface_v3.ashx?UserId=u%201&gameid=" +
                              std::to_string(game["GameID"].GetInt()) + "&include2to3=yes");
        ASSERT_TRUE(set);
        EXPECT_FALSE(set->body.empty()) << game["GameID"].GetInt();
    }

    // The uploads cover three cases: two full marks for 105, a lower score for 101 that counts as
    // played but not as a full mark, and a full mark for 107 by another user, which must not reach
    // "u 1".
    for (const char* body : {"gameid=105&userId=u%201&score=100", "gameid=105&userId=u%201&score=100",
                             "gameid=101&userId=u%201&score=70", "gameid=107&userId=someone&score=100"}) {
        ASSERT_TRUE(client.Post("/gamegroupinterface/UserErrorQuestion.ashx?", body, "text/plain"));
    }
    rapidjson::Document after = Json(client, games);
    struct Expected {
        int id;
        int count100;
        bool studied;
    };
    // The order matters too, as the reply is compared by position.
    const Expected expected[] = {{105, 2, true}, {101, 0, true}, {107, 0, false}};
    for (int i = 0; i < 3; ++i) {
        const auto& game = after["Value"][i];
        EXPECT_EQ(game["GameID"].GetInt(), expected[i].id);
        EXPECT_EQ(game["Count100"].GetInt(), expected[i].count100) << expected[i].id;
        EXPECT_EQ(game["IsStudy"].GetBool(), expected[i].studied) << expected[i].id;
    }

    EXPECT_EQ(Json(client, "/gamegroupinterface/GetGameList.ashx?textId=7001&userid=u%201")["Value"].Size(), 1u);
    // A point that yields no games is still a success: ResultCode stays 1 and the value is an
    // empty array, for an unknown id and for an empty one alike.
    for (const char* point : {"L1B3", "unknown", ""}) {
        rapidjson::Document none = Json(client, std::string("/gamegroupinterface/GetGameList.ashx?textId=") + point +
                                                    "&userid=u%201");
        EXPECT_EQ(none["ResultCode"].GetInt(), 1) << point;
        EXPECT_EQ(none["Value"].Size(), 0u) << point;
    }
    server.Stop();
}

// School records by site id: a ten-item record, the nine-item one, an id that is only found when its "&"
// arrives encoded, and unknown ids with an empty body.
TEST(InterfaceServiceTest, SchoolRecordsBySiteId) {
    Server server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    httplib::Client client(kLoopbackHost, server.HttpPort());
    // The table is built after Start because two expected records contain the server's base URL.
    const struct {
        const char* query;
        std::string record;
    } cases[] = {
        {"yg%2610003", "1|10003|张伟|x|x|x|阳光小学|3|2班|" + server.BaseUrl() + "avatar/10003.png"},
        {"yg10002", "1|10002|李小红|x|x|x|阳光小学|3|2班"},
        {"yg&10003", ""},  // a bare "&" ends the value
        {"10003", "1|10003|张伟|x|x|x|阳光小学|3|2班|" + server.BaseUrl() + "avatar/10003.png"},  // by user id too
        {"99999", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto reply = client.Get(std::string("/GameGroupInterface/FindUserInfoByID.ashx?userid=") + c.query);
        ASSERT_TRUE(reply) << c.query;
        // Ids without a record also answer 200; the empty body alone tells that nothing was found.
        EXPECT_EQ(reply->status, 200) << c.query;
        EXPECT_EQ(reply->body, c.record) << c.query;
    }
    const std::vector<std::string> seen = server.Find<InterfaceModule>()->UserInfoRequests();
    // Requests are logged in order with the id as decoded, found or not. "%26" arrives as "&"
    // inside the id, while the bare "&" of the third request leaves just "yg".
    EXPECT_EQ(seen, (std::vector<std::string>{"yg&10003", "yg10002", "yg", "10003", "99999", ""}));
}

}  // namespace
}  // namespace devserver
