#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventServiceFixture.h"
#include "LoginTestKit.h"
#include "SpewCapture.h"
#include "engine/network/HttpClient.h"
#include "engine/ui/widgets/Button.h"
#include "login/scene/SetPasswordScene.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"

namespace {

using engine::testing::tap;
using logintest::BoxIn;
using logintest::EventService;
using logintest::typeInto;
using Parts = std::vector<std::pair<std::string, std::string>>;

std::string FirstText(engine::Node* node) {
    std::string text;
    if (engine::testing::nodeText(node, &text) && !text.empty()) return text;
    for (engine::Node* child : node->getChildren()) {
        text = FirstText(child);
        if (!text.empty()) return text;
    }
    return std::string();
}
std::string Notice() {
    CoverLayer* cover = ModalAlertDialog::GetNoticeCover();
    return cover ? FirstText(cover) : std::string();
}

struct Delegate : SetPasswordScene::IDelegate {
    int GetSetPasswordParam() override { return flow; }
    void GetSetPasswordParams(std::string& p, std::string& c, std::string& u, int& b) override {
        p = "13800138000";
        c = "246810";
        if (flow != 1) {
            u = "10002";
            b = 1;
        }
    }
    void OnSetPasswordBack() override { calls.push_back("OnSetPasswordBack"); }
    void OnSetPasswordNext(const std::string& password) override { calls.push_back("OnSetPasswordNext " + password); }
    int flow = 1;
    std::vector<std::string> calls;
};

class SetPasswordSceneTest : public logintest::LoginSceneTest {
protected:
    void SetUp() override {
        LoginSceneTest::SetUp();
        AppSettings::Set(AppSettings::kEventAppKey, EventService::kTestKey);
        service_ = std::make_shared<EventService>();
        engine::network::HttpClient::getInstance()->setTransport(service_);
        engine::network::HttpClient::getInstance()->setWorkerCount(0);
    }
    void TearDown() override {
        Leave();
        engine::network::HttpClient::destroyInstance();
        LoginSceneTest::TearDown();
    }
    SetPasswordScene* ShowForm(SetPasswordScene::IDelegate* delegate) {
        engine::Scene* scene = Show(SetPasswordScene::createScene(delegate));
        engine::testing::advance(0.2);
        return dynamic_cast<SetPasswordScene*>(scene->getChildren().at(0));
    }
    void Enter(const std::string& password, const std::string& confirmation) {
        ASSERT_TRUE(typeInto("Node_1", password));
        ASSERT_TRUE(typeInto("Node_2", confirmation));
    }
    std::shared_ptr<EventService> service_;
};

TEST_F(SetPasswordSceneTest, TheCheckAsATable) {
    struct Case {
        int flow;
        const char* password;
        const char* confirmation;
        const char* refusal;  // "" when accepted
    };
    const std::vector<Case> cases = {
        {1, "abc123", "abc124", "两次密码输入不一致！"},
        {1, "abc123", "abc1234", "两次密码输入不一致！"},
        {1, "abc12", "abc12", "密码格式错误"},
        {1, "abc123", "abc123", ""},
        {1, "12345678901234567890", "12345678901234567890", ""},
        {1, "123456789012345678901", "123456789012345678901", "密码格式错误"},
        {1, "a b c d", "a b c d", ""},
        {3, "12345678", "12345678", "密码格式错误"},
        {3, "abcdefgh", "abcdefgh", "密码格式错误"},
        {3, "abc 1234", "abc 1234", "密码格式错误"},
        {3, "abc-1234", "abc-1234", "密码格式错误"},
        {3, "abc1234", "abc1234", ""},
        {2, "12345678", "12345678", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetPasswordScene::CheckPassword(c.flow, c.password, c.confirmation), c.refusal)
            << c.flow << " " << c.password << " / " << c.confirmation;
    }
}

TEST_F(SetPasswordSceneTest, EachFlowSendsItsCommandAndParts) {
    struct Case {
        int flow;
        int type;
        const char* cmd;
        Parts parts;
        const char* busy;
        const char* confirm;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1, 0, "RegisterUser", {{"phone", "13800138000"}, {"pass", "a&b#c+d%"}, {"pass2", "a&b#c+d%"}}, "正在设置密码",
         "btn1", "需6-20位字符"},
        {2, 0, "ResetUserPassword", {{"pass", "a&b#c+d%"}, {"userId", "10002"}, {"isbak", "1"}, {"cmd", "UserId"}},
         "正在重置密码", "btn2", "需6-20位字符"},
        {3, 1, "UpdateUserPassword",
         {{"pwd", "abc123"}, {"userId", "10002"}, {"tel", "13800138000"}, {"code", "246810"}}, "正在重置密码", "btn2",
         "需6-20位字符， 只支持数字字母组合，不允许有空格"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        service_ = std::make_shared<EventService>();
        engine::network::HttpClient::getInstance()->setTransport(service_);
        Delegate delegate;
        delegate.flow = c.flow;
        ShowForm(&delegate);
        EXPECT_EQ(logintest::TextOf("txt"), c.text);
        EXPECT_TRUE(logintest::Visible(c.confirm));
        EXPECT_FALSE(logintest::Visible(c.flow == 1 ? "btn2" : "btn1"));
        EXPECT_EQ(logintest::Visible("Image1"), c.flow == 1);
        EXPECT_EQ(logintest::Visible("Image2"), c.flow != 1);
        EXPECT_EQ(BoxIn("Node_1")->getPlaceHolder(), c.flow == 1 ? "请输入密码" : "请输入新密码");
        EXPECT_TRUE(BoxIn("Node_1")->isEditing());
        const std::string password = c.parts[c.flow == 1 ? 1 : 0].second;
        Enter(password, password);
        service_->Answer(c.cmd, EventService::Envelope(1, "ok"));
        ASSERT_TRUE(tap(c.confirm));
        EXPECT_FALSE(engine::testing::find<engine::ui::Button>(c.confirm)->isEnabled());
        EXPECT_EQ(Notice(), c.busy);
        engine::testing::runUntilIdle();
        const auto requests = service_->Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].problem, "");
        EXPECT_EQ(requests[0].type, c.type);
        EXPECT_EQ(requests[0].cmd, c.cmd);
        EXPECT_EQ(requests[0].parts, c.parts);
        EXPECT_EQ(Notice(), "正在登录");
        EXPECT_EQ(delegate.calls, std::vector<std::string>{"OnSetPasswordNext " + password});
    }
}

