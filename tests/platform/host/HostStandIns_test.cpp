#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SpewCapture.h"
#include "engine/testing/TestKit.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "host/HostActivity.h"
#include "java/JavaCalls.h"

using host::EngineJavaHelper;
using host::HostActivity;

namespace {

// Atomic because a click may come from another thread. The start value -100 is no button index
// used here, so it means that no click has arrived.
std::atomic<int> g_clicked{-100};
void OnClick(int index) { g_clicked = index; }
int g_otherClicks = 0;
void OnOtherClick(int) { ++g_otherClicks; }

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_clicked = -100;
        g_otherClicks = 0;
        EngineJavaHelper::Clear();
        EngineJavaHelper::Register();
        // Shows go out through the helper and clicks come back through these natives, so both
        // halves must be registered before a test shows a dialog.
        engine::android::registerNatives();
    }
    void TearDown() override {
        EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
    }
    engine::testing::EngineScope scope;
};

}  // namespace

TEST_F(DialogTest, ShowRecordsTitleMessageButtonsAndTheClickComesBack) {
    engine::android::showDialog("message", "title", "OK", nullptr, &OnClick);
    auto shown = EngineJavaHelper::Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("title", shown[0].title);
    EXPECT_EQ("message", shown[0].message);
    EXPECT_EQ("OK", shown[0].first);
    // The null second button is recorded as an empty string.
    EXPECT_EQ("", shown[0].second);
    EXPECT_TRUE(EngineJavaHelper::IsShowing());

    // The host presses the button on its own thread.
    std::thread host([] { EXPECT_TRUE(EngineJavaHelper::Click(1)); });
    // Joining first makes sure the click is finished. No engine pass is run, so the callback must
    // have been called within Click, on the host's thread.
    host.join();
    EXPECT_EQ(1, g_clicked.load());
    EXPECT_FALSE(EngineJavaHelper::IsShowing());
}

TEST_F(DialogTest, OneCallbackForTheProcessAndNullMessagesShowNothing) {
    // The title and both buttons are null here, but the message is not, and that is enough for the
    // dialog to be shown.
    engine::android::showDialog("first", nullptr, nullptr, nullptr, &OnOtherClick);
    engine::android::showDialog("second", "", "a", "b", &OnClick);
    // A null message shows nothing and must not install its callback either: the click below still
    // goes to OnClick, set by the second dialog, and the other counter stays 0.
    engine::android::showDialog(nullptr, "t", "a", "b", &OnOtherClick);
    EXPECT_EQ(2u, EngineJavaHelper::Shown().size());
    EXPECT_EQ("", EngineJavaHelper::Shown()[0].title);
    EngineJavaHelper::Click(0);
    EXPECT_EQ(0, g_clicked.load());
    EXPECT_EQ(0, g_otherClicks);

    engine::android::dismissDialog();
    EXPECT_EQ(1, EngineJavaHelper::DismissCount());
    EXPECT_FALSE(EngineJavaHelper::IsShowing());
}

TEST_F(DialogTest, MissingHelperMethodSkipsTheCall) {
    // Only the helper's methods are taken away. The natives from SetUp stay, which is what lets
    // the late click at the end get through.
    EngineJavaHelper::Unregister();
    testsupport::SpewCapture spew;
    engine::android::showDialog("message", "title", "OK", nullptr, &OnClick);
    engine::android::dismissDialog();
    EXPECT_TRUE(EngineJavaHelper::Shown().empty());
    // A dialog that could not be shown is logged; the dismiss is silent.
    EXPECT_EQ(spew.Texts(SPEW_WARNING), std::vector<std::string>{"showDialog1 error"});
    // The callback is kept all the same: a late click still finds it.
    EngineJavaHelper::Click(0);
    EXPECT_EQ(0, g_clicked.load());
}

namespace {

// All four native functions write into one list with a prefix for each, so a test can check the
// order between different kinds of answer as well as their content.
class HostActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostActivity::Clear();
        HostActivity::Register();
        java::JavaNatives& n = java::JavaNatives::getInstance();
        const std::string cls = HostActivity::ClassName();
        n.addFunction(cls, "nativeAPIReturn", "(Ljava/lang/String;Ljava/lang/String;)V",
                      [this](const std::string& cmd, const std::string& value) { got.push_back(cmd + "=" + value); });
        n.addFunction(cls, "nativeOnResume", "(Ljava/lang/String;)V",
                      [this](const std::string& o) { got.push_back("resume=" + o); });
        n.addFunction(cls, "nativeScanQRCodeActivityClosed", "(Ljava/lang/String;)V",
                      [this](const std::string& r) { got.push_back("qr=" + r); });
        n.addFunction(cls, "nativeVoiceListeningDone", "(Ljava/lang/String;[B)V",
                      [this](const std::string& text, const java::ByteArray& audio) {
                          // For the audio only the number of bytes is kept, so a 5 byte array
                          // shows as "/5".
                          got.push_back("voice=" + text + "/" + std::to_string(audio.size()));
                      });
    }
    void TearDown() override {
        // The natives capture this fixture, so they are removed before it goes away.
        java::JavaNatives::getInstance().removeClass(HostActivity::ClassName());
        HostActivity::Unregister();
        HostActivity::Clear();
    }
    // The result tells whether the method was found, and holds the return value for methods that
    // have one.
    java::JavaCallResult Call(const char* method, const char* signature, const java::JavaArgs& args = {}) {
        return java::JavaCalls::getInstance().call(HostActivity::ClassName(), method, signature, args);
    }

    engine::testing::EngineScope scope;
    std::vector<std::string> got;
};

}  // namespace

