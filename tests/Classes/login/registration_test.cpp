// Registration and the password reset under a fake module: the flow numbers the screens ask for, the
// verified number's accounts, the back key on the screen in view, the switches between the two, and the
// automatic sign-in with the new password.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SignInTestKit.h"
#include "login/AccountLists.h"

namespace {

using Strings = std::vector<std::string>;

// A verified number's reply: each element's user id and from-backup flag.
std::string Verified(const std::vector<std::pair<const char*, int>>& accounts) {
    std::string json = "{\"ResultCode\":1,\"ResultMessage\":\"ok\",\"Value\":[";
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        json += std::string(i ? "," : "") + "{\"Avatar\":\"\",\"UserId\":\"" + accounts[i].first +
                "\",\"TrueName\":\"n\",\"SchoolName\":\"s\",\"UserType\":1,\"FromBak\":" +
                std::to_string(accounts[i].second) + "}";
    }
    return json + "]}";
}

class RegistrationTest : public signintest::SignInTest {
public:
    Register* Reg() const { return Current<Register>(); }
    ForgotPassword* Forgot() const { return Current<ForgotPassword>(); }
    void Pass() { engine::testing::runPasses(1); }
    void Restart() {
        if (login_) login_->OnShutdown();
        login_ = nullptr;
        Pass();
        MakeLogin();
        module_.TakeCalls();
    }
};

TEST_F(RegistrationTest, TheScreensAskForTheFlowOfTheirStep) {
    struct Case {
        const char* name;
        int mode;
        int verification;
        int password;
        int list;  // 0: no list
    };
    for (const Case& c : std::vector<Case>{{"Register", 0, 1, 1, 0}, {"Register", 1, 1, 1, 0},
                                           {"Forgot", 1, 2, 2, 2}, {"Forgot", 2, 3, 3, 4}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.mode));
        Restart();
        Go(c.name, c.mode);
        EXPECT_EQ(Scene(), "VerifyScene");
        VerifyScene::IDelegate* verify = dynamic_cast<VerifyScene::IDelegate*>(login_->GetCurrentState());
        SetPasswordScene::IDelegate* password = dynamic_cast<SetPasswordScene::IDelegate*>(login_->GetCurrentState());
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify->GetVerificationParam(), c.verification);
        EXPECT_EQ(password->GetSetPasswordParam(), c.password);
        if (c.list) {
            EXPECT_EQ(Forgot()->GetUserListParam(), c.list);
        }
    }
}

TEST_F(RegistrationTest, TheVerifiedNumbersAccountsChooseTheNextScreen) {
    struct Case {
        const char* what;
        std::string reply;
        const char* scene;
        int step;
        bool notice;
    };
    const std::vector<Case> cases = {
        {"no account", Verified({}), "VerifyScene", 0, true},
        {"refused", "{\"ResultCode\":0,\"ResultMessage\":\"no\"}", "VerifyScene", 0, true},
        {"not JSON", "<html>", "VerifyScene", 0, true},
        {"a malformed element", Verified({{"1", 0}}).replace(Verified({{"1", 0}}).find("\"FromBak\":0"), 11, "\"FromBak\":\"x\""),
         "VerifyScene", 0, true},
        {"one account", Verified({{"10002", 1}}), "SetPasswordScene", 2, false},
        {"two accounts", Verified({{"10001", 0}, {"10002", 1}}), "UserListScene", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Go("Forgot", 1);
        Forgot()->OnVerificationNext("13800138000", "246810", c.reply);
        Pass();
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(Forgot()->GetStep(), c.step);
        EXPECT_EQ(SceneShows("没有学生用户列表"), c.notice);
        std::string phone, code;
        Forgot()->GetVerificationPhoneAndCode(phone, code);
        EXPECT_EQ(phone, "13800138000");
        EXPECT_EQ(code, "246810");
    }
}

TEST_F(RegistrationTest, TheChosenAccountGoesToThePasswordScreen) {
    MakeLogin();
    Go("Forgot", 1);
    Forgot()->OnVerificationNext("13800138000", "246810", Verified({{"10001", 0}, {"10002", 1}, {"10002", 0}}));
    Pass();
    std::string phone, code, userId = "-";
    int isbak = -1;
    Forgot()->GetSetPasswordParams(phone, code, userId, isbak);
    EXPECT_EQ(userId, "-");  // none chosen yet
    EXPECT_EQ(isbak, -1);
    UserListScene::data_t chosen;
    chosen.userId = "10002";
    Forgot()->OnUserListSelect(chosen);
    Pass();
    EXPECT_EQ(Scene(), "SetPasswordScene");
    Forgot()->GetSetPasswordParams(phone, code, userId, isbak);
    EXPECT_EQ(phone, "13800138000");
    EXPECT_EQ(code, "246810");
    EXPECT_EQ(userId, "10002");
    EXPECT_EQ(isbak, 1);  // the first of that user id
    chosen.userId = "99999";
    Forgot()->OnUserListSelect(chosen);  // not in the list
    EXPECT_EQ(Forgot()->GetStep(), 2);
}

TEST_F(RegistrationTest, ThePlatformsPupilsAreToldByTheFirstDigit) {
    struct Case {
        const char* userId;
        int type;
    };
    const std::vector<Case> cases = {{"30001", 0}, {"41234", 0}, {"51234", 1}, {"a3000", 1}, {"9", 1}, {"", 1}};
    std::string reply = "{\"ResultCode\":1,\"ResultMessage\":\"ok\",\"Value\":[";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The platform's list carries neither user type nor from-backup flag.
        reply += std::string(i ? "," : "") + "{\"Avatar\":\"\",\"UserId\":\"" + cases[i].userId +
                 "\",\"TrueName\":\"n\",\"SchoolName\":\"s\"}";
    }
    reply += "]}";
    CUtlVector<UserListScene::data_t> accounts;
    ASSERT_TRUE(ReadVerifiedAccounts(reply, 2, accounts));
    ASSERT_EQ(accounts.Count(), static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].userId);
        EXPECT_EQ(accounts[static_cast<int>(i)].userType, cases[i].type);
        EXPECT_EQ(accounts[static_cast<int>(i)].fromBak, 0);
        EXPECT_EQ(accounts[static_cast<int>(i)].gid, 0);
    }
    // The same list is malformed for the ordinary reset, which needs both numbers.
    EXPECT_FALSE(ReadVerifiedAccounts(reply, 1, accounts));
    EXPECT_EQ(accounts.Count(), 0);
}

