// The sign-in state machine under a fake module: the first step, the name tables, the authenticators'
// requests and replies, the failure paths and the screens of replaced steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SignInTestKit.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/media/MessageBox.h"
#include "login/AccountSave.h"
#include "login/Authen.h"
#include "util/AppSettings.h"

namespace {

using signintest::Int;
using signintest::ListOf;
using signintest::Utf;

using Strings = std::vector<std::string>;

// The inherited helpers drive one Login: MakeLogin builds it, Go and GoText change its step by
// name, Current gives the step by type, and Step and Scene name what is current. The fake module_
// records calls and sent requests and delivers replies. Members are public so that the lambdas in
// the case tables can use them through a LoginTest reference.
class LoginTest : public signintest::SignInTest {
public:
    static engine::KeyValueStore* Store() { return engine::KeyValueStore::getInstance(); }
    // The request bytes that went out since the last look, as "opcode sub body".
    std::vector<signintest::FakeModule::Sent> Sent() { return module_.TakeSent(); }
};

TEST_F(LoginTest, TheFirstStepFollowsModeParamTheRememberedAccountAndTheSwitch) {
    // Unset is a state of its own: the key is missing from the store, which is not the same as a
    // stored "off".
    enum Switch { kUnset, kOff, kOn };
    struct Case {
        const char* what;
        int mode;
        const char* param;
        // The remembered account; null type: none.
        const char* name;
        const char* password;
        const char* type;
        Switch before;
        const char* step;
        bool connects;
        Switch after;
    };
    // Re-authentication mode and a launch user id both win over the remembered account. An account
    // that is complete for its type signs in by itself only if the switch is on. If the switch is
    // unset or off, the start screen shows and the switch is turned on, so the next launch signs
    // in: "lilei" with kUnset gives "Start", and with kOn "AutoAuthen 0 lilei". An incomplete or
    // unknown account leaves the switch alone. Type 2 needs a name but no password.
    const std::vector<Case> cases = {
        {"re-authentication", 1, "", "lilei", "pw", "0", kOn, "ReAuthen", false, kOn},
        {"a launch user id wins", 0, "10005", "lilei", "pw", "0", kUnset, "AutoAuthen 2 10005", true, kUnset},
        {"nothing remembered", 0, "", nullptr, nullptr, nullptr, kUnset, "Start", false, kUnset},
        {"first launch after remembering", 0, "", "lilei", "pw", "0", kUnset, "Start", false, kOn},
        {"switched off by someone", 0, "", "lilei", "pw", "0", kOff, "Start", false, kOn},
        {"name and password", 0, "", "lilei", "pw", "0", kOn, "AutoAuthen 0 lilei", true, kOn},
        {"teacher-student platform", 0, "", "sst", "pw", "1", kOn, "AutoAuthen 1 sst", true, kOn},
        {"education platform without password", 0, "", "10005", "", "2", kOn, "AutoAuthen 2 10005", true, kOn},
        {"education platform, first launch", 0, "", "10005", "", "2", kUnset, "Start", false, kOn},
        {"type 0 without password", 0, "", "lilei", "", "0", kOn, "Start", false, kOn},
        {"type 1 without password", 0, "", "sst", "", "1", kUnset, "Start", false, kUnset},
        {"type 2 without name", 0, "", "", "", "2", kUnset, "Start", false, kUnset},
        {"unknown type", 0, "", "lilei", "pw", "3", kUnset, "Start", false, kUnset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account file and the stored switch both outlast a Login, so each case starts by
        // removing them.
        ClearSavedAccount();
        Store()->deleteValueForKey(Login::kAutoAuthenKey);
        if (c.type) {
            ASSERT_TRUE(SaveAccount(c.name, c.password, c.type));
        }
        // For kUnset nothing is written, since the missing key is the state under test.
        if (c.before != kUnset) Store()->setBoolForKey(Login::kAutoAuthenKey, c.before == kOn);
        signintest::FakeModule module;
        // Declared after the module whose address it gets, so it is destroyed first.
        NiPointer<Login> login(new Login(&module, c.mode, c.param));
        login->OnInit();
        EXPECT_EQ(signintest::StepName(login->GetCurrentState()), c.step);
        // Looks at the last call alone: the steps that sign in by themselves end by asking for a
        // connection, the others must not.
        const bool connects = !module.calls.empty() && module.calls.back() == "RunCmd StartConnect";
        EXPECT_EQ(connects, c.connects);
        // hasKey is asked first, because getBoolForKey with its default false cannot tell a
        // missing key from "off".
        const Switch after = !Store()->hasKey(Login::kAutoAuthenKey)                  ? kUnset
                             : Store()->getBoolForKey(Login::kAutoAuthenKey, false) ? kOn
                                                                                      : kOff;
        EXPECT_EQ(after, c.after);
        login->OnShutdown();
        engine::testing::runPasses(1);
    }
}

TEST_F(LoginTest, AFileWithOnlyANameShowsTheStartScreen) {
    engine::ValueMap map;
    map["name"] = engine::Value("lilei");
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(map, AccountSavePath()));
    // Even with the switch on, a file without a type and a seal gives nothing to sign in with, so
    // no automatic step may begin.
    Store()->setBoolForKey(Login::kAutoAuthenKey, true);
    MakeLogin();
    EXPECT_EQ(Step(), "Start");
    EXPECT_EQ(Scene(), "StartScene");
}

TEST_F(LoginTest, NamesPickTheirStepsAndUnknownOnesGoUpOrAreIgnored) {
    MakeLogin();
    // Drops what building the Login itself called, so the checks below see the calls of one step
    // each.
    module_.TakeCalls();
    struct Case {
        const char* name;
        int a;
        const char* step;  // null: the module hears it
    };
    for (const Case& c : std::vector<Case>{{"Start", 0, "Start"},
                                           {"Authen", 0, "NameAuthen 0"},
                                           {"Authen", 1, "NameAuthen 1"},
                                           {"QRCodeAuthen", 0, "QRCodeAuthen"},
                                           {"ReAuthen", 0, "ReAuthen"},
                                           {"EnterWorld", 3, nullptr}}) {
        SCOPED_TRACE(c.name);
        Go(c.name, c.a);
        if (c.step) {
            EXPECT_EQ(Step(), c.step);
            EXPECT_EQ(module_.TakeCalls(), Strings{});
        } else {
            // Login has no step for this name, so it passes the change to the module with both
            // numbers, here 3 and 0.
            EXPECT_EQ(module_.TakeCalls(), Strings{std::string("ChangeState ") + c.name + " 3 0"});
        }
    }
    const std::string before = Step();
    // A text change with an unknown name goes nowhere: the step stays and the module hears
    // nothing.
    GoText("Nowhere", "a", "b");
    EXPECT_EQ(Step(), before);
    EXPECT_EQ(module_.TakeCalls(), Strings{});
    // A command that Login does not handle itself goes on to the module.
    login_->RunCmd("Exit", 0);
    EXPECT_EQ(module_.TakeCalls(), Strings{"RunCmd Exit"});

    // With a login token the sign-in uses it.
    Game::Instance()->SetLoginToken("tok-1");
    // The same call led to the name form above. With a token set it picks TokenAuthen, which asks
    // for a connection at once without waiting for the user.
    Go("Authen", 0);
    EXPECT_EQ(Step(), "TokenAuthen");
    EXPECT_EQ(module_.TakeCalls(), Strings{"RunCmd StartConnect"});
}

TEST_F(LoginTest, TheActionReachesTheStepAndWithoutAStepNothingHappens) {
    // OnInit was not called, so there is no current step and the action has no one to go to.
    NiPointer<Login> bare(new Login(&module_, 0, ""));
    bare->OnAction("key_back");  // no step yet
    EXPECT_EQ(module_.TakeCalls(), Strings{});
    MakeLogin();
    Go("Authen", 0);
    login_->OnAction("key_back");
    EXPECT_EQ(Step(), "Start");
}

TEST_F(LoginTest, EachAuthenticatorSendsItsRequestOncePerConnection) {
    struct Case {
        const char* what;
        std::function<void(LoginTest&)> begin;  // brings the step to where it waits for a connection
        std::uint32_t opcode;
        std::string body;
    };
    // Opcode 0x121010 carries a number and the texts: 1 for name and password, 2 for the
    // teacher-student platform, 3 for a scanned key. Opcode 0x121000 carries 11 with a login token
    // or 13 with a user id. The automatic steps send the same bodies as the forms. For the scanned
    // address the key is all that follows "key=", so "K-1&x=2" goes out whole.
    const std::vector<Case> cases = {
        {"name and password",
         [](LoginTest& t) {
             t.Go("Authen", 0);
             t.Current<NameAuthen>()->OnStart("lilei", "pw-1", 1);
         },
         0x121010, Int(1) + Utf("lilei") + Utf("pw-1")},
        {"teacher-student platform",
         [](LoginTest& t) {
             t.Go("Authen", 1);
             t.Current<NameAuthen>()->OnStart("sst", "pw-2", 2);
         },
         0x121010, Int(2) + Utf("sst") + Utf("pw-2")},
        {"login token",
         [](LoginTest& t) {
             Game::Instance()->SetLoginToken("tok-9");
             t.Go("Authen", 0);
         },
         0x121000, Int(11) + Utf("tok-9")},
        {"automatic, name", [](LoginTest& t) { t.GoText("AutoAuthen", "lilei", "pw-3"); }, 0x121010,
         Int(1) + Utf("lilei") + Utf("pw-3")},
        {"automatic, platform", [](LoginTest& t) { t.GoText("AutoAuthenSST", "sst", "pw-4"); }, 0x121010,
         Int(2) + Utf("sst") + Utf("pw-4")},
        {"automatic, user id", [](LoginTest& t) { t.GoText("AutoAuthenHe", "10005", ""); }, 0x121000,
         Int(13) + Utf("10005")},
        {"QR key",
         [](LoginTest& t) {
             t.Go("QRCodeAuthen");
             t.Current<QRCodeAuthen>()->OnComplete("https://portal/?key=K-1&x=2");
         },
         0x121010, Int(3) + Utf("K-1&x=2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The token outlasts a Login. Left over from the token case, it would turn a later
        // "Authen" into TokenAuthen.
        Game::Instance()->SetLoginToken("");
        MakeLogin();
        // A connection that comes before the step has anything to send must not produce a request;
        // the empty check on Sent below covers this call too.
        login_->OnConnected();  // the start screen has nothing to send
        c.begin(*this);
        EXPECT_EQ(module_.TakeCalls().back(), "RunCmd StartConnect");
        EXPECT_TRUE(login_->IsWaitingForConnection());
        EXPECT_TRUE(Sent().empty());
        login_->OnConnected();
        // The first call sends the request and ends the waiting, so the second finds nothing to
        // do. Sending twice would start two sign-ins on one connection.
        login_->OnConnected();  // told again on the same connection
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].opcode, c.opcode);
        EXPECT_EQ(sent[0].sub, 0u);
        EXPECT_EQ(sent[0].body, c.body);
        EXPECT_FALSE(login_->IsWaitingForConnection());
        // Shut down first, then release, then run a pass: steps are freed at the end of a pass,
        // and that has to happen before the next Login is built.
        login_->OnShutdown();
        login_ = nullptr;
        engine::testing::runPasses(1);
    }
}

TEST_F(LoginTest, TheFormWaitsForItsStartAndTheEducationPlatformFormOpensTheQRCodeSignIn) {
    MakeLogin();
    Go("Authen", 0);
    module_.TakeCalls();
    // The form is in view but OnStart has not been called, so a connection by itself sends
    // nothing.
    login_->OnConnected();
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(login_->IsWaitingForConnection());

    Go("Authen", 2);
    EXPECT_EQ(Scene(), "HeAuthenScene");
    // In mode 2 the typed name and password are not sent: starting opens the QR code step, which
    // has nothing to send until a key is scanned.
    Current<NameAuthen>()->OnStart("10005", "typed", 2);
    EXPECT_EQ(Step(), "QRCodeAuthen");
    login_->OnConnected();
    EXPECT_TRUE(Sent().empty());
}

// The fourteen texts of the log-in record behind a user id.
std::string LogInRecord(int uid) {
    std::string record = Utf(std::to_string(uid));
    // The user id is the first text and t1 to t13 follow, which makes 14.
    for (int i = 1; i < 14; ++i) record += Utf("t" + std::to_string(i));
    return record;
}

TEST_F(LoginTest, RepliesChooseSuccessOrFailure) {
    struct Case {
        const char* what;
        std::uint32_t opcode;
        std::string body;
        const char* step;
        bool failed;  // the account and token forgotten, the connection dropped
    };
    // Reply 0x141000 starts with a user id and succeeds above 0; reply 0x141010 starts with a
    // result, where 1 is success. The two bad user ids are followed by a complete record, to show
    // that it is the number that decides and not a missing record.
    const std::vector<Case> cases = {
        {"user id 0", 0x141000, Int(0) + LogInRecord(7), "NameAuthen 0", true},
        {"user id below 0", 0x141000, Int(-3) + LogInRecord(7), "NameAuthen 0", true},
        {"user id", 0x141000, Int(10001) + LogInRecord(10001), "RoleList", false},
        {"result 0", 0x141010, Int(0) + Utf("wrong"), "NameAuthen 0", true},
        {"result -1", 0x141010, Int(-1) + Utf(""), "NameAuthen 0", true},
        {"result 1, one account", 0x141010, Int(1) + Utf(ListOf({{10003, "\\u5f20\\u4f1f"}})), "SelectAccount",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker: if the record behind a refused user id were read, this text would be
        // overwritten with "7".
        actor_->SetUserIdText("before");
        // An older remembered account of another type. A failed sign-in through the form has to
        // forget this one too.
        ASSERT_TRUE(SaveAccount("10005", "", "2"));
        Game::Instance()->SetLoginToken("");
        MakeLogin();
        Go("Authen", 0);
        Current<NameAuthen>()->OnStart("lilei", "pw", 1);
        login_->OnConnected();
        Sent();
        module_.TakeCalls();
        module_.Reply(c.opcode, 0, [&](CUtlBuffer& b) { b.Put(c.body.data(), static_cast<int>(c.body.size())); });
        EXPECT_EQ(Step(), c.step);
        std::string name, password, type;
        EXPECT_EQ(GetSavedAccount(name, password, type), !c.failed);
        const Strings calls = module_.TakeCalls();
        // The connection has to be dropped by the first call. Calls are compared before indexing,
        // since a success may leave the list empty.
        EXPECT_EQ(!calls.empty() && calls[0] == "RunCmd RemoveNetwork", c.failed);
        if (c.opcode == 0x141000) {
            // The record is read only behind a user id.
            EXPECT_EQ(actor_->GetUserIdText(), c.failed ? "before" : "10001");
        }
        if (std::string(c.step) == "SelectAccount") {
            const auto sent = Sent();
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].opcode, 0x121011u);
            EXPECT_EQ(sent[0].sub, 10003u);
            EXPECT_EQ(Current<SelectAccount>()->GetAccounts()[0].trueName, "张伟");
        }
        login_->OnShutdown();
        login_ = nullptr;
        engine::testing::runPasses(1);
        // The flag for the first failure is static and outlasts the step, so a failure here would
        // otherwise change what the next one shows.
        NameAuthen::ResetFirstFailure();
    }
}

