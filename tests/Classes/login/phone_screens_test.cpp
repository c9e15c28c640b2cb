/*
 * Drives the phone verification and phone binding screens by typing and tapping, with a scripted
 * service as the HTTP transport, and checks what the user sees, what is sent and what the delegate
 * hears. A test scripts its answers first, then shows a scene with a recording delegate, acts on
 * it, and settles or advances time before it reads the outcome. The fixture resets state that
 * outlives a scene, such as the HTTP client, the dialog helper and the number handed from one
 * verification screen to the next. Scenes hold the delegate by pointer, so each test owns its
 * delegate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../http/HttpTestKit.h"
#include "EventServiceFixture.h"
#include "LoginTestKit.h"
#include "SpewCapture.h"
#include "engine/base/KeyValueStore.h"
#include "engine/network/HttpClient.h"
#include "engine/ui/widgets/Button.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "login/scene/AuthenPhoneScene.h"
#include "login/scene/SetPasswordScene.h"
#include "login/scene/VerifyScene.h"
#include "util/CoverLayer.h"
#include "util/MessageBoxUtil.h"
#include "util/ModalAlertDialog.h"

namespace {

using engine::testing::find;
using engine::testing::tap;
using logintest::BoxIn;
using logintest::EventService;
using logintest::typeInto;
using Parts = std::vector<std::pair<std::string, std::string>>;

// The text of the notice shown, or "".
std::string FirstText(engine::Node* node) {
    // Depth first in child order: the node's own text wins over its children's, and an empty text
    // counts as none, so the search goes on past it.
    std::string text;
    if (engine::testing::nodeText(node, &text) && !text.empty()) return text;
    for (engine::Node* child : node->getChildren()) {
        text = FirstText(child);
        if (!text.empty()) return text;
    }
    return std::string();
}
// Reads the notice that is up at the moment of the call. No cover and a cover without text both
// give "", so "" can stand for "no notice" in the checks.
std::string Notice() {
    CoverLayer* cover = ModalAlertDialog::GetNoticeCover();
    return cover ? FirstText(cover) : std::string();
}

engine::ui::Button* Button(const std::string& name) { return find<engine::ui::Button>(name); }
// False for a button that is not found as well as for a disabled one.
bool Enabled(const std::string& name) { return Button(name) && Button(name)->isEnabled(); }
std::string Title(const std::string& name) { return Button(name) ? Button(name)->getTitleText() : "<none>"; }

// Records the calls in order as strings, so comparing the whole vector also proves that nothing
// else was called. The phone and code go into the string; the reply is kept aside because tests
// only search it for a part.
struct VerifyDelegate : VerifyScene::IDelegate {
    int GetVerificationParam() override { return flow; }
    void OnVerificationBack() override { calls.push_back("OnVerificationBack"); }
    void OnVerificationNext(const std::string& phone, const std::string& code, const std::string& reply) override {
        calls.push_back("OnVerificationNext " + phone + " " + code);
        lastReply = reply;
    }
    void OnVerificationResetPassword() override { calls.push_back("OnVerificationResetPassword"); }
    void OnVerificationRegister() override { calls.push_back("OnVerificationRegister"); }
    // Both strings are empty unless a test sets them, which gives a screen with empty boxes, as on
    // a first visit.
    void GetVerificationPhoneAndCode(std::string& p, std::string& c) override {
        p = earlierPhone;
        c = earlierCode;
    }
    // Picks the command set the screen uses: 1 sends the Register commands, 2 the ForgetPass
    // commands, 3 the SendVerificationCode pair. Tests that leave it at 1 must script the Register
    // commands.
    int flow = 1;
    std::string earlierPhone;
    std::string earlierCode;
    std::vector<std::string> calls;
    std::string lastReply;
};

class PhoneScreensTest : public logintest::LoginSceneTest {
protected:
    void SetUp() override {
        LoginSceneTest::SetUp();
        AppSettings::Set(AppSettings::kEventAppKey, EventService::kTestKey);
        service_ = std::make_shared<EventService>();
        engine::network::HttpClient::getInstance()->setTransport(service_);
        // No workers by default; the two tests that call Hold() switch to one worker before they
        // show the screen.
        engine::network::HttpClient::getInstance()->setWorkerCount(0);
        // Two tests expect Shown() to be empty at their end, so no dialog from an earlier test may
        // remain.
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        // The number is static and outlives its scene; a leftover would fill the number box of the
        // next test's first screen.
        VerifyScene::SetPhoneNum("");
    }
    void TearDown() override {
        // The scene goes first, while the HTTP client and the Java helper it may still use exist;
        // both are taken down further below.
        Leave();
        VerifyScene::SetPhoneNum("");
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        engine::network::HttpClient::destroyInstance();
        LoginSceneTest::TearDown();
    }

    // The VerifyScene is the first child of the scene that createScene returns, hence the cast.
    // The result gives access to the screen's state, such as IsCountingDown(); tests that only
    // look at widgets ignore it.
    VerifyScene* ShowVerify(VerifyScene::IDelegate* delegate) {
        engine::Scene* scene = Show(VerifyScene::createScene(delegate));
        engine::testing::advance(0.2);  // the code button's set-up
        return dynamic_cast<VerifyScene*>(scene->getChildren().at(0));
    }
    // Runs pending work until the reply has been handled, but does not wait out timed effects:
    // after it the countdown still stands near 60 and a refusal's notice is still up. Use
    // advance() to let time pass.
    static void Settle() { engine::testing::runUntilIdle(); }

    // Shared with the HTTP client as its transport. A test that replaces it must also call
    // setTransport, or requests keep going to the old one.
    std::shared_ptr<EventService> service_;
};

// --- checks ---------------------------------------------------------------------------------------------------

TEST_F(PhoneScreensTest, PhoneAndCodeChecksShowTheirMessages) {
    struct Case {
        const char* phone;
        const char* code;
        const char* message;  // "" when both are valid
    };
    // Each invalid row breaks one rule and keeps the other field valid, so the order of the checks
    // does not matter: 1380013800 has 10 digits, 1380013800a has 11 characters but ends in a
    // letter, 12a4 has a letter inside.
    const std::vector<Case> cases = {
        {"", "1234", "手机号不能为空，请输入"},
        {"1380013800", "1234", "手机号长度不够，请重新输入"},
        {"1380013800a", "1234", "手机号格式不正确，请重新输入"},
        {"13800138000", "", "验证码不能为空"},
        {"13800138000", "12a4", "验证码格式不正确，请重新输入"},
        {"13800138000", "1234", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + "/" + c.code);
        VerifyDelegate delegate;
        ShowVerify(&delegate);
        if (*c.phone) {
            ASSERT_TRUE(typeInto("Node_Num", c.phone));
        }
        if (*c.code) {
            ASSERT_TRUE(typeInto("Node_Code", c.code));
        }
        const bool valid = !*c.message;
        EXPECT_EQ(Enabled("btnNext"), valid);
        // A layout may leave the button enabled; the screen still checks.
        Button("btnNext")->setEnabled(true);
        ASSERT_TRUE(tap("btnNext"));
        EXPECT_EQ(Notice(), c.message);
        // The service is kept across the rows, so this counts the requests of all rows so far. It
        // works because invalid rows send nothing and the only valid row is last; a row added
        // after it would start from 1.
        EXPECT_EQ(service_->Requests().size(), valid ? 1u : 0u);
    }
}

// --- the requests per flow --------------------------------------------------------------------------------------

TEST_F(PhoneScreensTest, EachFlowSendsItsCommandsAndParts) {
    // One row holds both requests of a flow: send belongs to btnCode, check to btnNext. Parts are
    // compared as vectors, so their order counts as well as their content.
    struct Case {
        int flow;
        int type;
        const char* send;
        Parts sendParts;
        const char* check;
        Parts checkParts;
    };
    const std::string phone = "13800138000";
    // Flow 3 differs in more than its commands: it uses type 1, calls the number "tel" instead of
    // "phone" and adds "from". In flow 2 only the check asks for the user, through "getuser" and
    // "getUserType".
    const std::vector<Case> cases = {
        {1, 0, "RegisterSendSms", {{"phone", phone}}, "RegisterCheckRandCode", {{"phone", phone}, {"code", "246810"}}},
        {2, 0, "ForgetPassSendSms", {{"phone", phone}}, "ForgetPassCheckRandCode",
         {{"phone", phone}, {"code", "246810"}, {"getuser", "1"}, {"getUserType", "student"}}},
        {3, 1, "SendVerificationCode", {{"tel", phone}, {"from", "vlearner"}}, "GetVerificationUserList",
         {{"tel", phone}, {"code", "246810"}, {"from", "vlearner"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        // A new service for each flow makes Requests() start empty, so exactly two entries, code
        // request then check, are expected each time.
        service_ = std::make_shared<EventService>();
        engine::network::HttpClient::getInstance()->setTransport(service_);
        service_->Answer(c.send, EventService::Envelope(1, "ok"));
        service_->Answer(c.check, EventService::Envelope(1, "ok", "[{\"UserId\":\"10001\"}]"));
        VerifyDelegate delegate;
        delegate.flow = c.flow;
        ShowVerify(&delegate);
        ASSERT_TRUE(typeInto("Node_Num", phone));
        ASSERT_TRUE(tap("btnCode"));
        // Must be read before Settle(): the busy notice disappears once the reply has been
        // handled.
        EXPECT_EQ(Notice(), "正在验证数据");
        Settle();
        ASSERT_TRUE(typeInto("Node_Code", "246810"));
        ASSERT_TRUE(tap("btnNext"));
        Settle();

        const auto requests = service_->Requests();
        ASSERT_EQ(requests.size(), 2u);
        for (const auto& r : requests) {
            EXPECT_EQ(r.problem, "") << r.cmd;
            EXPECT_EQ(r.type, c.type) << r.cmd;
        }
        EXPECT_EQ(requests[0].cmd, c.send);
        EXPECT_EQ(requests[0].parts, c.sendParts);
        EXPECT_EQ(requests[1].cmd, c.check);
        EXPECT_EQ(requests[1].parts, c.checkParts);
        // A single call for two accepted requests: the accepted code request tells the delegate
        // nothing, only the accepted check does.
        EXPECT_EQ(delegate.calls, std::vector<std::string>{"OnVerificationNext " + phone + " 246810"});
        EXPECT_NE(delegate.lastReply.find("10001"), std::string::npos);
    }
}

// --- the countdown ---------------------------------------------------------------------------------------------

TEST_F(PhoneScreensTest, AnAcceptedCodeRequestCountsDownToResend) {
    service_->Answer("RegisterSendSms", EventService::Envelope(1, "ok"));
    VerifyDelegate delegate;
    ShowVerify(&delegate);
    ASSERT_TRUE(typeInto("Node_Num", "13800138000"));
    EXPECT_EQ(Title("btnCode"), "发送验证码");
    ASSERT_TRUE(tap("btnCode"));
    Settle();
    engine::testing::advance(0.1);
    const std::string first = Title("btnCode");
    // Two values are allowed because a one-second tick may or may not have fallen in the time
    // passed so far; the check ten seconds later allows for the same.
    EXPECT_TRUE(first == "剩余60s" || first == "剩余59s") << first;
    EXPECT_EQ(Notice(), "");  // the busy notice is gone
    engine::testing::advance(10.0);
    EXPECT_TRUE(Title("btnCode") == "剩余50s" || Title("btnCode") == "剩余49s") << Title("btnCode");
    // Editing the number while it runs disables the button until the end.
    BoxIn("Node_Num")->deleteBackward();
    // Deleting the last 0 and typing it again restores 13800138000, so the button is disabled
    // because of the edit during the countdown and not because the number is invalid.
    BoxIn("Node_Num")->typeText("0");
    EXPECT_FALSE(Enabled("btnCode"));
    // 0.1 + 10 + 51 = 61.1 s since the reply, just past the 60 s countdown. The title then asks to
    // send again instead of returning to its first text.
    engine::testing::advance(51.0);
    EXPECT_EQ(Title("btnCode"), "重新发送");
    EXPECT_TRUE(Enabled("btnCode"));
}

// --- failures --------------------------------------------------------------------------------------------------

TEST_F(PhoneScreensTest, ARegisteredNumberOffersTheOtherFlowAndHandsTheNumberOver) {
    struct Case {
        int flow;
        const char* message;
        const char* second;
        const char* heard;
    };
    for (const Case& c : std::vector<Case>{
             {1, "该手机号码已被注册，如忘记密码，可尝试重置密码？", "重置密码", "OnVerificationResetPassword"},
             {2, "该号码未注册过Tessaly，是否直接去注册？", "注册", "OnVerificationRegister"}}) {
        SCOPED_TRACE(c.flow);
        // The same result -4 leads to opposite offers: flow 1 suggests resetting the password,
        // flow 2 registering. The dialog shows the screen's own message, not the "exists" sent by
        // the service.
        service_->Answer(c.flow == 1 ? "RegisterSendSms" : "ForgetPassSendSms", EventService::Envelope(-4, "exists"));
        VerifyDelegate delegate;
        delegate.flow = c.flow;
        ShowVerify(&delegate);
        ASSERT_TRUE(typeInto("Node_Num", "13900139000"));
        ASSERT_TRUE(tap("btnCode"));
        Settle();
        const auto shown = host::EngineJavaHelper::Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().title, "提示");
        EXPECT_EQ(shown.back().message, c.message);
        EXPECT_EQ(shown.back().first, "不，谢谢");
        EXPECT_EQ(shown.back().second, c.second);
        // Click counts from 0, so 1 is the second button, the one that accepts the offer.
        ASSERT_TRUE(host::EngineJavaHelper::Click(1));
        engine::testing::runPasses(2);
        EXPECT_EQ(delegate.calls, std::vector<std::string>{c.heard});

        // The next verification screen starts with the number and a usable code button.
        VerifyDelegate next;
        // Accepting leads to the other flow, so the next screen is opened as 2 after 1 and as 1
        // after 2.
        next.flow = c.flow == 1 ? 2 : 1;
        ShowVerify(&next);
        EXPECT_EQ(BoxIn("Node_Num")->getText(), "13900139000");
        EXPECT_TRUE(Enabled("btnCode"));
        // The number is handed over once: the new screen has taken it, and nothing is left for a
        // later one. Otherwise the second case would begin with a filled box and typeInto would
        // add to it.
        std::string handed;
        VerifyScene::GetPhoneNum(handed);
        EXPECT_EQ(handed, "");
    }
}

TEST_F(PhoneScreensTest, TheFirstButtonOfTheDialogMakesTheCodeButtonUsableAgain) {
    service_->Answer("RegisterSendSms", EventService::Envelope(-4, "exists"));
    VerifyDelegate delegate;
    ShowVerify(&delegate);
    ASSERT_TRUE(typeInto("Node_Num", "13900139000"));
    ASSERT_TRUE(tap("btnCode"));
    Settle();
    // Button 0 declines the offer, so the delegate hears nothing. The title checked below shows
    // that the refused request started no countdown.
    ASSERT_TRUE(host::EngineJavaHelper::Click(0));
    engine::testing::runPasses(2);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(Enabled("btnCode"));
    EXPECT_EQ(Title("btnCode"), "发送验证码");
}

TEST_F(PhoneScreensTest, RefusalsShowTheServicesMessageAndLeaveTheButtonUsable) {
    struct Case {
        const char* cmd;
        const char* button;
    };
    for (const Case& c : std::vector<Case>{{"RegisterSendSms", "btnCode"}, {"RegisterCheckRandCode", "btnNext"}}) {
        SCOPED_TRACE(c.cmd);
        // With result 0 the service's own text becomes the notice, unlike -4, where the screen
        // chooses the message and opens a dialog.
        service_->Answer(c.cmd, EventService::Envelope(0, "今日发送次数已达上限"));
        VerifyDelegate delegate;
        ShowVerify(&delegate);
        ASSERT_TRUE(typeInto("Node_Num", "13800138000"));
        ASSERT_TRUE(typeInto("Node_Code", "1234"));
        ASSERT_TRUE(tap(c.button));
        Settle();
        EXPECT_EQ(Notice(), "今日发送次数已达上限");
        EXPECT_TRUE(Enabled(c.button));
        EXPECT_TRUE(delegate.calls.empty());
    }
}

// A reply does not say which request it answers: a code tap while the check is out would have the check's
// refusal read as the code's and the code's acceptance as the check's.
TEST_F(PhoneScreensTest, TheCodeButtonWaitsForTheCheckInFlight) {
    service_->Answer("RegisterCheckRandCode", EventService::Envelope(0, "验证码错误"));
    service_->Answer("RegisterSendSms", EventService::Envelope(1, "ok"));
    VerifyDelegate delegate;
    VerifyScene* screen = ShowVerify(&delegate);
    ASSERT_TRUE(typeInto("Node_Num", "13800138000"));
    ASSERT_TRUE(typeInto("Node_Code", "111111"));
    ASSERT_TRUE(tap("btnNext"));
    // No Settle() comes between the two taps, so the check is still unanswered here. The tap must
    // be dropped, not queued: after settling, only the check has been sent.
    ASSERT_TRUE(tap("btnCode"));
    Settle();
    EXPECT_EQ(service_->Commands(), std::vector<std::string>{"RegisterCheckRandCode"});
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(Notice(), "验证码错误");
    EXPECT_TRUE(Enabled("btnNext"));
    // The dropped tap must not count as a code request either, or the 3 s limit would run for
    // something never sent.
    EXPECT_FALSE(screen->IsCodeRequestPending());

    // Once the check has been answered the code button sends again.
    engine::testing::advance(2.5);
    ASSERT_TRUE(tap("btnCode"));
    Settle();
    EXPECT_EQ(service_->Commands(), (std::vector<std::string>{"RegisterCheckRandCode", "RegisterSendSms"}));
    EXPECT_TRUE(screen->IsCountingDown());
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(PhoneScreensTest, NoReplyBodyIsANetworkError) {
    for (const char* button : {"btnCode", "btnNext"}) {
        SCOPED_TRACE(button);
        // This scripts a reply with an empty body, which differs from scripting nothing: an
        // unscripted command gets a 404.
        service_->Answer(std::string(button) == "btnCode" ? "RegisterSendSms" : "RegisterCheckRandCode", "");
        VerifyDelegate delegate;
        VerifyScene* screen = ShowVerify(&delegate);
        ASSERT_TRUE(typeInto("Node_Num", "13800138000"));
        ASSERT_TRUE(typeInto("Node_Code", "1234"));
        ASSERT_TRUE(tap(button));
        Settle();
        EXPECT_EQ(Notice(), "网络错误，请重试！");
        EXPECT_TRUE(Enabled(button));
        EXPECT_FALSE(screen->IsCodeRequestPending());
    }
}

// F16: a check that failed for good leaves the screen usable.
TEST_F(PhoneScreensTest, ACheckThatFailsForGoodEnablesNextAgain) {
    VerifyDelegate delegate;
    ShowVerify(&delegate);  // nothing scripted: every try gets a 404
    ASSERT_TRUE(typeInto("Node_Num", "13800138000"));
    ASSERT_TRUE(typeInto("Node_Code", "1234"));
    ASSERT_TRUE(tap("btnNext"));
    // Next stays disabled while the check is out, so a second tap cannot start another check; the
    // end of the last try must enable it again.
    EXPECT_FALSE(Enabled("btnNext"));
    Settle();
    // One tap makes three tries in all, and the service records each of them.
    EXPECT_EQ(service_->Requests().size(), 3u);
    EXPECT_TRUE(Enabled("btnNext"));
}

// A code request without a reply for 3 s ends with a message; its reply, when it comes later, is dropped.
TEST_F(PhoneScreensTest, ACodeRequestUnansweredForThreeSecondsIsGivenUp) {
    engine::network::HttpClient::getInstance()->setWorkerCount(1);
    service_->Hold();
    service_->Answer("RegisterSendSms", EventService::Envelope(1, "ok"));
    VerifyDelegate delegate;
    VerifyScene* screen = ShowVerify(&delegate);
    ASSERT_TRUE(typeInto("Node_Num", "13800138000"));
    ASSERT_TRUE(tap("btnCode"));
    engine::testing::advance(2.8);
    EXPECT_TRUE(screen->IsCodeRequestPending());
    // 2.8 + 0.3 = 3.1 s after the tap, so the two checks stand on either side of the 3 s limit.
    engine::testing::advance(0.3);
    EXPECT_FALSE(screen->IsCodeRequestPending());
    EXPECT_EQ(Notice(), "验证数据失败");
    service_->Release();
    EXPECT_TRUE(httptest::RunUntilTransfersDone());
    // The late reply is an acceptance, which would start the countdown if it were still read. The
    // unchanged first title below shows the same.
    EXPECT_FALSE(screen->IsCountingDown());
    EXPECT_EQ(Title("btnCode"), "发送验证码");
}

TEST_F(PhoneScreensTest, ReturningShowsTheEarlierNumberAndCode) {
    // Only the check is scripted, since a returning user goes on with the earlier code and
    // requests no new one.
    service_->Answer("RegisterCheckRandCode", EventService::Envelope(1, "ok"));
    VerifyDelegate delegate;
    delegate.earlierPhone = "13800138000";
    delegate.earlierCode = "5678";
    ShowVerify(&delegate);
    EXPECT_EQ(BoxIn("Node_Num")->getText(), "13800138000");
    EXPECT_EQ(BoxIn("Node_Code")->getText(), "5678");
    // Nothing has been typed, so the buttons must be enabled from the text filled in by the screen
    // and not only by edits.
    EXPECT_TRUE(Enabled("btnNext"));
    EXPECT_TRUE(Enabled("btnCode"));
    ASSERT_TRUE(tap("btnNext"));
    Settle();
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"OnVerificationNext 13800138000 5678"});
}

TEST_F(PhoneScreensTest, TheFlowPicksTheImageAndBackGoesBack) {
    for (int flow : {1, 2, 3}) {
        VerifyDelegate delegate;
        delegate.flow = flow;
        ShowVerify(&delegate);
        EXPECT_EQ(logintest::Visible("Image_Register"), flow == 1) << flow;
        // Flows 2 and 3 share one image; only flow 1 has its own.
        EXPECT_EQ(logintest::Visible("Image_Forgot"), flow != 1) << flow;
        EXPECT_TRUE(BoxIn("Node_Num")->isEditing()) << "an empty number gets the focus";
        ASSERT_TRUE(tap("btnBack"));
        EXPECT_EQ(delegate.calls, std::vector<std::string>{"OnVerificationBack"});
    }
}

TEST_F(PhoneScreensTest, DeleteButtonsClearTheirBoxes) {
    VerifyDelegate delegate;
    ShowVerify(&delegate);
    ASSERT_TRUE(typeInto("Node_Num", "13800138000"));
    EXPECT_TRUE(Enabled("btnCode"));
    ASSERT_TRUE(tap("btnDeleteNum"));
    EXPECT_EQ(BoxIn("Node_Num")->getText(), "");
    EXPECT_FALSE(Enabled("btnCode"));
    ASSERT_TRUE(typeInto("Node_Code", "12"));
    engine::testing::tapAt({1000, 600});
    // The box still holds "12", so the button hides because of the tap elsewhere and not because
    // the box is empty.
    EXPECT_FALSE(logintest::Visible("btnDeleteCode"));
}

// onExit withdraws the screen from the HTTP layer and stops its updater: a reply after it left reaches
// nothing, and the 3 s rule no longer runs (under a sanitizer).
TEST_F(PhoneScreensTest, LeavingWithdrawsTheScreen) {
    engine::network::HttpClient::getInstance()->setWorkerCount(1);
    service_->Hold();
    // A -4 would open the dialog if it still reached the screen, so the empty Shown() at the end
    // proves that the reply was dropped.
    service_->Answer("RegisterSendSms", EventService::Envelope(-4, "exists"));
    auto delegate = std::make_unique<VerifyDelegate>();
    VerifyScene* screen = ShowVerify(delegate.get());
    ASSERT_TRUE(typeInto("Node_Num", "13800138000"));
    ASSERT_TRUE(tap("btnCode"));
    // The screen must let go of the delegate before it is destroyed, since the screen itself lives
    // on until Leave().
    screen->ClearDelegate();
    delegate.reset();
    Leave();
    service_->Release();
    EXPECT_TRUE(httptest::RunUntilTransfersDone());
    // Passes the 3 s limit counted from the tap, so an updater still running would act on a screen
    // that has left.
    engine::testing::advance(4.0);
    EXPECT_TRUE(host::EngineJavaHelper::Shown().empty());
}

// Neither the number, the code nor a reply body reaches the log, through retries and refusals.
TEST_F(PhoneScreensTest, TheLogHoldsNoNumberCodeOrReply) {
    testsupport::SpewCapture spew;
    service_->Answer("ForgetPassSendSms", EventService::Envelope(1, "ok"));
    service_->Answer("ForgetPassCheckRandCode", EventService::Envelope(0, "验证码错误"));
    VerifyDelegate delegate;
    delegate.flow = 2;
    ShowVerify(&delegate);
    ASSERT_TRUE(typeInto("Node_Num", "1391234"));
    // typeInto appends, so the box now holds 13912345678. The search below uses only the first
    // part, which also catches a log line written when the number was half typed.
    ASSERT_TRUE(typeInto("Node_Num", "5678"));
    ASSERT_TRUE(tap("btnCode"));
    Settle();
    ASSERT_TRUE(typeInto("Node_Code", "864209"));
    ASSERT_TRUE(tap("btnNext"));  // refused
    Settle();
    engine::testing::advance(2.5);
    // Replaces the refusal for the second tap, so the log covers both a refused and an accepted
    // check. The id 73519 occurs only in this reply body, so finding it would mean that the body
    // was logged.
    service_->AlwaysAnswer("ForgetPassCheckRandCode",
                           EventService::Envelope(1, "ok", "[{\"UserId\":\"73519\",\"TrueName\":\"李雷\"}]"));
    ASSERT_TRUE(tap("btnNext"));
    Settle();
    ASSERT_EQ(delegate.calls.size(), 1u);
    // Without entries the loop below would pass without checking anything.
    ASSERT_FALSE(spew.Entries().empty());
    for (const auto& e : spew.Entries()) {
        for (const char* secret : {"1391234", "864209", "73519", "ResultMessage", "EventHandle"}) {
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
        }
    }
}

// --- the binding screen -----------------------------------------------------------------------------------------

struct BindDelegate : AuthenPhoneScene::IDelegate {
    void OnAuthenPhoneBack() override { calls.push_back("OnAuthenPhoneBack"); }
    void OnAuthenPhoneSkip() override { calls.push_back("OnAuthenPhoneSkip"); }
    void OnAuthenPhoneComplete() override { calls.push_back("OnAuthenPhoneComplete"); }
    // This id comes back in two places: as the "userId" part of the binding requests and at the
    // end of the key under which a skip is stored.
    void GetAuthenPhoneUid(std::string& uid) override { uid = "1001"; }
    std::vector<std::string> calls;
};

TEST_F(PhoneScreensTest, SkippingTheBindingIsRememberedOnce) {
    BindDelegate delegate;
    Show(AuthenPhoneScene::createScene(&delegate));
    EXPECT_FALSE(logintest::Visible("btnBack"));
    ASSERT_TRUE(tap("btnSkip"));
    // Holds if the second tap fails or if the button is disabled after it; the single recorded
    // call below shows that the skip was reported once.
    EXPECT_FALSE(tap("btnSkip") && Enabled("btnSkip"));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"OnAuthenPhoneSkip"});
    // The key ends in the uid, so a skip is remembered for each user separately.
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("AuthenPhoneSkip_1001"), 1);
}

TEST_F(PhoneScreensTest, BindingSendsItsCommandsAndCompletesOnAcceptance) {
    // Answers for the same command are used in the order given: the first tap on btnCode gets -4,
    // the second 1.
    service_->Answer("AuthenGetRandCode", EventService::Envelope(-4, "已绑定"));
    service_->Answer("AuthenGetRandCode", EventService::Envelope(1, "ok"));
    service_->Answer("AuthenCheckRCodeAndUpPhone", EventService::Envelope(1, "ok"));
    BindDelegate delegate;
    Show(AuthenPhoneScene::createScene(&delegate));
    engine::testing::advance(0.2);
    EXPECT_TRUE(BoxIn("Node_Num")->isEditing());
    EXPECT_FALSE(Enabled("btnCode"));
    ASSERT_TRUE(typeInto("Node_Num", "13700137000"));
    ASSERT_TRUE(tap("btnCode"));
    Settle();
    EXPECT_EQ(Notice(), "已绑定");  // no switch dialog here
    EXPECT_TRUE(host::EngineJavaHelper::Shown().empty());
    engine::testing::advance(2.5);  // the notice goes
    ASSERT_TRUE(tap("btnCode"));
    Settle();
    ASSERT_TRUE(typeInto("Node_Code", "1357"));
    ASSERT_TRUE(tap("btnComplete"));
    Settle();
    const auto requests = service_->Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Index 0 is the refused code request, 1 the accepted one and 2 the check. The binding check
    // calls the code "ckcode", unlike "code" in the verification flows.
    EXPECT_EQ(requests[1].parts, (Parts{{"phone", "13700137000"}, {"userId", "1001"}}));
    EXPECT_EQ(requests[2].cmd, "AuthenCheckRCodeAndUpPhone");
    EXPECT_EQ(requests[2].parts, (Parts{{"phone", "13700137000"}, {"ckcode", "1357"}, {"userId", "1001"}}));
    EXPECT_EQ(requests[2].problem, "");
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"OnAuthenPhoneComplete"});
}

}  // namespace
