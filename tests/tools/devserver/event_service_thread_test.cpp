#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "EventServiceModule.h"
#include "Server.h"
#include "util/AppSettings.h"
#include "util/JniUtil.h"
#include "util/UrlUtil.h"

namespace devserver {
namespace {

using boost::property_tree::ptree;
using Members = std::vector<std::pair<std::string, std::string>>;

struct Reply {
    int code = 0;
    ptree value;
};

class EventServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        server_.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(text);
        });
        const std::string root = server_.BaseUrl().substr(0, server_.BaseUrl().size() - 1);
        AppSettings::Set(AppSettings::kEventServiceRoot, root);
        AppSettings::Set(AppSettings::kStatisticsServiceRoot, root);
    }
    void TearDown() override {
        server_.Stop();
        AppSettings::Reset();
    }

    // The request as the app makes it, over HTTP.
    Reply Ask(const std::string& cmd, const Members& members, int type = 0) {
        ptree parts;
        for (const auto& m : members) parts.push_back(std::make_pair(m.first, ptree(m.second)));
        return Get(UrlUtil::MakeUrl(cmd, parts, type));
    }
    Reply Get(const std::string& url) {
        Reply reply;
        httplib::Client client(kLoopbackHost, server_.HttpPort());
        auto answer = client.Get(url.substr(server_.BaseUrl().size() - 1));
        EXPECT_TRUE(answer);
        if (!answer) return reply;
        EXPECT_EQ(answer->status, 200);
        ptree tree;
        std::istringstream in(answer->body);
        boost::property_tree::read_json(in, tree);
        reply.code = tree.get<int>("ResultCode");
        EXPECT_TRUE(tree.get_child_optional("ResultMessage")) << answer->body;
        reply.value = tree.get_child("Value");
        return reply;
    }
    static std::vector<std::string> Ids(const ptree& list) {
        std::vector<std::string> ids;
        for (const auto& row : list) ids.push_back(row.second.get<std::string>("UserId"));
        return ids;
    }
    std::vector<std::string> Records() {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }

    Server server_;
    std::mutex mutex_;
    std::vector<std::string> records_;
};

TEST_F(EventServiceTest, SendCodeCommandsKnowWhichNumbersAreRegistered) {
    struct Case {
        const char* cmd;
        const char* phone;
        int type;
        int code;
    };
    const std::vector<Case> cases = {
        {"RegisterSendSms", "13800138000", 0, -4}, {"RegisterSendSms", "13700137000", 0, 1},
        {"RegisterSendSms", "1380013800", 0, 0},   {"ForgetPassSendSms", "13700137000", 0, -4},
        {"ForgetPassSendSms", "13800138000", 0, 1}, {"SendVerificationCode", "13900139000", 1, 1},
        {"AuthenGetRandCode", "13600136000", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(c.cmd, {{c.type == 1 ? "tel" : "phone", c.phone}}, c.type).code, c.code) << c.cmd << " " << c.phone;
    }
}

