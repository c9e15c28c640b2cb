// The phone verification and password screens over the real HTTP client against the in-process devserver:
// a registration from the code to a new account, and a password reset over a number with two pupils.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "../../Classes/http/HttpTestKit.h"
#include "../../Classes/login/LoginTestKit.h"
#include "EventServiceModule.h"
#include "Server.h"
#include "engine/network/HttpClient.h"
#include "engine/ui/testing/UiTestKit.h"
#include "login/scene/SetPasswordScene.h"
#include "login/scene/UserListScene.h"
#include "login/scene/VerifyScene.h"
#include "util/UrlUtil.h"

namespace {

using engine::testing::tap;
using logintest::typeInto;

// What the registration and reset states do between the screens: keep the verified number and code, list
// the accounts of a reset, and show the next screen.
class Flow : public VerifyScene::IDelegate, public UserListScene::IDelegate, public SetPasswordScene::IDelegate {
public:
    explicit Flow(int flow) : flow_(flow) {}

    int GetVerificationParam() override { return flow_; }
    void OnVerificationBack() override {}
    void OnVerificationNext(const std::string& phone, const std::string& code, const std::string& reply) override {
        phone_ = phone;
        code_ = code;
        if (flow_ == 1) {
            Show(SetPasswordScene::createScene(this));
            return;
        }
        std::string message;
        boost::property_tree::ptree value;
        if (UrlUtil::ParseNetworkReplyValue(reply, message, value) != 1) return;
        CUtlVector<UserListScene::data_t> accounts;
        for (const auto& row : value) {
            UserListScene::data_t a;
            a.userId = row.second.get<std::string>("UserId", "");
            a.trueName = row.second.get<std::string>("TrueName", "");
            a.schoolName = row.second.get<std::string>("SchoolName", "");
            a.avatar = row.second.get<std::string>("Avatar", "");
            a.userType = row.second.get<int>("UserType", 0);
            a.fromBak = row.second.get<int>("FromBak", 0);
            accounts.AddToTail(a);
        }
        Show(UserListScene::createScene(this, accounts));
    }
    void OnVerificationResetPassword() override {}
    void OnVerificationRegister() override {}
    void GetVerificationPhoneAndCode(std::string&, std::string&) override {}

    int GetUserListParam() override { return 2; }
    void OnUserListBack() override {}
    void OnUserListSelect(const UserListScene::data_t& account) override {
        chosen_ = account;
        Show(SetPasswordScene::createScene(this));
    }

    int GetSetPasswordParam() override { return flow_; }
    void GetSetPasswordParams(std::string& phone, std::string& code, std::string& userId, int& isbak) override {
        phone = phone_;
        code = code_;
        userId = chosen_.userId;
        isbak = chosen_.fromBak;
    }
    void OnSetPasswordBack() override {}
    void OnSetPasswordNext(const std::string& password) override { signedInWith = password; }

    std::string signedInWith;

private:
    static void Show(engine::Scene* scene) { engine::Director::getInstance()->replaceScene(scene); }

    int flow_;
    std::string phone_;
    std::string code_;
    UserListScene::data_t chosen_;
};

class PhoneScreensLoopbackTest : public logintest::LoginSceneTest {
protected:
    void SetUp() override {
        LoginSceneTest::SetUp();
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        const std::string root = server_.BaseUrl().substr(0, server_.BaseUrl().size() - 1);
        AppSettings::Set(AppSettings::kEventServiceRoot, root);
        AppSettings::Set(AppSettings::kStatisticsServiceRoot, root);
        events_ = server_.Find<devserver::EventServiceModule>();
        ASSERT_NE(events_, nullptr);
    }
    void TearDown() override {
        Leave();
        httptest::RunUntilTransfersDone();
        engine::network::HttpClient::destroyInstance();
        server_.Stop();
        LoginSceneTest::TearDown();
    }
    static void Settle() {
        ASSERT_TRUE(httptest::RunUntilTransfersDone());
        engine::testing::runPasses(2);
    }
    // Taps once any notice covering the screen has gone.
    static bool TapWhenFree(const std::string& name) {
        engine::testing::advance(2.5);
        return tap(name);
    }

    devserver::Server server_;
    devserver::EventServiceModule* events_ = nullptr;
};

TEST_F(PhoneScreensLoopbackTest, ARegistrationGoesFromTheCodeToANewAccount) {
    Flow flow(1);
    Show(VerifyScene::createScene(&flow));
    engine::testing::advance(0.2);
    ASSERT_TRUE(typeInto("Node_Num", "13700137000"));
    ASSERT_TRUE(tap("btnCode"));
    Settle();
    ASSERT_TRUE(typeInto("Node_Code", events_->SmsCode()));
    ASSERT_TRUE(TapWhenFree("btnNext"));
    Settle();
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "SetPasswordScene");
    engine::testing::advance(0.2);
    ASSERT_TRUE(typeInto("Node_1", "a&b#c+d%"));
    ASSERT_TRUE(typeInto("Node_2", "a&b#c+d%"));
    ASSERT_TRUE(tap("btn1"));
    Settle();
    EXPECT_EQ(flow.signedInWith, "a&b#c+d%");
    EXPECT_EQ(events_->PasswordOf(30001), "a&b#c+d%");
}

TEST_F(PhoneScreensLoopbackTest, AResetChoosesOneOfTheNumbersTwoPupils) {
    Flow flow(2);
    Show(VerifyScene::createScene(&flow));
    engine::testing::advance(0.2);
    ASSERT_TRUE(typeInto("Node_Num", "13800138000"));
    ASSERT_TRUE(tap("btnCode"));
    Settle();
    ASSERT_TRUE(typeInto("Node_Code", events_->SmsCode()));
    ASSERT_TRUE(TapWhenFree("btnNext"));
    Settle();
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "UserListScene");
    auto* list = engine::testing::find<engine::ui::ListView>("container");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(logintest::TextOf("txtName", list->getItem(1)), "李小红");
    ASSERT_TRUE(tap("container/#10001/role/bg/btn"));
    ASSERT_TRUE(tap("btnNext"));
    engine::testing::runPasses(2);
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "SetPasswordScene");
    engine::testing::advance(0.2);
    ASSERT_TRUE(typeInto("Node_1", "newpass1"));
    ASSERT_TRUE(typeInto("Node_2", "newpass1"));
    ASSERT_TRUE(tap("btn2"));
    Settle();
    EXPECT_EQ(flow.signedInWith, "newpass1");
    EXPECT_EQ(events_->PasswordOf(10002), "newpass1");
    EXPECT_EQ(events_->PasswordOf(10001), "pupil123");
}

}  // namespace