TEST_F(LoginTest, TheFirstNameFailureIsANoticeAndLaterOnesOfferAReset) {
    MakeLogin();
    Go("Authen", 0);
    // One whole attempt: start, connection, then a reply with result 0. The pass at the end lets
    // the notice or dialog come up before the checks.
    auto attempt = [this]() {
        Current<NameAuthen>()->OnStart("lilei", "bad", 1);
        login_->OnConnected();
        module_.Reply(0x141010, 0, [](CUtlBuffer& b) {
            b.PutInt(0);
            b.PutUTF("x");
        });
        engine::testing::runPasses(1);
    };
    attempt();
    EXPECT_TRUE(SceneShows("账号或密码错误"));
    // The first failure shows its text inside the scene; the platform dialog is kept for later
    // ones.
    EXPECT_TRUE(host::EngineJavaHelper::Shown().empty());
    EXPECT_EQ(Step(), "NameAuthen 0");
    EXPECT_FALSE(NameAuthen::IsFirstFailure());
    // The next connection carries the next attempt, and its reply still reaches the step.
    EXPECT_EQ(Sent().size(), 1u);
    attempt();
    EXPECT_EQ(Sent().size(), 1u);
    const auto shown = host::EngineJavaHelper::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "提示");
    EXPECT_EQ(shown[0].message, "账号或密码错误，如忘记密码，可尝试重置密码");
    EXPECT_EQ(shown[0].first, "不，谢谢");
    EXPECT_EQ(shown[0].second, "重置密码");

    // "不，谢谢" keeps the form; a third failure asks again.
    ASSERT_TRUE(host::EngineJavaHelper::Click(0));
    engine::testing::runPasses(1);
    EXPECT_EQ(Step(), "NameAuthen 0");
    attempt();
    // Shown keeps the dialogs that are already closed, so the third failure brings the count to 2.
    EXPECT_EQ(host::EngineJavaHelper::Shown().size(), 2u);
    ASSERT_TRUE(host::EngineJavaHelper::Click(1));
    engine::testing::runPasses(1);
    ASSERT_NE(Current<ForgotPassword>(), nullptr);
    EXPECT_EQ(Current<ForgotPassword>()->GetVerificationParam(), 2);  // the reset of mode 1
}