TEST_F(EventServiceTest, ArithmeticChallengesByGradeWithTheirHoldersAndPlaysOfCategoryTwo) {
    struct Grade {
        const char* grade;
        size_t challenges;
        int other;
    };
    for (const Grade& g : {Grade{"2", 7, 23}, Grade{"5", 2, 8}, Grade{"3", 0, 0}, Grade{"x", 0, 0}}) {
        ptree parts;
        parts.put("Class", g.grade);
        const std::string url = UrlUtil::MakeUrl("ArithmeticList", parts, UrlUtil::TYPE_EVENT);
        httplib::Client client(kLoopbackHost, server_.HttpPort());
        auto answer = client.Get(url.substr(server_.BaseUrl().size() - 1));
        ASSERT_TRUE(answer);
        ptree tree;
        std::istringstream in(answer->body);
        boost::property_tree::read_json(in, tree);
        EXPECT_EQ(tree.get<int>("ResultCode"), 1) << g.grade;
        EXPECT_EQ(tree.get<int>("Other", -1), g.other) << "beside Value: " << g.grade;
        EXPECT_EQ(tree.get_child("Value").size(), g.challenges) << g.grade;
        if (std::string(g.grade) == "2") {
            EXPECT_NE(answer->body.find("\"GameId\":1,"), std::string::npos) << "numbers as numbers";
            std::vector<std::string> names;
            for (const auto& row : tree.get_child("Value")) names.push_back(row.second.get<std::string>("GameName"));
            EXPECT_EQ(names, (std::vector<std::string>{"10以内加法", "20以内进位加法", "20以内退位减法", "凑十法", "连加",
                                                       "连减", "加减混合"}));
            const ptree& nobody = tree.get_child("Value").front().second;
            EXPECT_EQ(nobody.get<std::string>("UserId"), "0");
            EXPECT_EQ(nobody.get<std::string>("IcoUrl"), "");
            EXPECT_EQ(nobody.get<int>("Score"), 0);
            const ptree& held = std::next(tree.get_child("Value").begin())->second;
            EXPECT_EQ(held.get<std::string>("UserId"), "10002");
            EXPECT_EQ(held.get<std::string>("UserName"), "李小红");
            EXPECT_EQ(held.get<std::string>("IcoUrl"), server_.BaseUrl() + "avatar/10002.png");
            EXPECT_EQ(held.get<int>("Score"), 1350);
            EXPECT_EQ(held.get<int>("Time"), 98);
        }
    }
    EXPECT_EQ(Records().front(), "event-service: ArithmeticList class 2 -> 7 challenges");

    // A win uploaded takes the arena in the list, also one that nobody held.
    EXPECT_EQ(Ask("ArithmeticAdd", {{"GameId", "1"}, {"Chuserid", "0"}, {"userid", "10001"}, {"grade", "2"},
                                    {"success", "1"}, {"score", "640"}, {"money", "0"}, {"Time", "52"}})
                  .code,
              1);
    ptree parts;
    parts.put("Class", "2");
    const Reply list = Get(UrlUtil::MakeUrl("ArithmeticList", parts, UrlUtil::TYPE_EVENT));
    ASSERT_FALSE(list.value.empty());
    const ptree& first = list.value.front().second;
    EXPECT_EQ(first.get<std::string>("UserId"), "10001");
    EXPECT_EQ(first.get<std::string>("UserName"), "王小明");
    EXPECT_EQ(first.get<int>("Score"), 640);
    EXPECT_EQ(first.get<int>("Time"), 52);
    EXPECT_EQ(std::next(list.value.begin())->second.get<std::string>("UserId"), "10002") << "the others stay";

    g_BaseAPIUrl = server_.BaseUrl() + "api/Base/EventHandle";
    struct Plays {
        const char* userId;
        const char* category;
        int code;
        int plays;
    };
    const Plays cases[] = {{"10005", "2", 1, 0}, {"10001", "2", 1, 3}, {"10003", "2", 1, 3},
                           {"10005", "1", 1, 3}, {"10001", "3", 0, 0}, {"10001", "", 0, 0}};
    for (const Plays& c : cases) {
        Reply reply = Ask("GetUserCanPlayGameCount", {{"userId", c.userId}, {"gameId", "0"}, {"category", c.category}},
                          UrlUtil::TYPE_BASE_API);
        EXPECT_EQ(reply.code, c.code) << c.userId << " " << c.category;
        if (c.code == 1) {
            EXPECT_EQ(reply.value.get<int>("UserCount", -1), c.plays) << c.userId << " " << c.category;
        }
    }
    g_BaseAPIUrl.clear();
}

TEST_F(EventServiceTest, CheckCommandsAcceptTheOneCodeAndListTheNumbersAccounts) {
    Module* found = server_.Find<EventServiceModule>();
    ASSERT_NE(found, nullptr);
    const std::string code = server_.Find<EventServiceModule>()->SmsCode();
    EXPECT_EQ(Ask("RegisterCheckRandCode", {{"phone", "13700137000"}, {"code", "111111"}}).code, 0);
    EXPECT_EQ(Ask("RegisterCheckRandCode", {{"phone", "13700137000"}, {"code", code}}).code, 1);

    Reply pupils = Ask("ForgetPassCheckRandCode",
                       {{"phone", "13800138000"}, {"code", code}, {"getuser", "1"}, {"getUserType", "student"}});
    ASSERT_EQ(pupils.code, 1);
    EXPECT_EQ(Ids(pupils.value), (std::vector<std::string>{"10001", "10002"}));
    const ptree& second = pupils.value.back().second;
    EXPECT_EQ(second.get<std::string>("TrueName"), "李小红");
    EXPECT_EQ(second.get<int>("UserType"), 0);
    EXPECT_EQ(second.get<int>("FromBak"), 1);
    EXPECT_EQ(second.get<std::string>("Avatar"), server_.BaseUrl() + "avatar/10002.png");
    // Only pupils for the reset of a pupil's password; the platform's list holds the teacher too.
    Reply mixed = Ask("ForgetPassCheckRandCode",
                      {{"phone", "13900139000"}, {"code", code}, {"getuser", "1"}, {"getUserType", "student"}});
    EXPECT_EQ(Ids(mixed.value), (std::vector<std::string>{"10003"}));
    Reply platform = Ask("GetVerificationUserList", {{"tel", "13900139000"}, {"code", code}, {"from", "vlearner"}}, 1);
    EXPECT_EQ(Ids(platform.value), (std::vector<std::string>{"10006", "10003"}));
    EXPECT_EQ(Ask("GetVerificationUserList", {{"tel", "13900139000"}, {"code", "1"}, {"from", "vlearner"}}, 1).code, 0);
}

