#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <string>

#include "RegisterServiceModule.h"
#include "Server.h"

namespace {

std::string Signed(const std::string& query, const std::string& key = devserver::RegisterServiceModule::kSignKey) {
    const std::string text = query + "&tykey=" + key + "&method=HMACSHA1&partner=sorvik";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    static const char hex[] = "0123456789abcdef";
    std::string token;
    for (unsigned int i = 0; i < length; ++i) {
        token += hex[digest[i] >> 4];
        token += hex[digest[i] & 15];
    }
    return query + "&token=" + token;
}

int Code(const std::string& reply) {
    const std::string mark = "\"ResultCode\":";
    const size_t at = reply.find(mark);
    return at == std::string::npos ? -999 : std::stoi(reply.substr(at + mark.size()));
}

class RegisterServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
    }
    void TearDown() override { server.Stop(); }
    devserver::RegisterServiceModule& Service() { return *server.Find<devserver::RegisterServiceModule>(); }
    devserver::Server server;
};

TEST_F(RegisterServiceTest, CommandsAnswerOverTheSampleNumbers) {
    const struct {
        std::string query;
        int code;
    } cases[] = {
        {"cmd=CheckPhone&mobile=13800138000&sendcode=yes", -4},
        {"cmd=CheckPhone&mobile=13700137000&sendcode=yes", 1},
        {"cmd=PhoneRndomCode&mobile=13800138000", 1},
        {"cmd=PhoneRndomCode&mobile=13700137000", -3},
        {"cmd=CheckRndomCode&mobile=13700137000&code=246810", 1},
        {"cmd=CheckRndomCode&mobile=13700137000&code=111111", 0},
        {"cmd=Register&mobile=13700137000&babyname=%E5%B0%8F&grade=2&sex=%E5%A5%B3&pwd=a%26b", 1},
        {"cmd=Register&mobile=13700137000&babyname=x&grade=2&sex=x&pwd=y", -3},
        {"cmd=Register&mobile=13600136000&babyname=&grade=2&sex=x&pwd=y", 0},
        {"cmd=UpdateMailPass&mobile=13700137000&oldpass=&newpass=New123", 1},
        {"cmd=UpdateMailPass&mobile=13500135000&oldpass=&newpass=New123", -3},
        {"cmd=UpdateMailPass&mobile=13700137000&oldpass=&newpass=", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(Code(Service().Answer(Signed(c.query))), c.code);
    }
    devserver::RegisterServiceModule::Account account;
    ASSERT_TRUE(Service().Find("13700137000", account));
    EXPECT_EQ(account.nickname, "小");
    EXPECT_EQ(account.password, "New123");
    EXPECT_EQ(Service().RefusedTokens(), 0);
}

TEST_F(RegisterServiceTest, ATokenThatDoesNotFitTheQueryIsRefused) {
    const std::string query = "cmd=CheckPhone&mobile=13700137000&sendcode=yes";
    const std::string good = Signed(query);
    const std::string cases[] = {
        query,                                                   // no token
        query + "&token=",                                       // an empty one
        Signed(query, "11111111-2222-4333-8444-555555555555"),   // another key
        "cmd=CheckPhone&mobile=13700137001&sendcode=yes" + good.substr(query.size()),  // another query
    };
    for (const std::string& raw : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(Code(Service().Answer(raw)), -100);
    }
    EXPECT_EQ(Service().RefusedTokens(), 4);
}

}  // namespace
