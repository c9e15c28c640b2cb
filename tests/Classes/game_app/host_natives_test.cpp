/*
 * Calls the functions through which the host talks to the core, first directly and then through
 * the natives table, and checks the stored texts, the view's shape, the current module, the sound
 * and the log. HostNativesTest extends GameTest with an app that Launch starts on a chosen frame.
 * Host answers sent with nativeAPIReturn end up in callback pointers or URL globals; the receivers
 * here write theirs to g_answers. Those globals outlive a test, so ResetBridge clears them before
 * and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../sound/SoundTestKit.h"
#include "AppDelegate.h"
#include "GameTestKit.h"
#include "SpewCapture.h"
#include "android/LogSink.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "host/HostActivity.h"
#include "java/JavaCalls.h"
#include "natives/HostNatives.h"
#include "util/MySpewFunc.h"
#include "util/QRCodeUtil.h"
#include "util/VersionUtil.h"

namespace gametest {
namespace {

using Strings = std::vector<std::string>;
using engine::testing::runPasses;

// Host answers that reach the core through nativeAPIReturn, written down by their receivers.
Strings g_answers;
// The prefix tells the receivers apart: an answer "v" sent to the wrong pointer would show up as,
// say, "voice:v" instead of "collection:v".
void CollectionAnswer(const std::string& v) { g_answers.push_back("collection:" + v); }
void UploadAnswer(const std::string& v) { g_answers.push_back("upload:" + v); }
void VoiceAnswer(const std::string& v) { g_answers.push_back("voice:" + v); }
void VideoAnswer(const std::string& v) { g_answers.push_back("video:" + v); }

// Keeps every result in order, so a result delivered twice would be visible as a second entry.
class QRWaiter : public QRCodeUtil::IDelegate {
public:
    void OnComplete(const std::string& result) override { results.push_back(result); }
    Strings results;
};

class HostNativesTest : public GameTest {
protected:
    HostNativesTest() { ResetBridge(); }
    // VersionUtil holds the version outside the fixture, so a value such as "9.9" would otherwise
    // carry over into the next test.
    ~HostNativesTest() override {
        ResetBridge();
        VersionUtil::SetVersion("");
    }
    // Leaves every callback pointer null, which is also the "without receivers" situation that the
    // answer test needs. That test calls it again before each case, so nothing from the case
    // before can be counted.
    static void ResetBridge() {
        g_answers.clear();
        g_TolvaneCollectionResult = nullptr;
        g_OnUploadFile = nullptr;
        s_VoiceRecordCallback = nullptr;
        s_PlayVideoCallback = nullptr;
        TolvaneUrl.clear();
        g_BaseAPIUrl.clear();
        QRCodeUtil::RemoveDelegate(QRCodeUtil::GetDelegate());
    }
    // The app as the host starts it, on a frame of the given size, with Velta and Tolvane in the build.
    void Launch(const engine::Size& frame) {
        // The factories, the view and the start parameter have to be in place before run, because
        // run opens the module named by the start parameter.
        Install("Velta");
        Install("Tolvane");
        engine::testing::installView(frame, {1, 1});
        game().SetStartParam("Velta");
        app.run();
    }
    // Asks the director each time, so the result follows a turned view. A view must be installed
    // first, since the pointer is used unchecked; the same holds for Design.
    const engine::Size& Frame() { return engine::Director::getInstance()->getOpenGLView()->getFrameSize(); }
    const engine::Size& Design() {
        return engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    }

    AppDelegate app;
};

TEST_F(HostNativesTest, TheSettersKeepTheLatestValue) {
    nativeSetInitParam("Tolvane|1|2|3|4|5");
    nativeSetLoginToken("login-1");
    nativeOnRegisterPushSuccess("push-1");
    nativeSetVersion("3.2.1");
    nativeSetLoginToken("login-2");
    EXPECT_EQ(game().GetStartParam(), "Tolvane|1|2|3|4|5");
    EXPECT_EQ(game().GetLoginToken(), "login-2");
    EXPECT_EQ(game().GetPushToken(), "push-1");
    EXPECT_EQ(VersionUtil::GetVersion(), "3.2.1");
}

TEST_F(HostNativesTest, ChangeStateTurnsTheViewOnlyWhenItsShapeDoesNotMatch) {
    struct Case {
        const char* why;
        engine::Size frame;
        std::string orientation;
        // The frame expected after the call: width and height swap only if the requested shape
        // differs, as when 1920x1080 becomes 1080x1920 for portrait. The design size follows the
        // view's shape, so the square view keeps 1136x640 even though portrait was asked for.
        engine::Size turned;
        engine::Size design;
    } cases[] = {
        {"landscape on a wide view", {1920, 1080}, "landscape", {1920, 1080}, {1136, 640}},
        {"portrait on a wide view", {1920, 1080}, "portrait", {1080, 1920}, {640, 1136}},
        {"landscape on a tall view", {1080, 1920}, "landscape", {1920, 1080}, {1136, 640}},
        {"any other text is portrait", {1080, 1920}, "sideways", {1080, 1920}, {640, 1136}},
        {"a square view is left alone", {1000, 1000}, "portrait", {1000, 1000}, {1136, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case begins like a new process, with the game reset, its own app object and a new
        // view; otherwise the turn made by the previous case would be the starting point of the
        // next.
        game().Reset();
        journal.clear();
        AppDelegate fresh;
        Install("Velta");
        Install("Tolvane");
        engine::testing::installView(c.frame, {1, 1});
        game().SetStartParam("Velta");
        fresh.run();
        ASSERT_EQ(journal, Strings{"Velta.OnInit"});

        nativeChangeState("Tolvane|1|2|3|4|5", c.orientation);
        EXPECT_EQ(Frame().width, c.turned.width);
        EXPECT_EQ(Frame().height, c.turned.height);
        EXPECT_EQ(Design().width, c.design.width);
        EXPECT_EQ(Design().height, c.design.height);
        EXPECT_EQ(journal, (Strings{"Velta.OnInit", "Velta.OnShutdown", "Tolvane.OnInit"}))
            << "the module switched, and nothing was started again";
        EXPECT_EQ(made->param, "Tolvane|1|2|3|4|5");
    }
}

TEST_F(HostNativesTest, ChangeStateBeforeAnyViewOnlySwitchesTheModule) {
    Install("Tolvane");
    // Without a view there is nothing to turn, so the orientation has no effect, but the module
    // must still open.
    nativeChangeState("Tolvane|1|2|3|4|5", "portrait");
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(journal, Strings{"Tolvane.OnInit"});
}

TEST_F(HostNativesTest, ApiReturnHandsEachAnswerToItsReceiver) {
    struct Case {
        std::string command;
        Strings answers;
        std::string tolvaneUrl;
        std::string baseApiUrl;
    } cases[] = {
        {"qvd_collection", {"collection:v"}, "", ""},
        {"voice_record", {"voice:v"}, "", ""},
        {"upload_file", {"upload:v"}, "", ""},
        {"qvd_url_root", {}, "v", ""},
        {"play_video", {"video:v"}, "", ""},
        {"base_api_url", {}, "", "v"},
        {"share", {}, "", ""},
        {"QVD_URL_ROOT", {}, "", ""},
        {"", {}, "", ""},
    };
    // The second round leaves all callback pointers null: the answers must then be dropped without
    // a call through them, while the two URL commands still store their value. Commands match
    // exactly, so "QVD_URL_ROOT" stores nothing in either round.
    for (bool receiversSet : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command + (receiversSet ? " with receivers" : " without receivers"));
            ResetBridge();
            if (receiversSet) {
                g_TolvaneCollectionResult = &CollectionAnswer;
                g_OnUploadFile = &UploadAnswer;
                s_VoiceRecordCallback = &VoiceAnswer;
                s_PlayVideoCallback = &VideoAnswer;
            }
            nativeAPIReturn(c.command, "v");
            EXPECT_EQ(g_answers, receiversSet ? c.answers : Strings{});
            EXPECT_EQ(TolvaneUrl, c.tolvaneUrl);
            EXPECT_EQ(g_BaseAPIUrl, c.baseApiUrl);
        }
    }
    nativeAPIReturn("qvd_url_root", "http://first.test/");
    nativeAPIReturn("qvd_url_root", "http://second.test/");
    EXPECT_EQ(TolvaneUrl, "http://second.test/") << "a later root replaces the earlier";
}

TEST_F(HostNativesTest, StopAndStartPauseTheMusicAndTellGameButLeaveTheAnimation) {
    Launch({1920, 1080});
    const std::string music = soundtest::WriteWav(scope.writablePath() + "music.wav", 5000);
    SoundConfigUtil::PlayBGM(music);
    unsigned int before = 0, after = 0, length = 0;

    setStateStop();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(journal.back(), "Velta.OnAction(OnEnterBackground)");
    ASSERT_TRUE(SoundConfigUtil::GetSoundPlayInfo(music, before, length));
    // A second of engine time passes while the sound is suspended, and the play position must not
    // move. The same step after setStateStart must move it, which shows that the music was paused
    // and not stopped.
    engine::testing::advance(1.0);
    ASSERT_TRUE(SoundConfigUtil::GetSoundPlayInfo(music, after, length));
    EXPECT_EQ(after, before) << "the mixer is suspended";

    setStateStart();
    EXPECT_EQ(journal.back(), "Velta.OnAction(OnEnterForeground)");
    engine::testing::advance(1.0);
    ASSERT_TRUE(SoundConfigUtil::GetSoundPlayInfo(music, after, length));
    EXPECT_GT(after, before) << "the music goes on";
}

TEST_F(HostNativesTest, AScanResultReachesTheWaitingRequesterOnce) {
    java.record(GetHostActivityClass(), "openScanQRCodeActivity", "()V");
    nativeScanQRCodeActivityClosed("nobody waits");  // dropped
    QRWaiter waiter;
    QRCodeUtil::StartCameraCapture(&waiter);
    nativeScanQRCodeActivityClosed("first");
    // The first result ended the wait, so this one finds no requester and is dropped, just like
    // the one sent before the capture began.
    nativeScanQRCodeActivityClosed("second");
    EXPECT_EQ(waiter.results, Strings{"first"});
}

TEST_F(HostNativesTest, ScreenAndWebViewNativesChangeNothing) {
    Launch({1920, 1080});
    // Created after Launch so that start-up messages do not enter the count of two below.
    testsupport::SpewCapture spew;
    nativeOnScreenOn();
    nativeOnScreenOff();
    nativeOnUserPresent();
    nativeWebViewActivityClosed();
    nativeDownloadFileForWebServer("/httpd/www/game/index.html");
    EXPECT_EQ(journal, Strings{"Velta.OnInit"});
    EXPECT_EQ(spew.Texts(SPEW_MESSAGE).size(), 2u) << "the screen-on line and the web server's line";
}

// The natives as the host calls them: through the natives table, with the names and signatures of the
// host's classes.
TEST_F(HostNativesTest, TheHostReachesEveryNativeByItsJavaName) {
    // Fills the table that the calls below look up by class, method and signature; it has to come
    // first.
    RegisterHostNatives();
    Launch({1920, 1080});
    java.record(GetHostActivityClass(), "openScanQRCodeActivity", "()V");
    QRWaiter waiter;
    QRCodeUtil::StartCameraCapture(&waiter);
    // The JNI descriptor of a Java string. "(" + S + S + ")V" therefore means two strings in and
    // nothing returned.
    const std::string S = "Ljava/lang/String;";
    const std::string cls = GetHostActivityClass();
    // The order of the rows shapes the journal checked below: stop comes before start, and the
    // module change comes after both, so Velta is still there to receive the two actions.
    struct Case {
        std::string cls;
        std::string method;
        std::string signature;
        java::JavaArgs args;
    } cases[] = {
        {cls, "nativeSetInitParam", "(" + S + ")V", java::makeArgs(std::string("Velta|x"))},
        {cls, "nativeSetLoginToken", "(" + S + ")V", java::makeArgs(std::string("L"))},
        {cls, "nativeOnRegisterPushSuccess", "(" + S + ")V", java::makeArgs(std::string("P"))},
        {cls, "nativeSetVersion", "(" + S + ")V", java::makeArgs(std::string("9.9"))},
        {cls, "nativeAPIReturn", "(" + S + S + ")V", java::makeArgs(std::string("base_api_url"), std::string("B"))},
        {cls, "setStateStop", "()V", {}},
        {cls, "setStateStart", "()V", {}},
        {cls, "nativeOnScreenOn", "()V", {}},
        {cls, "nativeOnScreenOff", "()V", {}},
        {cls, "nativeOnUserPresent", "()V", {}},
        {cls, "nativeWebViewActivityClosed", "()V", {}},
        {cls, "nativeScanQRCodeActivityClosed", "(" + S + ")V", java::makeArgs(std::string("QR"))},
        {cls, "nativeChangeState", "(" + S + S + ")V",
         java::makeArgs(std::string("Tolvane|1|2|3|4|5"), std::string("portrait"))},
        {kWebServerFileClass, "nativeDownloadFileForWebServer", "(" + S + ")V", java::makeArgs(std::string("/f"))},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(java::JavaNatives::getInstance().call(c.cls, c.method, c.signature, c.args)) << c.method;
    }
    // Velta was already running when this text arrived, so it is only stored; the journal below
    // shows no second Velta.OnInit.
    EXPECT_EQ(game().GetStartParam(), "Velta|x");
    EXPECT_EQ(game().GetLoginToken(), "L");
    EXPECT_EQ(game().GetPushToken(), "P");
    EXPECT_EQ(VersionUtil::GetVersion(), "9.9");
    EXPECT_EQ(g_BaseAPIUrl, "B");
    EXPECT_EQ(waiter.results, Strings{"QR"});
    // The app was launched on a wide frame, so a design width of 640 shows that "portrait" arrived
    // as the second argument.
    EXPECT_EQ(Design().width, 640);
    EXPECT_EQ(journal, (Strings{"Velta.OnInit", "Velta.OnAction(OnEnterBackground)",
                                "Velta.OnAction(OnEnterForeground)", "Velta.OnShutdown", "Tolvane.OnInit"}));

    // The desktop host's own answer to a command arrives the same way.
    host::HostActivity::Clear();
    EXPECT_TRUE(host::HostActivity::CallNative(host::HostActivity::ApiReturn("qvd_url_root", "R")));
    EXPECT_EQ(TolvaneUrl, "R");
    // The natives table is a singleton, so both classes are taken out again to keep these entries
    // from reaching later tests.
    java::JavaNatives::getInstance().removeClass(cls);
    java::JavaNatives::getInstance().removeClass(kWebServerFileClass);
}

TEST_F(HostNativesTest, NoTokenReachesTheLog) {
    Launch({1920, 1080});  // the log hook is in place: everything goes to the Android log
    ASSERT_EQ(GetSpewOutputFunc(), &MySpewFunc);
    const std::string login = "LOGIN-7f3a9c1e5b";
    const std::string push = "PUSH-0d4e8b2a6c";
    // Starts after Launch, so it holds only the lines written by the three setters.
    android::LogSink::Capture log;
    nativeSetLoginToken(login);
    nativeOnRegisterPushSuccess(push);
    nativeSetInitParam("Tolvane|1|2|3|4|5");
    // Makes sure something was logged at all; on an empty log the two checks for missing tokens
    // would pass without proving anything.
    ASSERT_GE(log.size(), 3u);
    EXPECT_FALSE(log.contains(login));
    EXPECT_FALSE(log.contains(push));
    // The log may say that a token is set but never show its value, whereas the start parameter is
    // logged in full.
    EXPECT_TRUE(log.contains("login token : set"));
    EXPECT_TRUE(log.contains("push token : set"));
    EXPECT_TRUE(log.contains("init param string : Tolvane|1|2|3|4|5"));
    for (const android::LogLine& line : log.lines()) {
        EXPECT_EQ(line.tag, "WKPN App Debug");
    }
}

}  // namespace
}  // namespace gametest
