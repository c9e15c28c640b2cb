// The main site's pages over HTTP: the signed subject page checked as the site checks it, the activity page.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "Server.h"
#include "SiteModule.h"
#include "vesk/Vesk.h"

namespace devserver {
namespace {

TEST(SiteServiceTest, TheSignedPageChecksItsTokenAsTheSiteDoes) {
    Server server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    httplib::Client client(kLoopbackHost, server.HttpPort());
    // MD5 of "12" "3" "1700000000" joined with nothing between.
    const std::string good = "8c89053b65639170f09e7b2bef70ed0c";
    EXPECT_EQ(SiteModule::Signature("12", "3", "1700000000"), good);
    const struct {
        std::string query;
        int status;
    } cases[] = {
        {"uid=12&appid=3&unix=1700000000&stoken=" + good, 200},
        {"uid=12&appid=3&unix=1700000001&stoken=" + good, 403},
        {"uid=1&appid=23&unix=1700000000&stoken=" + good, 200},  // the joined form cannot tell these apart
        {"uid=12&appid=3&unix=1700000000&stoken=" + std::string(32, '0'), 403},
        {"uid=12&appid=3&unix=1700000000", 403},
        {"", 403},
    };
    for (const auto& c : cases) {
        auto reply = client.Get("/MyAccount/appgo?" + c.query);
        ASSERT_TRUE(reply) << c.query;
        EXPECT_EQ(reply->status, c.status) << c.query;
        if (c.status == 200) {
            EXPECT_NE(reply->body.find("<html>"), std::string::npos);
        }
    }
    auto activity = client.Get("/OL/WuShuiGongZhi/LoginOL?userCode=10001");
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->status, 200);
    auto blank = client.Get("/blank.html");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->status, 200);
    server.Stop();
}

TEST(SiteServiceTest, TheNamesOfSiteIdsComeURLEncodedInTheSitesForm) {
    Server server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    httplib::Client client(kLoopbackHost, server.HttpPort());
    const struct {
        std::string body;
        std::string names;
    } cases[] = {
        {"userid=yg10001,nosuch,yg%2610003", "ret=1|yg10001:王小明,yg&10003:张伟"},
        {"userid=", "ret=1|"},
        {"name=yg10001", "ret=1|"},
    };
    for (const auto& c : cases) {
        auto reply = client.Post("/newserver/FecthUserInformation.aspx", c.body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply) << c.body;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body.find('|'), std::string::npos) << "encoded as a whole";
        EXPECT_EQ(Vesk::UrlDecode(reply->body), c.names) << c.body;
    }
    server.Stop();
}

}  // namespace
}  // namespace devserver