TEST_F(EventServiceTest, RegistrationAndPasswordChangesUpdateTheAccounts) {
    EventServiceModule* events = server_.Find<EventServiceModule>();
    const std::string code = events->SmsCode();
    EXPECT_EQ(Ask("RegisterUser", {{"phone", "13700137000"}, {"pass", "a&b#c+d%"}, {"pass2", "x"}}).code, 0);
    EXPECT_EQ(Ask("RegisterUser", {{"phone", "13700137000"}, {"pass", "a&b#c+d%"}, {"pass2", "a&b#c+d%"}}).code, 1);
    EXPECT_EQ(Ask("RegisterSendSms", {{"phone", "13700137000"}}).code, -4);
    Reply mine = Ask("ForgetPassCheckRandCode",
                     {{"phone", "13700137000"}, {"code", code}, {"getuser", "1"}, {"getUserType", "student"}});
    ASSERT_EQ(mine.value.size(), 1u);
    const int newId = mine.value.front().second.get<int>("UserId");
    EXPECT_EQ(events->PasswordOf(newId), "a&b#c+d%");
    EXPECT_EQ(Ask("RegisterUser", {{"phone", "13800138000"}, {"pass", "p"}, {"pass2", "p"}}).code, 0);

    EXPECT_EQ(Ask("ResetUserPassword", {{"pass", "new-1"}, {"userId", "10001"}, {"isbak", "0"}, {"cmd", "UserId"}}).code, 1);
    EXPECT_EQ(events->PasswordOf(10001), "new-1");
    EXPECT_EQ(Ask("ResetUserPassword", {{"pass", "x"}, {"userId", "99999"}, {"isbak", "0"}, {"cmd", "UserId"}}).code, 0);
    EXPECT_EQ(Ask("UpdateUserPassword", {{"pwd", "abc123"}, {"userId", "10006"}, {"tel", "13900139000"}, {"code", code}}, 1)
                  .code,
              1);
    EXPECT_EQ(events->PasswordOf(10006), "abc123");
    EXPECT_EQ(Ask("UpdateUserPassword", {{"pwd", "abc123"}, {"userId", "10006"}, {"tel", "13800138000"}, {"code", code}}, 1)
                  .code,
              0);

    EXPECT_EQ(Ask("AuthenCheckRCodeAndUpPhone", {{"phone", "13600136000"}, {"ckcode", "1"}, {"userId", "10004"}}).code, 0);
    EXPECT_EQ(Ask("AuthenCheckRCodeAndUpPhone", {{"phone", "13600136000"}, {"ckcode", code}, {"userId", "10004"}}).code, 1);
    EXPECT_EQ(Ask("ForgetPassSendSms", {{"phone", "13600136000"}}).code, 1);

    // What it records: commands and masked numbers, never a password, a code or a whole number.
    const std::vector<std::string> records = Records();
    ASSERT_FALSE(records.empty());
    bool masked = false;
    for (const std::string& r : records) {
        for (const char* secret : {"a&b#c+d%", "new-1", "abc123", "13700137000", "13800138000", code.c_str()}) {
            EXPECT_EQ(r.find(secret), std::string::npos) << r;
        }
        masked |= r.find("137****7000") != std::string::npos;
    }
    EXPECT_TRUE(masked);
}

TEST_F(EventServiceTest, RequestsThatAreNotSignedAsTheAppSignsAreRefused) {
    AppSettings::Set(AppSettings::kEventAppKey, "ANOTHER-KEY");
    EXPECT_EQ(Ask("RegisterSendSms", {{"phone", "13700137000"}}).code, -100);
    AppSettings::Reset();
    const std::string root = server_.BaseUrl().substr(0, server_.BaseUrl().size() - 1);
    AppSettings::Set(AppSettings::kEventServiceRoot, root);
    AppSettings::Set(AppSettings::kStatisticsServiceRoot, root);
    // A type-0 request at the type-1 endpoint has a member too many.
    const std::string url = UrlUtil::MakeUrl("SendVerificationCode", ptree(), 0);
    const std::string typeOne = server_.BaseUrl() + "v1/rat/EventHandle?json=" + url.substr(url.find("json=") + 5);
    EXPECT_EQ(Get(typeOne).code, -100);
    EXPECT_EQ(Get(server_.BaseUrl() + "api/Transport/EventHandle?json=%7B%7D").code, -100);
    EXPECT_EQ(Get(server_.BaseUrl() + "api/Transport/EventHandle?json=not-json").code, -100);
    EXPECT_EQ(Get(server_.BaseUrl() + "api/Transport/EventHandle?json=" + std::string(3000, '[')).code, -100);
    EXPECT_EQ(Ask("NoSuchCommand", {}).code, 0);
}

