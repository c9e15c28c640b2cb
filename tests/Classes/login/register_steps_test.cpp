#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>
#include <string>
#include <vector>

#include "LoginTestKit.h"
#include "SpewCapture.h"
#include "engine/network/HttpClient.h"
#include "engine/network/RecordingTransport.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "login/scene/ForgotPasswordScene.h"
#include "login/scene/RegisterScene.h"
#include "util/CoverLayer.h"
#include "util/HttpRequestUtil.h"
#include "util/ModalAlertDialog.h"
#include "vesk/Vesk.h"

using engine::network::RecordingTransport;
using engine::testing::find;
using engine::testing::tap;
using logintest::typeInto;

namespace {

constexpr const char* kKey = "0c1d2e3f-4a5b-4c6d-8e7f-0123456789ab";
constexpr const char* kPhone = "13800138000";
constexpr const char* kCode = "246810";

std::string FirstText(engine::Node* node) {
    std::string text;
    if (engine::testing::nodeText(node, &text) && !text.empty()) return text;
    for (engine::Node* child : node->getChildren()) {
        text = FirstText(child);
        if (!text.empty()) return text;
    }
    return std::string();
}
// The text of the dialog showing, or "".
std::string Told() {
    CoverLayer* cover = ModalAlertDialog::GetDialogCover();
    return cover ? FirstText(cover) : std::string();
}
std::string Notice() {
    CoverLayer* cover = ModalAlertDialog::GetNoticeCover();
    return cover ? FirstText(cover) : std::string();
}
engine::ui::Button* Button(const std::string& name) { return find<engine::ui::Button>(name); }
bool Enabled(const std::string& name) { return Button(name) && Button(name)->isEnabled(); }

std::string Reply(int code, const std::string& message = "") {
    return "{\"ResultCode\":" + std::to_string(code) + ",\"ResultMessage\":\"" + message + "\"}";
}

// The token as the service reckons it: HMAC-SHA1 of the signing text under the key, in lower-case hex.
std::string ExpectedToken(const std::string& query) {
    const std::string text = query + "&tykey=" + kKey + "&method=HMACSHA1&partner=sorvik";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), kKey, static_cast<int>(std::string(kKey).size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

struct Listener : RegisterScene::IListener, ForgotPasswordScene::IListener {
    void OnRegister(int result) override { results.push_back(result); }
    void OnForgotPassword(int result) override {
        boxesBefore.push_back(engine::testing::messageBoxes().size());
        results.push_back(result);
    }
    std::vector<int> results;
    std::vector<std::size_t> boxesBefore;
};

class RegisterStepsTest : public logintest::LoginSceneTest {
protected:
    void SetUp() override {
        LoginSceneTest::SetUp();
        AppSettings::Set(AppSettings::kRegisterSignKey, kKey);
        AppSettings::Set(AppSettings::kInterfaceServiceRoot, "http://127.0.0.1:9");
        transport_ = std::make_shared<RecordingTransport>();
        engine::network::HttpClient::getInstance()->setTransport(transport_);
        engine::network::HttpClient::getInstance()->setWorkerCount(0);
    }
    void TearDown() override {
        Leave();
        engine::network::HttpClient::destroyInstance();
        LoginSceneTest::TearDown();
    }

    RegisterScene* ShowRegister() {
        engine::Scene* scene = Show(RegisterScene::createScene(&listener_));
        return dynamic_cast<RegisterScene*>(scene->getChildren().at(0));
    }
    ForgotPasswordScene* ShowForgot() {
        engine::Scene* scene = Show(ForgotPasswordScene::createScene(&listener_));
        return dynamic_cast<ForgotPasswordScene*>(scene->getChildren().at(0));
    }
    // Answers the next request whose URL holds the command with the body (no body: an empty 200 reply).
    void Answer(const std::string& cmd, const std::string& body) {
        transport_->Push("cmd=" + cmd, RecordingTransport::Reply(200, body));
    }
    static void Settle() { engine::testing::runUntilIdle(); }
    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& call : transport_->Calls()) urls.push_back(call.url);
        return urls;
    }
    // Step 1 with a valid number typed and the code requested (answered with sendCode).
    void RequestCode(const std::string& sendCode) {
        ASSERT_TRUE(typeInto("txtPhoneNum", kPhone));
        engine::testing::find<engine::ui::EditBox>("txtPhoneNum/#1")->pressReturn();
        ASSERT_TRUE(Enabled("btnVerifyCode"));
        Answer("CheckPhone", sendCode);
        Answer("PhoneRndomCode", sendCode);
        ASSERT_TRUE(tap("btnVerifyCode"));
        Settle();
    }
    // On to the step after step 1, through the code check.
    void PassStep1() {
        RequestCode(Reply(1));
        engine::testing::advance(3.1);  // the notice of the code request goes
        ASSERT_TRUE(typeInto("txtCode", kCode));
        engine::testing::find<engine::ui::EditBox>("txtCode/#2")->pressReturn();
        Answer("CheckRndomCode", Reply(1));
        ASSERT_TRUE(tap("btnNext"));
        Settle();
    }
    void TypePasswords(const std::string& a, const std::string& b) {
        ASSERT_TRUE(typeInto("txtPasswd1", a));
        engine::testing::find<engine::ui::EditBox>("txtPasswd1/#0")->pressReturn();
        ASSERT_TRUE(typeInto("txtPasswd2", b));
        engine::testing::find<engine::ui::EditBox>("txtPasswd2/#1")->pressReturn();
    }