// Here a failure leads to the matching form and nothing more: no RemoveNetwork, and the remembered
// account stays. A failure on the form itself forgets the account and drops the connection.
TEST_F(LoginTest, AFailedAutomaticSignInKeepsTheConnectionAndTheAccount) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(SaveAccount("10005", "", "2"));
        MakeLogin();
        GoText(kind == 0 ? "AutoAuthen" : kind == 1 ? "AutoAuthenSST" : "AutoAuthenHe", "10005", "pw");
        EXPECT_EQ(Scene(), "AutoAuthenScene");
        login_->OnConnected();
        module_.TakeCalls();
        // The user id sign-in sends 0x121000 and is answered by 0x141000; the other two send
        // 0x121010 and are answered by 0x141010, which has a text behind the result.
        if (kind == 2) {
            module_.Reply(0x141000, 0, [](CUtlBuffer& b) { b.PutInt(0); });
        } else {
            module_.Reply(0x141010, 0, [](CUtlBuffer& b) {
                b.PutInt(0);
                b.PutUTF("");
            });
        }
        // The form opens in the mode of the step that failed: AutoAuthen gives 0, AutoAuthenSST 1
        // and AutoAuthenHe 2.
        EXPECT_EQ(Step(), "NameAuthen " + std::to_string(kind));
        EXPECT_EQ(module_.TakeCalls(), Strings{});
        std::string name, password, type;
        EXPECT_TRUE(GetSavedAccount(name, password, type));
        login_->OnShutdown();
        login_ = nullptr;
        engine::testing::runPasses(1);
    }
}

