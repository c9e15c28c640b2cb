// The older registration and forgotten-password screens against the devserver's register service over
// loopback, with the real HTTP client and its worker threads.
#include <gtest/gtest.h>

#include <string>

#include "../../Classes/http/HttpTestKit.h"
#include "../../platform/host/TcpPeer.h"
#include "../../Classes/login/LoginTestKit.h"
#include "RegisterServiceModule.h"
#include "Server.h"
#include "engine/ui/media/MessageBox.h"
#include "login/scene/ForgotPasswordScene.h"
#include "login/scene/RegisterScene.h"
#include "util/AppSettings.h"

using testsupport::PumpUntil;

namespace {

struct Listener : RegisterScene::IListener, ForgotPasswordScene::IListener {
    void OnRegister(int result) override { results.push_back(result); }
    void OnForgotPassword(int result) override { results.push_back(result); }
    std::vector<int> results;
};

class RegisterServiceIntegration : public logintest::LoginSceneTest {
protected:
    void SetUp() override {
        LoginSceneTest::SetUp();
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        std::string root = server.BaseUrl();
        root.pop_back();
        AppSettings::Set(AppSettings::kInterfaceServiceRoot, root);
        AppSettings::Set(AppSettings::kRegisterSignKey, devserver::RegisterServiceModule::kSignKey);
        httptest::HttpClient::getInstance()->setWorkerCount(2);
    }
    void TearDown() override {
        Leave();
        httptest::HttpClient::destroyInstance();
        server.Stop();
        LoginSceneTest::TearDown();
    }
    devserver::RegisterServiceModule* Service() const { return server.Find<devserver::RegisterServiceModule>(); }

    devserver::Server server;
    Listener listener;
};

TEST_F(RegisterServiceIntegration, ValuesWithQueryCharactersArriveIntactAndTheTokenPasses) {
    engine::Scene* scene = Show(RegisterScene::createScene(&listener));
    auto* layer = dynamic_cast<RegisterScene*>(scene->getChildren().at(0));
    ASSERT_NE(layer, nullptr);
    // The password step refuses such a password; the registration itself must carry whatever it is given.
    layer->SetPhoneNumber("13700137000");
    layer->SetPasswd("a&b#c+d%");
    layer->ChangeStep(3);
    ASSERT_TRUE(logintest::typeInto("txtNick", "快乐&cmd=x"));
    ASSERT_TRUE(engine::testing::tap("btnDone"));
    ASSERT_TRUE(PumpUntil([&] { return !listener.results.empty(); }));
    EXPECT_EQ(listener.results, (std::vector<int>{0}));
    devserver::RegisterServiceModule::Account account;
    ASSERT_TRUE(Service()->Find("13700137000", account));
    EXPECT_EQ(account.nickname, "快乐&cmd=x");
    EXPECT_EQ(account.password, "a&b#c+d%");
    EXPECT_EQ(account.sex, "男");
    EXPECT_EQ(account.grade, "1");
    EXPECT_EQ(Service()->RefusedTokens(), 0);
}

TEST_F(RegisterServiceIntegration, AForgottenPasswordIsChangedThroughBothSteps) {
    Show(ForgotPasswordScene::createScene(&listener));
    ASSERT_TRUE(logintest::typeInto("txtPhoneNum", "13800138000"));
    engine::testing::find<engine::ui::EditBox>("txtPhoneNum/#1")->pressReturn();
    ASSERT_TRUE(engine::testing::tap("btnVerifyCode"));
    ASSERT_TRUE(PumpUntil([] {
        auto* box = engine::testing::find<engine::ui::EditBox>("txtCode/#2");
        return box && box->isEnabled();
    }));
    engine::testing::advance(3.1);
    ASSERT_TRUE(logintest::typeInto("txtCode", devserver::RegisterServiceModule::kSmsCode));
    engine::testing::find<engine::ui::EditBox>("txtCode/#2")->pressReturn();
    ASSERT_TRUE(engine::testing::tap("btnNext"));
    ASSERT_TRUE(PumpUntil([] { return engine::testing::findNode("txtPasswd1") != nullptr; }));
    ASSERT_TRUE(logintest::typeInto("txtPasswd1", "Newpass9"));
    engine::testing::find<engine::ui::EditBox>("txtPasswd1/#0")->pressReturn();
    ASSERT_TRUE(logintest::typeInto("txtPasswd2", "Newpass9"));
    engine::testing::find<engine::ui::EditBox>("txtPasswd2/#1")->pressReturn();
    ASSERT_TRUE(engine::testing::tap("btnDone"));
    ASSERT_TRUE(PumpUntil([&] { return !listener.results.empty(); }));
    EXPECT_EQ(listener.results, (std::vector<int>{0}));
    devserver::RegisterServiceModule::Account account;
    ASSERT_TRUE(Service()->Find("13800138000", account));
    EXPECT_EQ(account.password, "Newpass9");
    EXPECT_EQ(Service()->RefusedTokens(), 0);
}

TEST_F(RegisterServiceIntegration, AnotherKeyIsRefused) {
    AppSettings::Set(AppSettings::kRegisterSignKey, "11111111-2222-4333-8444-555555555555");
    Show(RegisterScene::createScene(&listener));
    ASSERT_TRUE(logintest::typeInto("txtPhoneNum", "13700137000"));
    engine::testing::find<engine::ui::EditBox>("txtPhoneNum/#1")->pressReturn();
    ASSERT_TRUE(engine::testing::tap("btnVerifyCode"));
    ASSERT_TRUE(PumpUntil([&] { return Service()->RefusedTokens() == 1; }));
}

}  // namespace
