// The game server's sign-in over loopback with raw clients: the logins and their lists, the refusals, the
// account choice binding the session (and telling an older session of the account), the role steps, and
// records that never hold a password, key or token.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "DevserverTestKit.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "SignInModule.h"

namespace devserver {
namespace {

using testkit::TestClient;

std::string Int(int v) { return TestClient::Int(v); }

// The reply's int and the string behind it.
struct Reply {
    std::uint32_t opcode = 0;
    std::uint32_t sub = 0;
    int value = 0;
    std::string text;
};

class SignInModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(text);
        });
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        signIn_ = server_.Find<SignInModule>();
        ASSERT_NE(signIn_, nullptr);
    }
    void TearDown() override { server_.Stop(); }

    std::unique_ptr<TestClient> Connect() {
        auto client = std::make_unique<TestClient>(server_.SocketPort());
        EXPECT_FALSE(client->ReadToken().empty());
        return client;
    }
    static Reply Ask(TestClient& client, std::uint32_t opcode, std::uint32_t sub, const std::string& body) {
        EXPECT_TRUE(client.Send(opcode, sub, body));
        Frame frame;
        Reply reply;
        if (!client.Read(frame)) return reply;
        reply.opcode = frame.opcode;
        reply.sub = frame.subCommand;
        std::string bytes(frame.body.begin(), frame.body.end());
        if (bytes.size() >= 4) {
            reply.value = static_cast<int>(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8 |
                                           static_cast<unsigned char>(bytes[2]) << 16 |
                                           static_cast<unsigned>(static_cast<unsigned char>(bytes[3])) << 24);
            reply.text = bytes.substr(4);
        }
        return reply;
    }
    static Reply Login(TestClient& client, int kind, const std::string& name, const std::string& password) {
        return Ask(client, 0x121010, 0, Int(kind) + TestClient::Utf(name) + TestClient::Utf(password));
    }
    std::vector<std::string> Records() {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }

    Server server_;
    SignInModule* signIn_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> records_;
};

TEST_F(SignInModuleTest, LoginsAnswerTheirAccountListsOrARefusal) {
    struct Case {
        const char* what;
        int kind;
        const char* name;
        const char* password;
        int result;
        std::vector<const char*> ids;  // in the list, in order
    };
    const std::vector<Case> cases = {
        {"phone with two pupils, the first one's password", 1, "13800138000", "pupil123", 1, {"10001", "10002"}},
        {"phone with the second one's password", 1, "13800138000", "pupil456", 1, {"10001", "10002"}},
        {"phone, wrong password", 1, "13800138000", "nope", 0, {}},
        {"name with one pupil", 1, "zhangwei", "pupil789", 1, {"10003"}},
        {"name, empty password", 1, "zhangwei", "", 0, {}},
        {"unknown name", 1, "nobody", "pupil123", 0, {}},
        {"platform login", 2, "sst_zhao", "teacher1", 1, {"10006", "10004"}},
        {"platform login as a name", 1, "sst_zhao", "teacher1", 0, {}},
        {"unknown kind", 7, "zhangwei", "pupil789", 0, {}},
    };
    auto client = Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply reply = Login(*client, c.kind, c.name, c.password);
        EXPECT_EQ(reply.opcode, 0x141010u);
        EXPECT_EQ(reply.value, c.result);
        std::string::size_type at = 0;
        for (const char* id : c.ids) {
            at = reply.text.find(std::string("\"UserId\":\"") + id + "\"", at);
            EXPECT_NE(at, std::string::npos) << id;
        }
        if (c.result == 0) {
            EXPECT_EQ(reply.text.substr(2), "账号或密码错误");
        }
    }
    // Names go out as \u escapes: the list is plain ASCII.
    const Reply list = Login(*client, 1, "13800138000", "pupil123");
    for (unsigned char ch : list.text.substr(2)) ASSERT_LT(ch, 0x80);
    EXPECT_NE(list.text.find("\\u738b\\u5c0f\\u660e"), std::string::npos);  // 王小明
    EXPECT_NE(list.text.find("\"gid\":10002"), std::string::npos);
    // A teacher's user type.
    const Reply platform = Login(*client, 2, "sst_zhao", "teacher1");
    EXPECT_NE(platform.text.find("\"UserId\":\"10006\",\"gid\":10006"), std::string::npos);
    EXPECT_NE(platform.text.find("\"UserType\":2"), std::string::npos);
}