TEST_F(LoginTest, AFailedTokenLeadsToTheFormWithoutTheToken) {
    Game::Instance()->SetLoginToken("stale");
    MakeLogin();
    Go("Authen", 0);
    login_->OnConnected();
    engine::testing::runPasses(1);
    EXPECT_TRUE(SceneShows("正在验证账号"));
    module_.TakeCalls();
    module_.Reply(0x141000, 0, [](CUtlBuffer& b) { b.PutInt(0); });
    engine::testing::runPasses(1);
    EXPECT_EQ(module_.TakeCalls(), Strings{"RunCmd RemoveNetwork"});
    // The token has to go before the form is chosen. While it is set, "Authen" picks TokenAuthen,
    // and a refused token would be sent again and again.
    EXPECT_EQ(Game::Instance()->GetLoginToken(), "");
    EXPECT_EQ(Step(), "NameAuthen 0");
    EXPECT_FALSE(SceneShows("正在验证账号"));
}

TEST_F(LoginTest, ScannedTextsGiveAKeyOnlyWhenItIsShortPrintableText) {
    struct Case {
        std::string text;
        std::string key;
    };
    // The key is all that follows the first "key=", with no cut at '&' and no decoding, so
    // "a=1&key=K1&key=K2" gives "K1&key=K2". 1024 characters are accepted and 1025 are not. A
    // control character or a byte above ASCII rejects the whole key, while a space and '~' are
    // allowed.
    const std::vector<Case> cases = {
        {"no key here", ""},
        {"https://p/?key=", ""},
        {"https://p/?key=A&b=c", "A&b=c"},
        {"a=1&key=K1&key=K2", "K1&key=K2"},
        {"key=" + std::string(1024, 'x'), std::string(1024, 'x')},
        {"key=" + std::string(1025, 'x'), ""},
        {"key=ab\x01", ""},
        {"key=\xe4\xb8\xad", ""},
        {"key=a b~", "a b~"},
    };
    MakeLogin();
    for (const Case& c : cases) {
        // Shortened, because two of the texts are over a thousand characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(QRCodeAuthen::KeyOf(c.text), c.key);
        // A new step for each text, so that a key taken in the previous case cannot make this one
        // wait for a connection.
        Go("QRCodeAuthen");
        module_.TakeCalls();
        Current<QRCodeAuthen>()->OnHeUsersSelect("浙江");
        Current<QRCodeAuthen>()->OnScanning();
        // Scanning registers the step as the receiver of the result; OnScanResult finds it there
        // and not through the Login.
        EXPECT_EQ(QRCodeUtil::GetDelegate(), Current<QRCodeAuthen>());
        QRCodeUtil::OnScanResult(c.text);
        // A text without a usable key asks for no connection and leaves the step as it was, ready
        // for another scan.
        EXPECT_EQ(module_.TakeCalls(), c.key.empty() ? Strings{} : Strings{"RunCmd StartConnect"});
        EXPECT_EQ(login_->IsWaitingForConnection(), !c.key.empty());
    }
}