TEST_F(HostActivityTest, EveryStaticMethodIsRecordedUnderItsSignature) {
    // Each row gives a method, its exact signature, the arguments to pass and the strings they
    // should be recorded as; the integer 1 is recorded as "1".
    struct Case {
        const char* method;
        const char* signature;
        java::JavaArgs args;
        std::vector<std::string> recorded;
    } cases[] = {
        {"closeActivity", "(I)V", java::makeArgs(std::int32_t(1)), {"1"}},
        {"APIDelegate", "(Ljava/lang/String;Ljava/lang/String;)V", java::makeArgs("share", "a|b"), {"share", "a|b"}},
        {"getReachableStatus", "()I", {}, {}},
        {"openScanQRCodeActivity", "()V", {}, {}},
        {"openHtmlWeb", "(Ljava/lang/String;Ljava/lang/String;)V", java::makeArgs("x", "y"), {"x", "y"}},
        {"openAppMarket", "()V", {}, {}},
        {"requestOrientation", "(Ljava/lang/String;)V", java::makeArgs("landscape"), {"landscape"}},
        {"startVoiceListening", "()V", {}, {}},
        {"stopVoiceListening", "()V", {}, {}},
        {"chkBuddyType", "()V", {}, {}},
        {"chkUpdate", "(Ljava/lang/String;Ljava/lang/String;)V", java::makeArgs("2.0.1", "https://a.test/app.apk"),
         {"2.0.1", "https://a.test/app.apk"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Call(c.method, c.signature, c.args)) << c.method;
        const auto calls = HostActivity::CallsTo(c.method);
        ASSERT_EQ(1u, calls.size()) << c.method;
        EXPECT_EQ(c.recorded, calls[0].args) << c.method;
    }
    // Eleven rows with one call each, so nothing was recorded twice or under another name.
    EXPECT_EQ(11u, HostActivity::Calls().size());
    // A wrong signature is a failed lookup, as on the device.
    EXPECT_FALSE(Call("closeActivity", "(J)V", java::makeArgs(std::int64_t(1))));
}

TEST_F(HostActivityTest, ReachabilityAndAnswersComeBackOnALaterPass) {
    // The -1 is the fallback when there is no value, which keeps a failed call apart from a real
    // answer of 0.
    EXPECT_EQ(1, Call("getReachableStatus", "()I").as<std::int32_t>(-1));
    HostActivity::SetReachability(0);
    EXPECT_EQ(0, Call("getReachableStatus", "()I").as<std::int32_t>(-1));

    // Calls to APIDelegate are told apart by their first argument, added after a colon. That is
    // why the "share" call below gets no answer while "start_voice_record" does.
    HostActivity::AnswerWith("APIDelegate:start_voice_record",
                             HostActivity::ApiReturn("voice_record", "{\"ret\":1,\"filename\":\"a.mp3\",\"time\":3}"));
    HostActivity::AnswerWith("openScanQRCodeActivity", HostActivity::ScanResult("ticket-42"));
    HostActivity::AnswerWith("stopVoiceListening", HostActivity::VoiceListeningDone("ni hao", java::ByteArray(5, 1)));
    Call("APIDelegate", "(Ljava/lang/String;Ljava/lang/String;)V", java::makeArgs("share", "x"));  // no answer set
    Call("APIDelegate", "(Ljava/lang/String;Ljava/lang/String;)V", java::makeArgs("start_voice_record", "15|1"));
    Call("openScanQRCodeActivity", "()V");
    Call("requestOrientation", "(Ljava/lang/String;)V", java::makeArgs("portrait"));
    Call("stopVoiceListening", "()V");
    // All the calls are made, yet nothing may come back until a pass has run.
    EXPECT_TRUE(got.empty());
    engine::testing::runPasses(1);
    // One pass delivers all the answers, in the order of the calls and not by kind.
    const std::vector<std::string> want = {"voice_record={\"ret\":1,\"filename\":\"a.mp3\",\"time\":3}",
                                           "qr=ticket-42", "resume=portrait", "voice=ni hao/5"};
    EXPECT_EQ(want, got);

    got.clear();
    HostActivity::SetOrientationEcho(false);
    Call("requestOrientation", "(Ljava/lang/String;)V", java::makeArgs("landscape"));
    engine::testing::runPasses(1);
    EXPECT_TRUE(got.empty());

    // CallNative runs the function at once, so the entry is there without a pass. It returns false
    // when no such native is registered, as the last check shows.
    EXPECT_TRUE(HostActivity::CallNative(HostActivity::ApiReturn("qvd_url_root", "http://127.0.0.1:1/")));
    EXPECT_EQ(1u, got.size());
    EXPECT_FALSE(HostActivity::CallNative(HostActivity::NativeCall{"nativeNobody", "()V", {}}));
}

TEST_F(HostActivityTest, ClassNameIsASetting) {
    // Registering under a new name also removes the methods from the old one, so just one class
    // answers at a time.
    HostActivity::Register("org.example.Other");
    EXPECT_TRUE(java::JavaCalls::getInstance().has("org.example.Other", "closeActivity", "(I)V"));
    EXPECT_FALSE(java::JavaCalls::getInstance().has(HostActivity::kDefaultClassName, "closeActivity", "(I)V"));
    // Going back to the default also matters for TearDown, which removes the natives under the
    // current class name; SetUp added them under the default.
    HostActivity::Register();
    EXPECT_FALSE(java::JavaCalls::getInstance().has("org.example.Other", "closeActivity", "(I)V"));
}