TEST_F(SetPasswordSceneTest, ARefusalOrAFailureLeavesTheScreenUsable) {
    struct Case {
        const char* name;
        bool failure;   // every try fails
        const char* body;
        const char* notice;
    };
    for (const Case& c : std::vector<Case>{{"refused", false, "", "该手机号已注册"},
                                           {"empty body", false, "", "网络错误，请重试！"},
                                           {"no reply", true, "", "网络错误，请重试！"}}) {
        SCOPED_TRACE(c.name);
        service_ = std::make_shared<EventService>();
        engine::network::HttpClient::getInstance()->setTransport(service_);
        if (!c.failure) {
            service_->Answer("RegisterUser", std::string(c.name) == "refused"
                                                 ? EventService::Envelope(0, "该手机号已注册")
                                                 : std::string());
        }
        Delegate delegate;
        ShowForm(&delegate);
        Enter("abc123", "abc123");
        ASSERT_TRUE(tap("btn1"));
        engine::testing::runUntilIdle();
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_TRUE(engine::testing::find<engine::ui::Button>("btn1")->isEnabled());
        EXPECT_TRUE(delegate.calls.empty());
    }
}

TEST_F(SetPasswordSceneTest, APasswordGoesOnlyToAnHttpsOrLoopbackRoot) {
    struct Case {
        const char* root;
        bool sent;
    };
    for (const Case& c : std::vector<Case>{{"https://events.example", true},
                                           {"HTTPS://events.example", true},
                                           {"http://127.0.0.1:8080", true},
                                           {"http://127.9.8.7", true},
                                           {"http://localhost:18080", true},
                                           {"http://[::1]:8080", true},
                                           {"http://events.example", false},
                                           {"http://127.0.0.1.example", false},
                                           {"http://128.0.0.1", false},
                                           {"ftp://127.0.0.1", false},
                                           {"", false}}) {
        SCOPED_TRACE(c.root);
        testsupport::SpewCapture spew;
        AppSettings::Set(AppSettings::kEventServiceRoot, c.root);
        service_ = std::make_shared<EventService>();
        engine::network::HttpClient::getInstance()->setTransport(service_);
        service_->AlwaysAnswer("RegisterUser", EventService::Envelope(0, "no"));
        Delegate delegate;
        ShowForm(&delegate);
        Enter("abc123", "abc123");
        ASSERT_TRUE(tap("btn1"));
        engine::testing::runUntilIdle();
        EXPECT_EQ(service_->Requests().empty(), !c.sent);
        if (!c.sent) {
            EXPECT_EQ(Notice(), "网络错误，请重试！");
            EXPECT_TRUE(engine::testing::find<engine::ui::Button>("btn1")->isEnabled());
            bool named = false;
            for (const std::string& w : spew.Texts(SPEW_WARNING)) named |= w.find("event_service_root") != std::string::npos;
            EXPECT_TRUE(named);
        }
    }
}