TEST_F(LoginTest, TheQRCodeRoad) {
    MakeLogin();
    Go("QRCodeAuthen");
    EXPECT_EQ(Scene(), "HeUsersScene");
    ASSERT_TRUE(engine::testing::tap("list/#10001/userinside/btn"));
    // The new screen becomes the running scene during a pass, so the scene is checked after one.
    engine::testing::runPasses(1);
    EXPECT_EQ(Scene(), "ScanningScene");
    EXPECT_EQ(Current<QRCodeAuthen>()->GetShownScreen(), 1);
    // While scanning, the back key returns to the list inside the same step; it does not leave the
    // step.
    login_->OnAction("key_back");
    engine::testing::runPasses(1);
    EXPECT_EQ(Scene(), "HeUsersScene");
    Current<QRCodeAuthen>()->OnHeUsersSelect("浙江");
    engine::testing::runPasses(1);
    Current<QRCodeAuthen>()->OnComplete("key=K-2");
    login_->OnConnected();
    // Takes out the request for K-2, so that the count after the second scan is for K-3 alone.
    Sent();

    // A failure: the alert with the service number, the connection dropped, account and token kept.
    AppSettings::Set(AppSettings::kCustomerServicePhone, "400-123");
    // Saved and set just before the failure, to show that this step, unlike the name form, keeps
    // both the account and the token.
    ASSERT_TRUE(SaveAccount("10005", "", "2"));
    Game::Instance()->SetLoginToken("tok");
    engine::testing::clearMessageBoxes();
    module_.TakeCalls();
    module_.Reply(0x141010, 0, [](CUtlBuffer& b) {
        b.PutInt(0);
        b.PutUTF("bad key");
    });
    const auto boxes = engine::testing::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "提示");
    EXPECT_EQ(boxes[0].text, "扫码验证失败，如有问题请联系客服400-123");
    EXPECT_EQ(module_.TakeCalls(), Strings{"RunCmd RemoveNetwork"});
    EXPECT_EQ(Game::Instance()->GetLoginToken(), "tok");
    std::string name, password, type;
    EXPECT_TRUE(GetSavedAccount(name, password, type));
    // The key was good for one try: the next connection waits for a new scan.
    EXPECT_FALSE(login_->IsWaitingForConnection());
    // A second scan on the same step has to ask for a new connection, since the failure dropped
    // the old one.
    Current<QRCodeAuthen>()->OnComplete("key=K-3");
    login_->OnConnected();
    ASSERT_EQ(Sent().size(), 1u);

    // Success: the list goes on with the QR source, and the chosen account is remembered.
    ClearSavedAccount();
    module_.Reply(0x141010, 0, [](CUtlBuffer& b) {
        b.PutInt(1);
        b.PutUTF(ListOf({{10005, "x"}}));
    });
    EXPECT_EQ(Step(), "SelectAccount");
    // The list had one account, so its choice went out by itself. For this reply a sub of 1 means
    // accepted and 0 refused.
    module_.Reply(0x141011, 1);
    EXPECT_EQ(Step(), "RoleList");
    // Saved with type 2 and an empty password, which the first step accepts for a later automatic
    // sign-in with the user id alone.
    ASSERT_TRUE(GetSavedAccount(name, password, type));
    EXPECT_EQ(name, "10005");
    EXPECT_EQ(password, "");
    EXPECT_EQ(type, "2");
}

TEST_F(LoginTest, AnOrdinaryAccountChoiceRemembersNothing) {
    MakeLogin();
    GoText("SelectAccount", ListOf({{10001, "a"}, {10002, "b"}}), "");
    EXPECT_EQ(Scene(), "UserListScene");
    // Two accounts need a choice by the user, so nothing is sent yet.
    EXPECT_TRUE(Sent().empty());
    Current<SelectAccount>()->OnUserListSelect(Current<SelectAccount>()->GetAccounts()[1]);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The id of the chosen account travels in the sub field, and the same id is set on the actor
    // before the reply arrives.
    EXPECT_EQ(sent[0].sub, 10002u);
    EXPECT_EQ(actor_->GetUserIdText(), "10002");
    module_.Reply(0x141011, 1);
    EXPECT_EQ(Step(), "RoleList");
    std::string name, password, type;
    // Saving the choice belongs to the QR code sign-in; a list reached in another way leaves no
    // account behind.
    EXPECT_FALSE(GetSavedAccount(name, password, type));
}