TEST_F(RegistrationTest, TheBackKeyActsOnTheScreenInView) {
    struct Case {
        const char* what;
        const char* name;
        int mode;
        std::function<void(RegistrationTest&)> reach;
        const char* after;  // the module's step, or the scene when the step stays
    };
    auto verified = [](std::vector<std::pair<const char*, int>> accounts) {
        return [accounts](RegistrationTest& t) {
            t.Forgot()->OnVerificationNext("13800138000", "246810", Verified(accounts));
        };
    };
    const std::vector<Case> cases = {
        {"registration from the start screen", "Register", 1, nullptr, "Start"},
        {"registration from the form", "Register", 0, nullptr, "NameAuthen 0"},
        {"registration's password", "Register", 1,
         [](RegistrationTest& t) { t.Reg()->OnVerificationNext("13800138000", "246810", ""); }, "VerifyScene"},
        {"reset", "Forgot", 1, nullptr, "NameAuthen 0"},
        {"platform reset", "Forgot", 2, nullptr, "NameAuthen 1"},
        {"reset's list", "Forgot", 1, verified({{"1", 0}, {"2", 0}}), "VerifyScene"},
        {"password of the only account", "Forgot", 1, verified({{"1", 0}}), "VerifyScene"},
        {"password of one of two", "Forgot", 1,
         [verified](RegistrationTest& t) {
             verified({{"1", 0}, {"2", 0}})(t);
             t.Forgot()->OnUserListSelect(t.Forgot()->GetAccounts()[1]);
         },
         "UserListScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Go(c.name, c.mode);
        if (c.reach) c.reach(*this);
        Pass();
        login_->OnAction("key_back");
        Pass();
        const std::string step = Step();
        EXPECT_EQ(step == "other" ? Scene() : step, c.after);
    }
}

TEST_F(RegistrationTest, TheFlowsSwitchWhereTheNumberBelongsToTheOther) {
    MakeLogin();
    Go("Register", 1);
    Reg()->OnVerificationRegister();  // already registering
    EXPECT_NE(Reg(), nullptr);
    Reg()->OnVerificationResetPassword();  // the number is registered
    ASSERT_NE(Forgot(), nullptr);
    EXPECT_EQ(Forgot()->GetVerificationParam(), 2);
    Forgot()->OnVerificationResetPassword();  // already resetting
    EXPECT_NE(Forgot(), nullptr);
    Forgot()->OnVerificationRegister();  // not registered
    ASSERT_NE(Reg(), nullptr);
    // The registration of a reset goes back to the form.
    login_->OnAction("key_back");
    EXPECT_EQ(Step(), "NameAuthen 0");

    // The platform's reset has no registration to switch to.
    Go("Forgot", 2);
    Forgot()->OnVerificationRegister();
    EXPECT_NE(Forgot(), nullptr);
}

TEST_F(RegistrationTest, TheNewPasswordSignsInByItself) {
    struct Case {
        const char* name;
        int mode;
        const char* step;
    };
    for (const Case& c : std::vector<Case>{{"Register", 1, "AutoAuthen 0 13800138000"},
                                           {"Forgot", 1, "AutoAuthen 0 13800138000"},
                                           {"Forgot", 2, "AutoAuthen 1 13800138000"}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.mode));
        Restart();
        Go(c.name, c.mode);
        auto* verify = dynamic_cast<VerifyScene::IDelegate*>(login_->GetCurrentState());
        verify->OnVerificationNext("13800138000", "246810", Verified({{"10002", 0}}));
        Pass();
        EXPECT_EQ(Scene(), "SetPasswordScene");
        dynamic_cast<SetPasswordScene::IDelegate*>(login_->GetCurrentState())->OnSetPasswordNext("new-pw-1");
        EXPECT_EQ(Step(), c.step);
        EXPECT_EQ(module_.TakeCalls(), Strings{"RunCmd StartConnect"});
        login_->OnConnected();
        const auto sent = module_.TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, signintest::Int(c.mode == 2 ? 2 : 1) + signintest::Utf("13800138000") +
                                    signintest::Utf("new-pw-1"));
    }
}

}  // namespace