// Neither the password nor the URL that carries it reaches the log, through retries and errors.
TEST_F(SetPasswordSceneTest, TheLogNeverHoldsThePassword) {
    testsupport::SpewCapture spew;
    Delegate delegate;
    delegate.flow = 2;
    ShowForm(&delegate);
    Enter("Zq9&secret", "Zq9&secret");
    ASSERT_TRUE(tap("btn2"));  // nothing scripted: three failed tries
    engine::testing::runUntilIdle();
    service_->Answer("ResetUserPassword", EventService::Envelope(0, "失败"));
    engine::testing::advance(2.5);  // the notice goes
    ASSERT_TRUE(tap("btn2"));
    engine::testing::runUntilIdle();
    EXPECT_EQ(service_->Requests().size(), 4u);
    ASSERT_FALSE(spew.Entries().empty());
    for (const auto& e : spew.Entries()) {
        for (const char* secret : {"Zq9", "secret", "EventHandle", "13800138000"}) {
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
        }
    }
}

TEST_F(SetPasswordSceneTest, DeleteButtonsAndBack) {
    Delegate delegate;
    ShowForm(&delegate);
    Enter("abc123", "abc123");
    EXPECT_TRUE(engine::testing::find<engine::ui::Button>("btn1")->isEnabled());
    EXPECT_TRUE(logintest::Visible("btnDelete2"));
    EXPECT_FALSE(logintest::Visible("btnDelete1"));
    ASSERT_TRUE(tap("btnDelete2"));
    EXPECT_EQ(BoxIn("Node_2")->getText(), "");
    EXPECT_FALSE(engine::testing::find<engine::ui::Button>("btn1")->isEnabled());
    ASSERT_TRUE(tap("btnBack"));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"OnSetPasswordBack"});
    // The boxes hold 20 characters.
    ASSERT_TRUE(typeInto("Node_1", "123456789012345678901"));
    EXPECT_EQ(BoxIn("Node_1")->getText(), "abc12312345678901234");
}

TEST_F(SetPasswordSceneTest, AfterClearDelegateNothingReachesTheGoneState) {
    auto delegate = std::make_unique<Delegate>();
    SetPasswordScene* screen = ShowForm(delegate.get());
    Enter("abc123", "abc123");
    screen->ClearDelegate();
    delegate.reset();
    tap("btn1");
    tap("btnBack");
    engine::testing::runUntilIdle();
    EXPECT_TRUE(service_->Requests().empty());
}

}  // namespace