TEST_F(LoginTest, GetSaveAccountAnswersOnlyForTheFormsOwnType) {
    struct Case {
        const char* type;
        int mode;
        bool answers;
    };
    // The stored type and the mode of the form are the same number: "0" answers in mode 0, "1" in
    // mode 1, "2" in mode 2. Offered in another form, the account would be sent to the wrong
    // service.
    for (const Case& c : std::vector<Case>{{"0", 0, true}, {"0", 1, false}, {"1", 1, true}, {"2", 0, false},
                                           {"2", 2, true}, {"1", 0, false}}) {
        SCOPED_TRACE(std::string(c.type) + " in mode " + std::to_string(c.mode));
        ASSERT_TRUE(SaveAccount("lilei", "pw", c.type));
        NiPointer<NameAuthen> form(new NameAuthen(&module_, c.mode));
        // A refusal has to leave both outputs alone; "-" tells that from an empty name or
        // password.
        std::string name = "-", password = "-";
        EXPECT_EQ(form->GetSaveAccount(name, password), c.answers);
        EXPECT_EQ(name, c.answers ? "lilei" : "-");
        EXPECT_EQ(password, c.answers ? "pw" : "-");
    }
    // Unticking "remember" forgets the account; ticking again writes nothing.
    NiPointer<NameAuthen> form(new NameAuthen(&module_, 0));
    form->SetSaveAccount(true);
    std::string name, password, type;
    EXPECT_TRUE(GetSavedAccount(name, password, type));
    // The last case left an account of type "1", and this form has mode 0: unticking forgets the
    // account whatever its type.
    form->SetSaveAccount(false);
    EXPECT_FALSE(GetSavedAccount(name, password, type));
}

TEST_F(LoginTest, TheBackKeyActsOnTheScreenInView) {
    struct Case {
        const char* what;
        std::function<void(LoginTest&)> reach;
        const char* after;  // the step after the back key
        const char* scene;  // the screen in view then
    };
    // From the scanner the key goes back one screen within the step. The platform form, the
    // province list and both account lists return to the name form. The education platform form
    // stays where it is.
    const std::vector<Case> cases = {
        {"name form", [](LoginTest& t) { t.Go("Authen", 0); }, "Start", "StartScene"},
        {"platform form", [](LoginTest& t) { t.Go("Authen", 1); }, "NameAuthen 0", "AuthenScene"},
        {"education platform form", [](LoginTest& t) { t.Go("Authen", 2); }, "NameAuthen 2", "HeAuthenScene"},
        {"province list", [](LoginTest& t) { t.Go("QRCodeAuthen"); }, "NameAuthen 0", "AuthenScene"},
        {"scanning", [](LoginTest& t) {
             t.Go("QRCodeAuthen");
             t.Current<QRCodeAuthen>()->OnHeUsersSelect("浙江");
         }, "QRCodeAuthen", "HeUsersScene"},
        {"account list", [](LoginTest& t) { t.GoText("SelectAccount", ListOf({{1, "a"}, {2, "b"}}), ""); },
         "NameAuthen 0", "AuthenScene"},
        {"one account", [](LoginTest& t) { t.GoText("SelectAccount", ListOf({{1, "a"}}), ""); }, "NameAuthen 0",
         "AuthenScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLogin();
        c.reach(*this);
        // One pass puts the screen in view before the key is pressed, and one after it brings up
        // the screen that follows.
        engine::testing::runPasses(1);
        login_->OnAction("key_back");
        engine::testing::runPasses(1);
        EXPECT_EQ(Step(), c.after);
        EXPECT_EQ(Scene(), c.scene);
        login_->OnShutdown();
        login_ = nullptr;
        engine::testing::runPasses(1);
    }
}

TEST_F(LoginTest, TheFormsLinksLeadToTheirSteps) {
    struct Case {
        const char* what;
        std::function<void(NameAuthen&)> call;
        const char* step;
    };
    // Each call starts from the form of mode 1, so "NameAuthen 1" in the last row means that a
    // back of kind 3 changes nothing.
    const std::vector<Case> cases = {
        {"teacher-student platform", [](NameAuthen& s) { s.OnShiShengTong(); }, "NameAuthen 1"},
        {"other", [](NameAuthen& s) { s.OnOther(); }, "QRCodeAuthen"},
        {"back to the start", [](NameAuthen& s) { s.OnBack(1); }, "Start"},
        {"back to the form", [](NameAuthen& s) { s.OnBack(2); }, "NameAuthen 0"},
        {"back of another kind", [](NameAuthen& s) { s.OnBack(3); }, "NameAuthen 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLogin();
        Go("Authen", 1);
        c.call(*Current<NameAuthen>());
        EXPECT_EQ(Step(), c.step);
        login_->OnShutdown();
        login_ = nullptr;
        engine::testing::runPasses(1);
    }
}

TEST_F(LoginTest, TheStartScreenLeadsToTheFormOrToRegistration) {
    MakeLogin();
    EXPECT_EQ(Scene(), "StartScene");
    ASSERT_TRUE(engine::testing::tap("btnLogin"));
    engine::testing::runPasses(1);
    EXPECT_EQ(Step(), "NameAuthen 0");
    EXPECT_EQ(Scene(), "AuthenScene");
    // Back to the start screen, because the first tap has already left it.
    Go("Start");
    ASSERT_TRUE(engine::testing::tap("btnRegister"));
    engine::testing::runPasses(1);
    ASSERT_NE(Current<Register>(), nullptr);
    EXPECT_EQ(Scene(), "VerifyScene");
    // Registration from the start screen goes back to it.
    login_->OnAction("key_back");
    EXPECT_EQ(Step(), "Start");
}

TEST_F(LoginTest, TheRoleStepsEndTheSignIn) {
    MakeLogin();
    // The role steps send their request as soon as they begin and show no form to fill in.
    Go("RoleList");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x121001u);
    // The number is the count of roles: 0 leads to creating one, 2 to selecting one.
    module_.Reply(0x141001, 0, [](CUtlBuffer& b) { b.PutInt(0); });
    EXPECT_EQ(Step(), "CreateRole");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x121003u);
    EXPECT_EQ(sent[0].body, Int(0) + Int(1) + Utf(""));  // Login's look, gender and nickname
    // For this reply a sub of 0 means created and 1 failed, the reverse of the account reply
    // 0x141011. The list is then asked for again instead of assuming the new role.
    module_.Reply(0x141003, 0);
    EXPECT_EQ(Step(), "RoleList");
    // Takes out the second list request, so the next look finds the selection request alone.
    Sent();
    module_.Reply(0x141001, 0, [](CUtlBuffer& b) { b.PutInt(2); });
    EXPECT_EQ(Step(), "SelectRole");
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x121002u);
    EXPECT_EQ(sent[0].body, Int(0));
    module_.TakeCalls();
    // For the selection the result is in the body: 1 is success and 0 failure. Success ends the
    // sign-in with a single call to the module.
    module_.Reply(0x141002, 0, [](CUtlBuffer& b) { b.PutInt(1); });
    EXPECT_EQ(module_.TakeCalls(), Strings{"RunCmd OnSelectRoleDone"});
}

