/*
 * Drives the sign-in forms and the waiting screen with taps, typed text and focus changes, and
 * checks the widgets and what the listener hears. ShowForm builds the pupils' or the teachers'
 * form around a Listener that records its calls as lines of text, so a test compares whole lists
 * of strings. Showing a form already produces one SetSaveAccount call, so tests either expect that
 * entry or clear the list before their own tap. The form holds the listener by raw pointer; a test
 * that frees it early has to call ClearListener first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoginTestKit.h"
#include "SpewCapture.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/TextField.h"
#include "login/scene/AuthenScene.h"
#include "login/scene/AutoAuthenScene.h"
#include "util/VersionUtil.h"

namespace {

using engine::testing::find;
using engine::testing::tap;
using logintest::BoxIn;
using logintest::typeInto;

// Calls are stored with their arguments in one string, such as "OnStart lilei pw 1", so one
// comparison covers order, content and number of calls. Requests for the remembered account are
// counted in `asked` and not listed.
struct Listener : AuthenScene::IListener {
    void OnStart(const char* name, const char* password, int kind) override {
        calls.push_back("OnStart " + std::string(name) + " " + password + " " + std::to_string(kind));
    }
    void OnRegister() override { calls.push_back("OnRegister"); }
    void OnForgotPassword(int kind) override { calls.push_back("OnForgotPassword " + std::to_string(kind)); }
    bool GetSaveAccount(std::string& name, std::string& password) override {
        // Counted before the check, so a request that gets no account is seen too. On false both
        // outputs stay as they were.
        ++asked;
        if (!remembered) return false;
        name = savedName;
        password = savedPassword;
        return true;
    }
    void SetSaveAccount(bool save) override { calls.push_back(save ? "SetSaveAccount 1" : "SetSaveAccount 0"); }
    void OnBack(int kind) override { calls.push_back("OnBack " + std::to_string(kind)); }
    void OnShiShengTong() override { calls.push_back("OnShiShengTong"); }
    void OnOther() override { calls.push_back("OnOther"); }

    std::vector<std::string> calls;
    bool remembered = false;
    std::string savedName = "lilei";
    std::string savedPassword = "pw1234";
    int asked = 0;
};

// A missing button gives false just as a disabled one does.
bool LoginEnabled() {
    auto* button = find<engine::ui::Button>("btnLogin");
    return button && button->isEnabled();
}

// Like LoginEnabled, gives false when the box is not there, so a true result proves both that it
// exists and that it is ticked.
bool Checked(const std::string& name) {
    auto* box = find<engine::ui::CheckBox>(name);
    return box && box->isSelected();
}

class AuthenSceneTest : public logintest::LoginSceneTest {
protected:
    // createScene returns the scene around the form; the form is its first child. The cast covers
    // HeAuthenScene too, and gives null if that child is of another class.
    AuthenScene* ShowForm(bool teachers, AuthenScene::IListener* listener) {
        engine::Scene* scene =
            Show(teachers ? HeAuthenScene::createScene(listener) : AuthenScene::createScene(listener));
        return dynamic_cast<AuthenScene*>(scene->getChildren().at(0));
    }
};

TEST_F(AuthenSceneTest, TheFormShowsItsBoxesVersionAndAnimation) {
    // The version is a process-wide value: set before the forms are built, and emptied at the end
    // so that later tests do not see it.
    VersionUtil::SetVersion("3.2.1");
    for (bool teachers : {false, true}) {
        SCOPED_TRACE(teachers ? "teachers" : "pupils");
        Listener listener;
        AuthenScene* screen = ShowForm(teachers, &listener);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(),
                  teachers ? "HeAuthenScene" : "AuthenScene");
        // Just showing the form reports "remember" as ticked.
        EXPECT_EQ(listener.calls, std::vector<std::string>{"SetSaveAccount 1"});
        EXPECT_EQ(logintest::TextOf("ver"), "3.2.1");
        EXPECT_FALSE(LoginEnabled());
        EXPECT_FALSE(logintest::Visible("btnDeleteName"));
        EXPECT_FALSE(logintest::Visible("btnDeletePassword"));
        // The layout's own text fields are hidden, since the edit boxes inside the two nodes take
        // the input.
        EXPECT_FALSE(logintest::Visible("txtName"));
        EXPECT_FALSE(logintest::Visible("txtPassword"));

        engine::ui::EditBox* name = BoxIn("Node_Name");
        engine::ui::EditBox* password = BoxIn("Node_Password");
        ASSERT_TRUE(name && password);
        EXPECT_EQ(name, screen->GetNameBox());
        EXPECT_EQ(name->getTag(), 1);
        EXPECT_EQ(name->getPlaceHolder(), "请输入账号");
        EXPECT_EQ(name->getInputFlag(), engine::ui::EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
        EXPECT_EQ(password->getTag(), 2);
        EXPECT_EQ(password->getPlaceHolder(), "请输入密码");
        EXPECT_EQ(password->getInputFlag(), engine::ui::EditBox::InputFlag::PASSWORD);
        EXPECT_EQ(password->getMaxLength(), 20);
        // With no delete button in view the box takes the full width of its node; it gets narrower
        // once the button shows.
        EXPECT_EQ(password->getContentSize().width, find<engine::Node>("Node_Password")->getContentSize().width);

        engine::Node* shine = engine::testing::findNode("login_word_shine");
        ASSERT_NE(shine, nullptr);
        // The animation runs as an action on the node, under the node's own tag, so that tag is
        // used to look it up.
        auto* timeline = dynamic_cast<engine::ui::Timeline*>(shine->getActionByTag(shine->getTag()));
        ASSERT_NE(timeline, nullptr);
        EXPECT_TRUE(timeline->isPlaying());
        engine::testing::advance(0.5);
        // Half a second brings the timeline to frame 30, which is 60 frames per second.
        EXPECT_EQ(timeline->getCurrentFrame(), 30);

        // A typed password shows masked.
        ASSERT_TRUE(typeInto("Node_Password", "abc"));
        EXPECT_EQ(password->getShownText(), "***");
    }
    VersionUtil::SetVersion("");
}

// The button stays disabled until both boxes hold text, whatever the order of typing and deleting.
TEST_F(AuthenSceneTest, LoginIsEnabledExactlyWhileBothBoxesHoldText) {
    struct Step {
        const char* box;  // "Node_Name" or "Node_Password", or a delete button
        const char* type;  // typed text; nullptr: one backspace; "" with a button: a tap on it
        bool enabled;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In "backspace to empty" the password "12" loses one character and is "1", so the button
    // stays enabled; the second backspace empties the box and disables it; typing "9" enables it
    // again.
    const std::vector<Case> cases = {
        {"name alone", {{"Node_Name", "li", false}}},
        {"password alone", {{"Node_Password", "123", false}}},
        {"both", {{"Node_Name", "li", false}, {"Node_Password", "1", true}}},
        {"password first", {{"Node_Password", "1", false}, {"Node_Name", "l", true}}},
        {"backspace to empty",
         {{"Node_Name", "l", false}, {"Node_Password", "12", true}, {"Node_Password", nullptr, true},
          {"Node_Password", nullptr, false}, {"Node_Password", "9", true}}},
        // The name's delete button shows again once the name box has the focus.
        {"delete name", {{"Node_Name", "li", false}, {"Node_Password", "12", true}, {"Node_Name", "", true},
                         {"btnDeleteName", "", false}, {"Node_Name", "x", true}}},
        {"delete password", {{"Node_Name", "li", false}, {"Node_Password", "12", true}, {"btnDeletePassword", "", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Listener listener;
        ShowForm(false, &listener);
        int n = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(n++);
            const std::string target = step.box;
            // rfind with position 0 can match only at the start, so this tests for the prefix
            // "btn".
            if (target.rfind("btn", 0) == 0) {
                ASSERT_TRUE(tap(target));
            } else if (step.type) {
                // An empty string is not a null pointer, so the step {"Node_Name", "", true} comes
                // here: it gives the box the focus and leaves its text alone.
                ASSERT_TRUE(typeInto(target, step.type));
            } else {
                BoxIn(target)->deleteBackward();
            }
            // Checked after each step and not just at the end, so a button that is enabled for a
            // moment too early is caught.
            EXPECT_EQ(LoginEnabled(), step.enabled);
        }
    }
}

TEST_F(AuthenSceneTest, AnEmptyFieldGivesTheMessageBoxAndNoStart) {
    struct Case {
        const char* name;
        const char* password;
    };
    for (const Case& c : std::vector<Case>{{"", ""}, {"lilei", ""}, {"", "pw"}}) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        // Boxes of the previous case would otherwise add to the count below.
        engine::testing::clearMessageBoxes();
        Listener listener;
        ShowForm(false, &listener);
        if (*c.name) {
            ASSERT_TRUE(typeInto("Node_Name", c.name));
        }
        if (*c.password) {
            ASSERT_TRUE(typeInto("Node_Password", c.password));
        }
        // A layout may leave the button enabled; the form still checks.
        find<engine::ui::Button>("btnLogin")->setEnabled(true);
        ASSERT_TRUE(tap("btnLogin"));
        const auto boxes = engine::testing::messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "账号或密码不能为空，请输入完整");
        EXPECT_EQ(boxes[0].title, "提示");
        // The list holds just the entry from showing the form, so OnStart was not called.
        EXPECT_EQ(listener.calls, std::vector<std::string>{"SetSaveAccount 1"});
    }
}

// Each form passes its kind: 1 for the pupils' form, 2 for the teacher-student platform's.
TEST_F(AuthenSceneTest, EachFormPassesItsKind) {
    struct Case {
        bool teachers;
        const char* button;
        const char* heard;
    };
    // Registration, the teacher-student link and "other" pass no kind, so they are tried on the
    // pupils' form alone.
    const std::vector<Case> cases = {
        {false, "btnLogin", "OnStart lilei pw 1"},     {true, "btnLogin", "OnStart lilei pw 2"},
        {false, "btnForgot", "OnForgotPassword 1"},    {true, "btnForgot", "OnForgotPassword 2"},
        {false, "btnBack", "OnBack 1"},                {true, "btnBack", "OnBack 2"},
        {false, "btnRegister", "OnRegister"},          {false, "btnShiShengTong", "OnShiShengTong"},
        {false, "btnOther", "OnOther"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.teachers ? " teachers" : ""));
        Listener listener;
        ShowForm(c.teachers, &listener);
        ASSERT_TRUE(typeInto("Node_Name", "lilei"));
        ASSERT_TRUE(typeInto("Node_Password", "pw"));
        // Drops the SetSaveAccount entry that came from showing the form.
        listener.calls.clear();
        ASSERT_TRUE(tap(c.button));
        EXPECT_EQ(listener.calls, std::vector<std::string>{c.heard});
    }
}

// The remembered account fills the form on the fourth end of editing, and only then.
TEST_F(AuthenSceneTest, TheRememberedAccountFillsInOnTheFourthEndOfEditing) {
    // One below the limit, the limit itself and one above it.
    for (int ends : {3, 4, 5}) {
        SCOPED_TRACE(ends);
        Listener listener;
        listener.remembered = true;
        ShowForm(false, &listener);
        engine::ui::EditBox* name = BoxIn("Node_Name");
        engine::ui::EditBox* password = BoxIn("Node_Password");
        for (int i = 0; i < ends; ++i) {
            // Even turns take the name box and odd turns the password box, so the fourth end (i =
            // 3) happens in the password box and the fifth (i = 4) in the name box.
            engine::ui::EditBox* box = i % 2 ? password : name;
            box->openKeyboard();
            if (i == 4) {
                // The user changed the name after the fill-in; a fifth end does not fill it again.
                name->setText("");
                box->typeText(i % 2 ? "" : "hanmeimei");
            }
            box->endEditing();
        }
        const bool filled = ends >= 4;
        // After the fifth end the count is still 1: the form does not ask again once it has filled
        // itself.
        EXPECT_EQ(listener.asked, filled ? 1 : 0);
        EXPECT_EQ(password->getText(), filled ? "pw1234" : "");
        // 3 ends leave the name empty, 4 give "lilei", and 5 keep the "hanmeimei" typed after the
        // fill-in.
        EXPECT_EQ(name->getText(), ends == 5 ? "hanmeimei" : (filled ? "lilei" : ""));
        EXPECT_EQ(LoginEnabled(), filled);
        // The layout's hidden field gets the remembered name too and still holds it after the name
        // box was changed. The sign-in below sends the text of the edit box.
        EXPECT_EQ(find<engine::ui::TextField>("txtName")->getString(), filled ? "lilei" : "");
        if (filled) {
            EXPECT_TRUE(Checked("CheckBox_Name"));
            EXPECT_TRUE(Checked("CheckBox_Password"));
            listener.calls.clear();
            ASSERT_TRUE(tap("btnLogin"));
            EXPECT_EQ(listener.calls,
                      std::vector<std::string>{ends == 5 ? "OnStart hanmeimei pw1234 1" : "OnStart lilei pw1234 1"});
        }
    }
}

// Focus alone ticks the box. When editing ends, the tick stays if there is text and goes if there
// is none. The password box, which had no focus, is unaffected.
TEST_F(AuthenSceneTest, CheckBoxesFollowFocusAndContent) {
    Listener listener;
    ShowForm(false, &listener);
    engine::ui::EditBox* name = BoxIn("Node_Name");
    name->openKeyboard();
    EXPECT_TRUE(Checked("CheckBox_Name"));
    name->endEditing();
    EXPECT_FALSE(Checked("CheckBox_Name"));  // empty
    ASSERT_TRUE(typeInto("Node_Name", "li"));
    name->pressReturn();
    EXPECT_TRUE(Checked("CheckBox_Name"));
    EXPECT_FALSE(Checked("CheckBox_Password"));
}

// A delete button shows while its box holds text and has the focus; a touch elsewhere hides it, a touch on
// it clears the box.
TEST_F(AuthenSceneTest, DeleteButtonsHideOnATouchOutsideAndClearOnATouchInside) {
    struct Case {
        const char* box;
        const char* button;
        const char* check;
    };
    for (const Case& c : std::vector<Case>{{"Node_Name", "btnDeleteName", "CheckBox_Name"},
                                           {"Node_Password", "btnDeletePassword", "CheckBox_Password"}}) {
        SCOPED_TRACE(c.button);
        Listener listener;
        ShowForm(false, &listener);
        engine::ui::EditBox* box = BoxIn(c.box);
        // Measured on the surrounding node, whose width serves as the reference while the edit box
        // gets narrower and wider.
        const float full = find<engine::Node>(c.box)->getContentSize().width;
        ASSERT_TRUE(typeInto(c.box, "abc"));
        EXPECT_TRUE(logintest::Visible(c.button));
        EXPECT_LT(box->getContentSize().width, full);

        engine::testing::tapAt({1000, 500});  // nothing there
        EXPECT_FALSE(logintest::Visible(c.button));
        box->endEditing();
        // The touch outside hid the button although the text stayed; a new focus is what brings it
        // back.
        box->openKeyboard();  // focus again, with text: the button is back
        EXPECT_TRUE(logintest::Visible(c.button));

        ASSERT_TRUE(tap(c.button));
        EXPECT_FALSE(logintest::Visible(c.button));
        EXPECT_EQ(box->getText(), "");
        // A tap on the delete button must not end the editing, so the user can go on typing at
        // once.
        EXPECT_TRUE(box->isEditing());
        EXPECT_FALSE(Checked(c.check));
        EXPECT_EQ(box->getContentSize().width, full);
    }

    // Focus on one box hides the other's button.
    Listener listener;
    // Typing into the password box moves the focus there, which hides the name's button although
    // the name still holds text.
    ShowForm(false, &listener);
    ASSERT_TRUE(typeInto("Node_Name", "li"));
    ASSERT_TRUE(typeInto("Node_Password", "p"));
    EXPECT_FALSE(logintest::Visible("btnDeleteName"));
    EXPECT_TRUE(logintest::Visible("btnDeletePassword"));
}

// A form whose state has gone does nothing when tapped (the listener is freed under a sanitizer).
TEST_F(AuthenSceneTest, AfterClearListenerNoButtonReachesTheGoneState) {
    for (bool teachers : {false, true}) {
        // Held by a pointer so that it can be freed while the form is still in view.
        auto listener = std::make_unique<Listener>();
        listener->remembered = true;
        AuthenScene* screen = ShowForm(teachers, listener.get());
        // With both boxes filled the login button is enabled, so its tap really reaches the
        // handler. The password is typed last, so its delete button is the one in view.
        ASSERT_TRUE(typeInto("Node_Name", "lilei"));
        ASSERT_TRUE(typeInto("Node_Password", "pw"));
        // Has to come before the listener is freed; from then on the form must do without one.
        screen->ClearListener();
        listener.reset();
        for (const char* button : {"btnLogin", "btnRegister", "btnForgot", "btnBack", "btnShiShengTong", "btnOther",
                                   "btnDeletePassword"}) {
            // The result is not checked: what counts is that no tap reaches the freed listener.
            tap(button);
        }
        // Four ends of editing are what makes the form ask for the remembered account, which is
        // another way to the listener.
        for (int i = 0; i < 4; ++i) {
            BoxIn("Node_Name")->openKeyboard();
            BoxIn("Node_Name")->endEditing();
        }
        screen->SetSaveAccount(false);
        Leave();
    }
}

// Neither the account name nor the password reaches the log.
TEST_F(AuthenSceneTest, TheLogHoldsNeitherNameNorPassword) {
    // Starts before the form is built, so lines written while it is set up are covered as well.
    testsupport::SpewCapture spew;
    Listener listener;
    ShowForm(false, &listener);
    ASSERT_TRUE(typeInto("Node_Name", "zhangsan77"));
    ASSERT_TRUE(typeInto("Node_Password", "s3cr3tPw"));
    // Takes the last "w" off and types it again: the text ends up the same, but the handlers for
    // deleting and typing run with the password in the box.
    BoxIn("Node_Password")->deleteBackward();
    BoxIn("Node_Password")->typeText("w");
    BoxIn("Node_Password")->pressReturn();
    ASSERT_TRUE(tap("btnLogin"));
    // The name's delete button shows only while its box has the focus.
    BoxIn("Node_Name")->openKeyboard();
    ASSERT_TRUE(tap("btnDeleteName"));
    ASSERT_EQ(listener.calls.back(), "OnStart zhangsan77 s3cr3tPw 1");
    // With an empty log the loop below would check nothing.
    ASSERT_FALSE(spew.Entries().empty());
    for (const auto& e : spew.Entries()) {
        // Parts of the two texts, so that a shortened name, or a password without its first or
        // last letters, is found as well.
        for (const char* secret : {"zhangsan", "s3cr3t", "3cr3"}) {
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
        }
    }
}

TEST_F(AuthenSceneTest, TheWaitingScreenPlaysItsAnimations) {
    engine::Scene* scene = Show(AutoAuthenScene::createScene());
    EXPECT_EQ(scene->getName(), "AutoAuthenScene");
    int playing = 0;
    for (const char* name : {"loading", "login_word_shine"}) {
        engine::Node* node = engine::testing::findNode(name);
        ASSERT_NE(node, nullptr) << name;
        // As on the form, the timeline is found under the node's own tag.
        auto* timeline = dynamic_cast<engine::ui::Timeline*>(node->getActionByTag(node->getTag()));
        ASSERT_NE(timeline, nullptr) << name;
        playing += timeline->isPlaying() ? 1 : 0;
    }
    EXPECT_EQ(playing, 2);
    EXPECT_EQ(logintest::TextOf("txtMsg"), "正在登录，请稍候…");
}

}  // namespace