TEST_F(SignInModuleTest, TokensUserIdsAndQRKeys) {
    auto client = Connect();
    Reply token = Ask(*client, 0x121000, 0, Int(11) + TestClient::Utf("TSLY-DEV-LOGIN-TOKEN-0001"));
    EXPECT_EQ(token.opcode, 0x141000u);
    EXPECT_EQ(token.value, 10004);
    EXPECT_EQ(token.text.substr(0, 7), TestClient::Utf("10004"));  // the log-in record follows
    for (const std::string& body : {Int(11) + TestClient::Utf("forged"), Int(11) + TestClient::Utf(""),
                                    Int(13) + TestClient::Utf("99999"), Int(13) + TestClient::Utf("10x"),
                                    Int(13) + TestClient::Utf("")}) {
        EXPECT_EQ(Ask(*client, 0x121000, 0, body).value, 0);
    }
    EXPECT_EQ(Ask(*client, 0x121000, 0, Int(13) + TestClient::Utf("10005")).value, 10005);

    const Reply qr = Ask(*client, 0x121010, 0, Int(3) + TestClient::Utf("HJY-DEV-QRKEY-0001"));
    EXPECT_EQ(qr.value, 1);
    EXPECT_NE(qr.text.find("\"UserId\":\"10005\""), std::string::npos);
    EXPECT_EQ(Ask(*client, 0x121010, 0, Int(3) + TestClient::Utf("HJY-FORGED")).value, 0);

    for (const std::string& line : Records()) {
        EXPECT_EQ(line.find("TSLY-DEV"), std::string::npos) << line;
        EXPECT_EQ(line.find("HJY-"), std::string::npos) << line;
        EXPECT_EQ(line.find("forged"), std::string::npos) << line;
    }
}

TEST_F(SignInModuleTest, TheChosenAccountIsBoundAndAnOlderSessionOfItIsTold) {
    auto first = Connect();
    ASSERT_EQ(Login(*first, 1, "13800138000", "pupil123").value, 1);
    // Only an account of the list can be chosen.
    EXPECT_EQ(Ask(*first, 0x121011, 10003, "").sub, 0u);
    EXPECT_EQ(Ask(*first, 0x121011, 10001, "").sub, 1u);
    // Bound for the player's data too.
    const Reply packages = Ask(*first, 0x125914, 0, "");
    EXPECT_EQ(packages.opcode, 0x145914u);

    auto second = Connect();
    ASSERT_EQ(Login(*second, 1, "13800138000", "pupil123").value, 1);
    EXPECT_EQ(Ask(*second, 0x121011, 10001, "").sub, 1u);
    Frame kick;
    ASSERT_TRUE(first->Read(kick));
    EXPECT_EQ(kick.opcode, 0x145A8Eu);
}

TEST_F(SignInModuleTest, AnAccountWithoutARoleCreatesOneThenSelectsIt) {
    auto client = Connect();
    // Nothing bound yet: no role, nothing created, nothing selected.
    EXPECT_EQ(Ask(*client, 0x121001, 0, "").value, 0);
    EXPECT_EQ(Ask(*client, 0x121003, 0, Int(0) + Int(1) + TestClient::Utf("")).sub, 1u);
    EXPECT_EQ(Ask(*client, 0x121002, 0, Int(0)).value, 0);

    ASSERT_EQ(Login(*client, 1, "13800138000", "pupil456").value, 1);
    ASSERT_EQ(Ask(*client, 0x121011, 10002, "").sub, 1u);
    EXPECT_FALSE(signIn_->HasRole(10002));
    EXPECT_EQ(Ask(*client, 0x121001, 0, "").value, 0);
    EXPECT_EQ(Ask(*client, 0x121002, 0, Int(0)).value, 0);
    const Reply created = Ask(*client, 0x121003, 0, Int(0) + Int(1) + TestClient::Utf(""));
    EXPECT_EQ(created.opcode, 0x141003u);
    EXPECT_EQ(created.sub, 0u);
    EXPECT_TRUE(signIn_->HasRole(10002));
    EXPECT_EQ(Ask(*client, 0x121001, 0, "").value, 1);
    EXPECT_EQ(Ask(*client, 0x121002, 0, Int(1)).value, 0);  // only the first role
    EXPECT_EQ(Ask(*client, 0x121002, 0, Int(0)).value, 1);

    const std::vector<std::string> records = Records();
    const std::vector<std::string> expected = {
        "sign-in: name 138****8000 -> 2 accounts", "sign-in: account 10002 chosen",
        "sign-in: account 10002 has 0 roles",      "sign-in: role of account 10002 gender 1 created",
        "sign-in: account 10002 has 1 role",       "sign-in: role 0 of account 10002 selected"};
    std::size_t at = 0;
    for (const std::string& line : expected) {
        auto it = std::find(records.begin() + static_cast<long>(at), records.end(), line);
        ASSERT_NE(it, records.end()) << line;
        at = static_cast<std::size_t>(it - records.begin());
    }
    for (const std::string& line : records) EXPECT_EQ(line.find("pupil456"), std::string::npos) << line;
}

}  // namespace
}  // namespace devserver