TEST_F(LoginTest, ARefusedStepShowsANoticeDropsTheConnectionAndStartsAgain) {
    struct Case {
        const char* what;
        std::function<void(LoginTest&)> refuse;
    };
    // A list counts as refused if it cannot be read, reports a result other than 1 or holds no
    // account. The refusals from the server use the sub field for account and creation, and the
    // body for the selection.
    const std::vector<Case> cases = {
        {"account refused",
         [](LoginTest& t) {
             t.GoText("SelectAccount", ListOf({{1, "a"}}), "");
             t.module_.Reply(0x141011, 0);
         }},
        {"list unreadable", [](LoginTest& t) { t.GoText("SelectAccount", "{\"ResultCode\":1,\"Value\":[{}]}", ""); }},
        {"list not accepted",
         [](LoginTest& t) { t.GoText("SelectAccount", "{\"ResultCode\":0,\"ResultMessage\":\"no\"}", ""); }},
        {"list empty", [](LoginTest& t) { t.GoText("SelectAccount", ListOf({}), ""); }},
        {"creation failed",
         [](LoginTest& t) {
             t.Go("CreateRole");
             t.module_.Reply(0x141003, 1);
         }},
        {"selection failed",
         [](LoginTest& t) {
             t.Go("SelectRole");
             t.module_.Reply(0x141002, 0, [](CUtlBuffer& b) { b.PutInt(0); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLogin();
        Go("Authen", 0);
        module_.TakeCalls();
        c.refuse(*this);
        engine::testing::runPasses(1);
        EXPECT_EQ(module_.TakeCalls(), Strings{"RunCmd RemoveNetwork"});
        EXPECT_TRUE(SceneShows("登录失败，请重试"));
        // The refused step stays current while its notice is in view; the change to the start
        // comes after the notice.
        EXPECT_NE(Step(), "Start");
        // Just longer than the notice stays, so the step has changed by the check below.
        engine::testing::advance(2.1);
        EXPECT_EQ(Step(), "Start");
        EXPECT_EQ(Scene(), "StartScene");
        login_->OnShutdown();
        login_ = nullptr;
        engine::testing::runPasses(1);
    }
}

TEST_F(LoginTest, AStepShutDownBeforeItsNoticeEndsStartsNothing) {
    MakeLogin();
    Go("CreateRole");
    module_.Reply(0x141003, 1);
    // Shut down while the notice is still in view. What the notice would do at its end must not
    // run on a step that is gone.
    login_->OnShutdown();
    // Longer than the 2.1 seconds after which the test above finds the start screen, so a change
    // that was still waiting would have shown up.
    engine::testing::advance(3);
    EXPECT_EQ(module_.TakeCalls(), Strings{"RunCmd RemoveNetwork"});
}

TEST_F(LoginTest, ReAuthenticationSignsInAgainOrLetsTheUserChooseAnother) {
    MakeLogin(1);
    EXPECT_EQ(Step(), "ReAuthen");
    EXPECT_EQ(Scene(), "ReAuthenScene");
    // Nothing remembered (the log-out forgot it): the start screen.
    ASSERT_TRUE(engine::testing::tap("btnGo"));
    engine::testing::runPasses(1);
    EXPECT_EQ(Step(), "Start");

    Go("ReAuthen");
    ASSERT_TRUE(SaveAccount("lilei", "pw", "0"));
    // Both are needed: with an account but the switch unset or off, the first step is the start
    // screen and not an automatic sign-in.
    Store()->setBoolForKey(Login::kAutoAuthenKey, true);
    module_.TakeCalls();
    ASSERT_TRUE(engine::testing::tap("btnGo"));
    engine::testing::runPasses(1);
    EXPECT_EQ(Step(), "AutoAuthen 0 lilei");
    EXPECT_EQ(module_.TakeCalls(), Strings{"RunCmd StartConnect"});

    Go("ReAuthen");
    // Choosing another account opens the form, although an account is remembered and the switch is
    // on.
    ASSERT_TRUE(engine::testing::tap("btnChange"));
    engine::testing::runPasses(1);
    EXPECT_EQ(Step(), "NameAuthen 0");
}

// Every widget of the running scene, tapped at its centre.
void TapEverything() {
    std::vector<engine::Node*> widgets;
    // A std::function, since the lambda has to call itself by name. Children of a hidden node are
    // still visited and are judged by their own visibility.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (dynamic_cast<engine::ui::Widget*>(node) && node->isVisible()) widgets.push_back(node);
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(engine::Director::getInstance()->getRunningScene());
    std::vector<engine::Vec2> centres;
    // All positions are worked out before the first tap, because a tap may change the scene and
    // free its nodes. After this loop no node pointer is used.
    for (engine::Node* w : widgets) centres.push_back(engine::testing::worldCenter(w));
    for (const engine::Vec2& at : centres) {
        engine::testing::tapAt(at);
        engine::testing::runPasses(1);
    }
    // The back key is another way into the screen's handlers, so it is tried as well.
    engine::testing::pressKey(engine::KeyCode::KEY_BACK);
    engine::testing::runPasses(1);
}

TEST_F(LoginTest, TheScreenOfAReplacedStepDoesNothingWhenTapped) {
    struct Case {
        const char* what;
        std::function<void(LoginTest&)> show;
    };
    const std::vector<Case> cases = {
        {"start screen", [](LoginTest& t) { t.Go("Start"); }},
        {"name form", [](LoginTest& t) { t.Go("Authen", 0); }},
        {"platform form", [](LoginTest& t) { t.Go("Authen", 1); }},
        {"province list", [](LoginTest& t) { t.Go("QRCodeAuthen"); }},
        {"scanning", [](LoginTest& t) {
             t.Go("QRCodeAuthen");
             t.Current<QRCodeAuthen>()->OnHeUsersSelect("浙江");
         }},
        {"account list", [](LoginTest& t) { t.GoText("SelectAccount", ListOf({{1, "a"}, {2, "b"}}), ""); }},
        {"re-authentication", [](LoginTest& t) { t.Go("ReAuthen"); }},
        {"registration", [](LoginTest& t) { t.Go("Register", 1); }},
        {"reset", [](LoginTest& t) { t.Go("Forgot", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLogin();
        c.show(*this);
        engine::testing::runPasses(1);
        const std::string shown = Scene();
        // The role steps show no screen: the old one stays in view.
        login_->ChangeState("RoleList", 0, 0);
        engine::testing::runPasses(1);
        // The old screen has to be in view still; otherwise the taps below would test some other
        // screen.
        EXPECT_EQ(Scene(), shown);
        // Leaving the old step and asking for the role list may have left entries here. With both
        // lists emptied, whatever is found later came from the taps.
        module_.TakeCalls();
        Sent();
        TapEverything();
        EXPECT_EQ(Step(), "RoleList");
        EXPECT_EQ(module_.TakeCalls(), Strings{});
        EXPECT_TRUE(Sent().empty());
        login_->OnShutdown();
        login_ = nullptr;
        engine::testing::runPasses(1);
    }
}

TEST_F(LoginTest, AStepReplacedInsideItsOwnCallbackLivesToTheEndOfThePass) {
    MakeLogin();
    Go("Authen", 0);
    // A plain pointer to the step that the reply will replace. It does not keep the step alive, so
    // it may be used only up to the pass at the end.
    GameState* form = login_->GetCurrentState();
    Current<NameAuthen>()->OnStart("lilei", "pw", 1);
    login_->OnConnected();
    module_.Reply(0x141000, 0, [](CUtlBuffer& b) {
        b.PutInt(10001);
        // Two separate temporaries with the same content; both live until the end of this
        // statement, so the pointer stays valid during the call.
        b.Put(LogInRecord(10001).data(), static_cast<int>(LogInRecord(10001).size()));
    });
    EXPECT_EQ(Step(), "RoleList");
    // Shut down, not yet freed: the memory checker would see a use after free here.
    EXPECT_EQ(form->GetDelegate(), nullptr);
    // The replaced step may be freed in this pass; `form` must not be used after it.
    engine::testing::runPasses(1);
}

TEST_F(LoginTest, TheDialogAndTheScannerForgetAStepThatWent) {
    MakeLogin();
    Go("QRCodeAuthen");
    Current<QRCodeAuthen>()->OnScanning();
    EXPECT_NE(QRCodeUtil::GetDelegate(), nullptr);
    Go("Authen", 0);
    // The step takes itself out when it is left, so a late result finds no receiver and
    // OnScanResult reports false.
    EXPECT_EQ(QRCodeUtil::GetDelegate(), nullptr);
    EXPECT_FALSE(QRCodeUtil::OnScanResult("key=late"));

    // Makes the order below certain: the first failure gives the notice and the second the dialog,
    // whatever earlier tests did.
    NameAuthen::ResetFirstFailure();
    Current<NameAuthen>()->OnStart("a", "b", 1);
    login_->OnConnected();
    module_.Reply(0x141010, 0, [](CUtlBuffer& b) { b.PutInt(0); });  // the notice
    Current<NameAuthen>()->OnStart("a", "b", 1);
    login_->OnConnected();
    module_.Reply(0x141010, 0, [](CUtlBuffer& b) { b.PutInt(0); });  // the dialog
    EXPECT_EQ(MessageBoxUtil::GetCurrentDelegate(), Current<NameAuthen>());
    Go("Start");
    EXPECT_EQ(MessageBoxUtil::GetCurrentDelegate(), nullptr);
    module_.TakeCalls();
    // The dialog is still up and takes the click, but the step behind it has gone. Button 1 would
    // have opened the reset, so the step must still be "Start" afterwards.
    ASSERT_TRUE(host::EngineJavaHelper::Click(1));
    engine::testing::runPasses(1);
    EXPECT_EQ(Step(), "Start");
    EXPECT_EQ(module_.TakeCalls(), Strings{});
}

}  // namespace