TEST_F(EventServiceTest, PlayCountsPerUserOverTheBaseApiRoot) {
    g_BaseAPIUrl = server_.BaseUrl().substr(0, server_.BaseUrl().size() - 1) + EventServiceModule::kBaseApiPath;
    struct Case {
        const char* userId;
        int code;
        int plays;
    };
    const Case cases[] = {{"10001", 1, EventServiceModule::kDefaultPlays}, {"10003", 1, 0}, {"99999", 0, 0},
                          {"1x", 0, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        // The lobby's parts: numbers as the app's writer sends them, decimal texts.
        Reply reply = Ask("GetUserCanPlayGameCount", {{"userId", c.userId}, {"gameId", "0"}, {"category", "1"}},
                          UrlUtil::TYPE_BASE_API);
        EXPECT_EQ(reply.code, c.code) << c.userId;
        if (c.code == 1) {
            EXPECT_EQ(reply.value.get<int>("UserCount", -1), c.plays) << c.userId;
        }
    }
    g_BaseAPIUrl.clear();
    const std::vector<std::string> records = Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), "event-service: GetUserCanPlayGameCount 10001 category 1 -> 3");
}

TEST_F(EventServiceTest, ArithmeticQuestionRepliesByGame) {
    struct Case {
        const char* gameId;
        int code;
        const char* sizes;  // questions per level
    };
    const Case cases[] = {{"2", 1, "4,3,4"}, {"97", 1, "3,0,1"}, {"98", 0, ""}, {"4242", 0, ""}, {"x", 0, ""}};
    for (const Case& c : cases) {
        Reply reply = Ask("ArithmeticSubjectList", {{"GameId", c.gameId}});
        EXPECT_EQ(reply.code, c.code) << c.gameId;
        if (c.code != 1) continue;
        EXPECT_EQ(reply.value.get<int>("GameTime", 0), 60) << c.gameId;
        std::string sizes;
        for (const auto& level : reply.value.get_child("QList")) {
            sizes += (sizes.empty() ? "" : ",") + std::to_string(level.second.size());
        }
        EXPECT_EQ(sizes, c.sizes) << c.gameId;
    }
    // Every sample game: answers differ within a level, so each fish is told apart by its text.
    for (int game : {1, 2, 3, 4, 5, 6, 7, 51, 52}) {
        Reply reply = Ask("ArithmeticSubjectList", {{"GameId", std::to_string(game)}});
        ASSERT_EQ(reply.code, 1) << game;
        for (const auto& level : reply.value.get_child("QList")) {
            std::set<std::string> answers;
            for (const auto& q : level.second) answers.insert(q.second.get<std::string>("QA"));
            EXPECT_EQ(answers.size(), level.second.size()) << game;
        }
    }
}

TEST_F(EventServiceTest, ArithmeticUploadsAreRecordedAndAWinTakesTheArena) {
    auto* events = server_.Find<EventServiceModule>();
    ASSERT_NE(events, nullptr);
    auto upload = [&](const char* game, const char* user, const char* success, const char* score) {
        return Ask("ArithmeticAdd", {{"GameId", game}, {"Chuserid", "10002"}, {"userid", user}, {"grade", "2"},
                                     {"success", success}, {"score", score}, {"money", "0"}, {"Time", "41"}});
    };
    EventServiceModule::ArithmeticHolder holder;
    EXPECT_EQ(upload("3", "10001", "0", "300").code, 1);
    EXPECT_FALSE(events->ArithmeticHolderOf(3, holder)) << "a lost challenge changes nothing";
    EXPECT_EQ(upload("3", "99999", "1", "900").code, 1);
    EXPECT_FALSE(events->ArithmeticHolderOf(3, holder)) << "nobody the service knows";
    EXPECT_EQ(upload("3", "10001", "1", "870").code, 1);
    ASSERT_TRUE(events->ArithmeticHolderOf(3, holder));
    EXPECT_EQ(holder.userId, "10001");
    EXPECT_EQ(holder.score, 870);
    EXPECT_EQ(holder.time, 41);
    EXPECT_FALSE(holder.name.empty());
    EXPECT_EQ(holder.avatar.rfind(server_.BaseUrl(), 0), 0u) << holder.avatar;
    const std::vector<std::string> records = Records();
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records.back(), "event-service: ArithmeticAdd game 3 user 10001 success 1 score 870 time 41");
}

}  // namespace
}  // namespace devserver