    std::shared_ptr<RecordingTransport> transport_;
    Listener listener_;
};

TEST(RegisterToken, Bin2HexWritesTwoLowerCaseDigitsPerByte) {
    const unsigned char bytes[] = {0x00, 0xAB};
    char out[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_STREQ(bin2hex(bytes, 2, out), "00ab");
}

TEST_F(RegisterStepsTest, TheTokenIsTheHmacOfTheQueryAndTheSameForTheSameQuery) {
    RegisterScene* scene = ShowRegister();
    const std::string query = std::string("cmd=CheckPhone&mobile=") + kPhone + "&sendcode=yes";
    const std::string token = scene->GetStep()->GetToken(query);
    EXPECT_EQ(token, ExpectedToken(query));
    EXPECT_EQ(token.size(), 40u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(scene->GetStep()->GetToken(query), token);
    EXPECT_NE(scene->GetStep()->GetToken(query + "1"), token);
    EXPECT_EQ(scene->GetStep()->MakeUrl(query),
              "http://127.0.0.1:9/gamegroupinterface/RegisterUser.ashx?" + query + "&token=" + token);

    RequestCode(Reply(1));
    ASSERT_EQ(Urls().size(), 1u);
    EXPECT_EQ(Urls()[0], scene->GetStep()->MakeUrl(query));
}

TEST_F(RegisterStepsTest, StepOneAnswersToTheCodeRequest) {
    const struct {
        std::string reply;
        bool codeBoxOn;
        bool counting;
        const char* told;
    } cases[] = {
        {Reply(1), true, true, ""},
        {Reply(-3), false, true, ""},
        {Reply(-4), false, false, "该手机号已经被注册"},
        {"", false, false, "网络异常，请重试"},
        {"{broken", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        RegisterScene* scene = ShowRegister();
        RequestCode(c.reply);
        auto* step = dynamic_cast<RegisterStep1*>(scene->GetStep());
        ASSERT_NE(step, nullptr);
        EXPECT_FALSE(step->IsCodeRequestPending());
        EXPECT_EQ(find<engine::ui::EditBox>("txtCode/#2")->isEnabled(), c.codeBoxOn);
        EXPECT_EQ(step->IsCountingDown(), c.counting);
        EXPECT_EQ(find<engine::ui::EditBox>("txtPhoneNum/#1")->isEnabled(), !c.counting);
        EXPECT_EQ(Told(), c.told);
        if (c.reply == Reply(-3) || c.reply == Reply(-4)) {
            EXPECT_EQ(Notice(), "") << "the notice is taken away";
        }
        ModalAlertDialog::EndTell();
        ModalAlertDialog::EndNotify();
    }
}

TEST_F(RegisterStepsTest, TheCountdownTitlesTheCodeButtonUntilItEnds) {
    ShowRegister();
    RequestCode(Reply(1));
    EXPECT_EQ(Button("btnVerifyCode")->getTitleText(), "发送验证码(60)");
    engine::testing::advance(30.0, 0.5f);
    EXPECT_EQ(Button("btnVerifyCode")->getTitleText(), "发送验证码(30)");
    EXPECT_FALSE(Enabled("btnVerifyCode"));
    engine::testing::advance(31.0, 0.5f);
    EXPECT_EQ(Button("btnVerifyCode")->getTitleText(), "获取验证码");
    EXPECT_TRUE(Enabled("btnVerifyCode"));
}

TEST_F(RegisterStepsTest, StepOneAnswersToTheCodeCheck) {
    const struct {
        std::string reply;
        int step;           // the step shown afterwards
        bool codeCleared;
        const char* told;
    } cases[] = {
        {Reply(1), 2, false, ""},
        {Reply(0), 1, true, "请输入正确的验证码"},
        {Reply(-3), 1, true, ""},
        {Reply(7), 1, false, ""},
        {"", 1, true, "网络异常，请重试"},
        {"[1,2]", 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        RegisterScene* scene = ShowRegister();
        RequestCode(Reply(1));
        engine::testing::advance(3.1);
        ASSERT_TRUE(typeInto("txtCode", kCode));
        find<engine::ui::EditBox>("txtCode/#2")->pressReturn();
        ASSERT_TRUE(Enabled("btnNext"));
        Answer("CheckRndomCode", c.reply);
        ASSERT_TRUE(tap("btnNext"));
        Settle();
        EXPECT_EQ(Told(), c.told);
        if (c.step == 2) {
            EXPECT_NE(dynamic_cast<RegisterStep2*>(scene->GetStep()), nullptr);
            EXPECT_EQ(scene->GetPhoneNumber(), kPhone);
            EXPECT_EQ(find<engine::ui::Text>("txtPhone")->getString(), kPhone);
            EXPECT_EQ(engine::testing::findNode("txtCode"), nullptr) << "step 1's layout left the scene";
        } else {
            ASSERT_NE(dynamic_cast<RegisterStep1*>(scene->GetStep()), nullptr);
            EXPECT_EQ(find<engine::ui::EditBox>("txtCode/#2")->getText().empty(), c.codeCleared);
            EXPECT_EQ(Enabled("btnNext"), !c.codeCleared);
        }
        ModalAlertDialog::EndTell();
    }
}

TEST_F(RegisterStepsTest, TheCodeButtonWaitsForTheCheckInFlight) {
    RegisterScene* scene = ShowRegister();
    RequestCode(Reply(1));
    engine::testing::advance(61.0, 0.5f);  // the countdown ends: the code button is back
    ASSERT_TRUE(Enabled("btnVerifyCode"));
    ASSERT_TRUE(typeInto("txtCode", kCode));
    find<engine::ui::EditBox>("txtCode/#2")->pressReturn();
    Answer("CheckRndomCode", Reply(0));
    Answer("CheckPhone", Reply(1));
    ASSERT_TRUE(tap("btnNext"));
    ASSERT_TRUE(tap("btnVerifyCode"));
    Settle();
    // The refused check is read as the check's answer, not as the code request's.
    ASSERT_EQ(Urls().size(), 2u);
    EXPECT_NE(Urls()[1].find("cmd=CheckRndomCode"), std::string::npos) << Urls()[1];
    EXPECT_EQ(Told(), "请输入正确的验证码");
    auto* step = dynamic_cast<RegisterStep1*>(scene->GetStep());
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->IsCodeRequestPending());
    ModalAlertDialog::EndTell();

    // Once the check has been answered the code button sends again.
    ASSERT_TRUE(tap("btnVerifyCode"));
    Settle();
    ASSERT_EQ(Urls().size(), 3u);
    EXPECT_NE(Urls()[2].find("cmd=CheckPhone"), std::string::npos) << Urls()[2];
    EXPECT_TRUE(step->IsCountingDown());
}

TEST_F(RegisterStepsTest, StepTwoChecksThePasswords) {
    const struct {
        const char* password;
        const char* confirmation;
        const char* told;  // "" when accepted
    } cases[] = {
        {"abc12", "abc12", "密码不能小于6位"},
        {"abc123", "abc124", "两次输入的密码不一致，请重新输入"},
        {"abc12密", "abc12密", "密码只能是数字，请重新输入"},
        {"abc 123", "abc 123", "密码只能是数字，请重新输入"},
        {"Abc123", "Abc123", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(RegisterStep2::CheckPasswd(c.password, c.confirmation), c.told);
    }
    RegisterScene* scene = ShowRegister();
    PassStep1();
    EXPECT_FALSE(Enabled("btnDone"));
    TypePasswords("abc12", "abc12");
    ASSERT_TRUE(Enabled("btnDone"));
    ASSERT_TRUE(tap("btnDone"));
    EXPECT_EQ(Told(), "密码不能小于6位");
    ModalAlertDialog::EndTell();
    // The clear button of the first box empties it and the done button waits for both again.
    ASSERT_TRUE(Enabled("btnPwClear1"));
    ASSERT_TRUE(tap("btnPwClear1"));
    EXPECT_EQ(find<engine::ui::EditBox>("txtPasswd1/#0")->getText(), "");
    EXPECT_FALSE(Enabled("btnPwClear1"));
    ASSERT_TRUE(tap("btnPwClear2"));
    EXPECT_EQ(find<engine::ui::EditBox>("txtPasswd2/#1")->getText(), "");
    TypePasswords("Abc123", "Abc123");
    ASSERT_TRUE(tap("btnDone"));
    EXPECT_NE(dynamic_cast<RegisterStep3*>(scene->GetStep()), nullptr);
    EXPECT_EQ(scene->GetPasswd(), "Abc123");
}

TEST_F(RegisterStepsTest, StepThreeStartsAsABoyInGradeOneAndDimsTheChoice) {
    RegisterScene* scene = ShowRegister();
    PassStep1();
    TypePasswords("Abc123", "Abc123");
    ASSERT_TRUE(tap("btnDone"));
    auto* step = dynamic_cast<RegisterStep3*>(scene->GetStep());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetGender(), "男");
    EXPECT_EQ(step->GetGrade(), 1);
    EXPECT_FALSE(Button("btnMale")->isBright());
    EXPECT_TRUE(Button("btnFemale")->isBright());
    ASSERT_TRUE(tap("btnGrade_3"));
    EXPECT_EQ(step->GetGrade(), 3);
    for (int g = 1; g <= 6; ++g) {
        EXPECT_EQ(Button("btnGrade_" + std::to_string(g))->isBright(), g != 3) << g;
    }
    ASSERT_TRUE(tap("btnFemale"));
    EXPECT_EQ(step->GetGender(), "女");
    EXPECT_FALSE(Button("btnFemale")->isBright());
    EXPECT_TRUE(Button("btnMale")->isBright());
    // Without a nickname nothing is sent.
    const std::size_t sent = Urls().size();
    ASSERT_TRUE(tap("btnDone"));
    EXPECT_EQ(Told(), "请填入您的昵称");
    EXPECT_EQ(Urls().size(), sent);
}

TEST_F(RegisterStepsTest, StepThreeAnswersToTheRegistration) {
    const struct {
        std::string reply;
        std::vector<int> results;
        const char* told;
        bool box;
    } cases[] = {
        {Reply(1), {0}, "", true},
        {Reply(-3, "昵称已被使用"), {}, "昵称已被使用", false},
        {Reply(0), {}, "其他错误", false},
        {Reply(5), {}, "", false},
        {"", {}, "网络异常，请重试", false},
        {"not json", {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        listener_.results.clear();
        engine::testing::clearMessageBoxes();
        ShowRegister();
        PassStep1();
        TypePasswords("Abc123", "Abc123");
        ASSERT_TRUE(tap("btnDone"));
        ASSERT_TRUE(typeInto("txtNick", "快乐&cmd=x"));
        Answer("Register", c.reply);
        ASSERT_TRUE(tap("btnDone"));
        Settle();
        EXPECT_EQ(listener_.results, c.results);
        EXPECT_EQ(Told(), c.told);
        const auto boxes = engine::testing::messageBoxes();
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes[0].text, "帐号注册成功，请登录");
            EXPECT_EQ(boxes[0].title, "提示");
        }
        ModalAlertDialog::EndTell();
    }
    // Each value is encoded on its own, so "&" in the nickname cannot start a parameter of its own.
    const std::string url = Urls().back();
    EXPECT_NE(url.find("&babyname=" + Vesk::UrlEncodeComponent("快乐&cmd=x") + "&grade=1&sex="), std::string::npos) << url;
    EXPECT_EQ(url.find("&cmd=x"), std::string::npos);
}

TEST_F(RegisterStepsTest, PasswordRequestsGoOnlyToASafeRoot) {
    const struct {
        const char* root;
        bool sent;
    } cases[] = {{"http://127.0.0.1:9", true}, {"https://service.test", true}, {"http://service.test", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        ShowRegister();
        PassStep1();
        TypePasswords("Abc123", "Abc123");
        ASSERT_TRUE(tap("btnDone"));
        ASSERT_TRUE(typeInto("txtNick", "小明"));
        AppSettings::Set(AppSettings::kInterfaceServiceRoot, c.root);
        const std::size_t before = Urls().size();
        Answer("Register", Reply(5));
        ASSERT_TRUE(tap("btnDone"));
        Settle();
        EXPECT_EQ(Urls().size(), before + (c.sent ? 1 : 0));
        EXPECT_EQ(Told(), c.sent ? "" : "网络异常，请重试");
        ModalAlertDialog::EndTell();
        AppSettings::Set(AppSettings::kInterfaceServiceRoot, "http://127.0.0.1:9");
    }
}

TEST_F(RegisterStepsTest, TheFirstStepBackAndTheLastStepReachTheListener) {
    ShowRegister();
    ASSERT_TRUE(tap("btnPrev"));
    EXPECT_EQ(listener_.results, (std::vector<int>{-1}));
}

TEST_F(RegisterStepsTest, TheForgottenPasswordFlowChangesThePassword) {
    const struct {
        std::string reply;
        std::vector<int> results;
        const char* told;
    } cases[] = {
        {Reply(1), {0}, ""},
        {Reply(-3, "用户不存在"), {}, "用户不存在"},
        {Reply(0), {}, "修改失败"},
        {"", {}, ""},
        {"{\"ResultCode\":{\"x\":1}}", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        listener_.results.clear();
        listener_.boxesBefore.clear();
        engine::testing::clearMessageBoxes();
        ForgotPasswordScene* scene = ShowForgot();
        EXPECT_EQ(find<engine::ui::Text>("txtTitle")->getString(), "找回密码");
        PassStep1();
        ASSERT_NE(dynamic_cast<ForgotStep2*>(scene->GetStep()), nullptr);
        EXPECT_EQ(find<engine::ui::Text>("txtTitle")->getString(), "找回密码");
        TypePasswords("Abc123", "Abc123");
        Answer("UpdateMailPass", c.reply);
        ASSERT_TRUE(tap("btnDone"));
        Settle();
        EXPECT_EQ(listener_.results, c.results);
        EXPECT_EQ(Told(), c.told);
        if (!c.results.empty()) {
            EXPECT_EQ(listener_.boxesBefore, (std::vector<std::size_t>{1})) << "the box shows before the listener";
            EXPECT_EQ(engine::testing::messageBoxes()[0].text, "密码修改成功，请登录");
        } else {
            EXPECT_NE(dynamic_cast<ForgotStep2*>(scene->GetStep()), nullptr) << "the user may press done again";
        }
        ModalAlertDialog::EndTell();
    }
    const std::vector<std::string> urls = Urls();
    ASSERT_GE(urls.size(), 3u);
    EXPECT_NE(urls[0].find(std::string("?cmd=PhoneRndomCode&mobile=") + kPhone + "&token="), std::string::npos)
        << "no &sendcode=yes: " << urls[0];
    EXPECT_NE(urls[2].find(std::string("?cmd=UpdateMailPass&mobile=") + kPhone + "&oldpass=&newpass=Abc123&token="),
              std::string::npos);
}

TEST_F(RegisterStepsTest, TheLogHoldsNoPasswordCodeOrReply) {
    testsupport::SpewCapture spew;
    ShowRegister();
    PassStep1();
    TypePasswords("Secret77", "Secret77");
    ASSERT_TRUE(tap("btnDone"));
    ASSERT_TRUE(typeInto("txtNick", "小明"));
    Answer("Register", Reply(1, "REPLY-TEXT"));
    ASSERT_TRUE(tap("btnDone"));
    Settle();
    ShowForgot();
    PassStep1();
    TypePasswords("Other88", "Other88");
    Answer("UpdateMailPass", Reply(-3, "REPLY-TEXT"));
    ASSERT_TRUE(tap("btnDone"));
    Settle();
    ASSERT_GE(Urls().size(), 6u);
    for (const auto& entry : spew.Entries()) {
        for (const char* secret : {"Secret77", "Other88", kCode, "REPLY-TEXT", "ResultMessage", "token="}) {
            EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
        }
    }
}

TEST_F(RegisterStepsTest, ThePanelClosesWithItsButton) {
    engine::Scene* scene = Show(engine::Scene::create());
    RegiesterPanel* panel = RegiesterPanel::create();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    ASSERT_TRUE(tap("Button_1"));
    EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace
