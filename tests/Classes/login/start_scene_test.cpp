#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoginTestKit.h"
#include "SpewCapture.h"
#include "engine/network/HttpClient.h"
#include "engine/network/RecordingTransport.h"
#include "engine/testing/JavaCallRecorder.h"
#include "engine/ui/media/VideoPlayer.h"
#include "engine/ui/nodes/Label.h"
#include "login/scene/StartScene.h"
#include "util/JniUtil.h"

namespace {

using engine::network::HttpClient;
using engine::network::RecordingTransport;
using engine::ui::VideoPlayer;

struct Listener : StartScene::IListener {
    void OnLogin() override { calls.push_back("OnLogin"); }
    void OnRegister() override { calls.push_back("OnRegister"); }
    std::vector<std::string> calls;
};

bool Logged(const testsupport::SpewCapture& spew, const std::string& part) {
    for (const auto& e : spew.Entries()) {
        if (e.text.find(part) != std::string::npos) return true;
    }
    return false;
}

// The update note, a label among the screen's children.
engine::Label* NoteOf(engine::Node* screen) {
    for (engine::Node* child : screen->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    }
    return nullptr;
}

class StartSceneTest : public logintest::LoginSceneTest {
protected:
    void SetUp() override {
        LoginSceneTest::SetUp();
        transport_ = std::make_shared<RecordingTransport>();
        HttpClient::getInstance()->setTransport(transport_);
        HttpClient::getInstance()->setWorkerCount(0);
        java_.record(GetHostActivityClass(), "chkBuddyType", "()V");
        java_.record(GetHostActivityClass(), "chkUpdate", "(Ljava/lang/String;Ljava/lang/String;)V");
    }
    void TearDown() override {
        nativeSetUpdateInfo(0);
        nativeSetBuddyType("");
        engine::testing::runPasses(1);
        HttpClient::destroyInstance();
        LoginSceneTest::TearDown();
    }

    StartScene* ShowStart(StartScene::IListener* listener) {
        engine::Scene* scene = Show(StartScene::createScene(listener));
        return dynamic_cast<StartScene*>(scene->getChildren().at(0));
    }

    std::shared_ptr<RecordingTransport> transport_;
    engine::testing::JavaCallRecorder java_;
};

TEST_F(StartSceneTest, EachButtonTellsTheListenerOnceAndNothingWithoutOne) {
    struct Case {
        const char* button;
        std::vector<std::string> heard;
    };
    for (const Case& c : std::vector<Case>{{"btnLogin", {"OnLogin"}}, {"btnRegister", {"OnRegister"}}}) {
        Listener listener;
        StartScene* screen = ShowStart(&listener);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "StartScene");
        EXPECT_FALSE(logintest::Visible("bg"));
        ASSERT_TRUE(engine::testing::tap(c.button)) << c.button;
        EXPECT_EQ(listener.calls, c.heard) << c.button;

        screen->ClearListener();
        listener.calls.clear();
        EXPECT_TRUE(engine::testing::tap(c.button));
        EXPECT_TRUE(listener.calls.empty()) << c.button;
    }
    ShowStart(nullptr);
    EXPECT_TRUE(engine::testing::tap("btnLogin"));
    EXPECT_TRUE(engine::testing::tap("btnRegister"));
}

TEST_F(StartSceneTest, TheVideoLoopsBehindTheButtonsAndLeavingRestoresTheClearColour) {
    const std::string video = engine::FileUtils::getInstance()->fullPathForFilename("login/start.mp4");
    ASSERT_FALSE(video.empty());
    VideoPlayer::setMediaDuration(video, 2);
    Listener listener;
    StartScene* screen = ShowStart(&listener);
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getClearColor().a, 0.0f);

    VideoPlayer* player = screen->GetVideoPlayer();
    ASSERT_NE(player, nullptr);
    player->retain();
    EXPECT_EQ(player->getContentSize().width, director->getVisibleSize().width);
    EXPECT_EQ(player->getLocalZOrder(), 1);
    EXPECT_EQ(player->getCalls(), (std::vector<std::string>{"setFileName " + video, "play"}));

    engine::testing::advance(1.0);
    EXPECT_EQ(player->getCurrentTime(), 1);
    // Completion starts it again from the beginning; the other events change nothing.
    engine::testing::advance(1.5);
    EXPECT_EQ(player->getCalls(),
              (std::vector<std::string>{"setFileName " + video, "play", "setFileName " + video, "play"}));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_LE(player->getCurrentTime(), 1);
    player->fireEvent(VideoPlayer::EventType::PAUSED);
    player->fireEvent(VideoPlayer::EventType::STOPPED);
    EXPECT_EQ(player->getCalls().size(), 4u);
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);

    Leave();
    EXPECT_EQ(director->getClearColor().a, 1.0f);
    EXPECT_EQ(player->getCalls().back(), "stop");
    EXPECT_FALSE(player->isVisible());
    player->release();
    VideoPlayer::clearMediaDurations();
}

// The update check's reply, as the host would be asked.
TEST_F(StartSceneTest, UpdateRepliesReachTheHostOnlyForAnHttpsPackage) {
    struct Case {
        const char* name;
        RecordingTransport::Answer answer;
        const char* logged;
        bool hostAsked;
    };
    const std::vector<Case> cases = {
        {"empty body", RecordingTransport::Reply(200, ""), "get update info failed", false},
        {"broken JSON", RecordingTransport::Reply(200, "{\"ResultCode\":1,"), "GetParseError", false},
        {"not an object", RecordingTransport::Reply(200, "[1]"), "update info wrong", false},
        {"code not 1", RecordingTransport::Reply(200, R"({"ResultCode":0,"Value":{"path":"https://a/b.apk","version":"2"}})"),
         "update info wrong", false},
        {"no Value", RecordingTransport::Reply(200, R"({"ResultCode":1})"), "update info wrong", false},
        {"path not text", RecordingTransport::Reply(200, R"({"ResultCode":1,"Value":{"path":5,"version":"2"}})"),
         "update info wrong", false},
        {"path an object", RecordingTransport::Reply(200, R"({"ResultCode":1,"Value":{"path":{"u":"https://a/b.apk"},"version":"2"}})"),
         "update info wrong", false},
        {"nested too deeply", RecordingTransport::Reply(200, std::string(20000, '[') + std::string(20000, ']')),
         "GetParseError", false},
        {"http path", RecordingTransport::Reply(200, R"({"ResultCode":1,"Value":{"path":"http://a/b.apk","version":"2"}})"),
         "update info wrong", false},
        {"https path", RecordingTransport::Reply(200, R"({"ResultCode":1,"Value":{"path":"https://a/b.apk","version":"2.1"}})"),
         "path: https://a/b.apk", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SpewCapture spew;
        java_.clear();
        transport_->Clear();
        transport_->Push("", c.answer);
        Listener listener;
        StartScene* screen = ShowStart(&listener);
        screen->initTipLabel();
        ASSERT_TRUE(StartSceneIsUpdating());
        nativeSetBuddyType("zj");
        screen->chkBuddyType();
        EXPECT_TRUE(engine::testing::runUntilIdle());

        EXPECT_EQ(java_.count("chkBuddyType"), 1u);
        ASSERT_EQ(transport_->CallCount(), 1u);
        EXPECT_TRUE(Logged(spew, c.logged));
        const auto asked = java_.callsTo("chkUpdate");
        if (c.hostAsked) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].args, (java::JavaArgs{std::string("2.1"), std::string("https://a/b.apk")}));
            EXPECT_TRUE(StartSceneIsUpdating());
            EXPECT_NE(NoteOf(screen), nullptr);
        } else {
            EXPECT_TRUE(asked.empty());
            EXPECT_FALSE(StartSceneIsUpdating());
            EXPECT_EQ(NoteOf(screen), nullptr);
        }
        // The whole reply is never logged.
        EXPECT_FALSE(Logged(spew, "ResultCode"));
    }
}

TEST_F(StartSceneTest, TheBuddyTypeChoosesTheEditionsUpdateAddress) {
    struct Case {
        const char* buddy;
        const char* url;  // "" when nothing is asked
    };
    AppSettings::Set(AppSettings::kWebSiteRoot, "https://site.test/");
    for (const Case& c : std::vector<Case>{
             {"zj", "https://site.test/newindex/index/XXTMobileVersion?city=zj&appname=3&apptype=1"},
             {"sx", "https://site.test/newindex/index/XXTMobileVersion?city=sx&appname=3&apptype=1"},
             {"", ""},
             {"ZJ", ""},
         }) {
        SCOPED_TRACE(c.buddy);
        transport_->Clear();
        transport_->Always("", RecordingTransport::Reply(200, "{}"));
        Listener listener;
        StartScene* screen = ShowStart(&listener);
        screen->initTipLabel();
        nativeSetBuddyType(c.buddy);
        screen->chkUpdate();
        EXPECT_TRUE(engine::testing::runUntilIdle());
        if (*c.url) {
            ASSERT_EQ(transport_->CallCount(), 1u);
            EXPECT_EQ(transport_->Calls()[0].url, c.url);
        } else {
            EXPECT_EQ(transport_->CallCount(), 0u);
            EXPECT_FALSE(StartSceneIsUpdating());
        }
    }
}

TEST_F(StartSceneTest, AReplyAfterTheScreenLeftReachesNobody) {
    transport_->Push("", RecordingTransport::Reply(200, R"({"ResultCode":1,"Value":{"path":"https://a/b.apk","version":"2"}})"));
    Listener listener;
    StartScene* screen = ShowStart(&listener);
    nativeSetBuddyType("sx");
    screen->chkUpdate();
    Leave();
    EXPECT_TRUE(engine::testing::runUntilIdle());
    EXPECT_EQ(java_.count("chkUpdate"), 0u);
}

TEST_F(StartSceneTest, UpdateInfoNativeSetsTheFlagAndShowsTheNoteOnlyWhenOneExists) {
    testsupport::SpewCapture spew;
    Listener listener;
    StartScene* screen = ShowStart(&listener);
    const size_t children = screen->getChildrenCount();

    nativeSetUpdateInfo(1);
    engine::testing::runPasses(1);
    EXPECT_TRUE(StartSceneIsUpdating());
    EXPECT_TRUE(Logged(spew, "loading apk"));
    EXPECT_EQ(screen->getChildrenCount(), children);
    nativeSetUpdateInfo(0);
    EXPECT_FALSE(StartSceneIsUpdating());
    EXPECT_TRUE(Logged(spew, "update end"));

    screen->initTipLabel();
    engine::Label* note = NoteOf(screen);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getString(), "正在检查更新");
    nativeSetUpdateInfo(1);
    EXPECT_EQ(note->getString(), "需要更新。下载完成后，请安装！");
    EXPECT_TRUE(note->isVisible());
    nativeSetUpdateInfo(2);
    EXPECT_FALSE(note->isVisible());
    EXPECT_FALSE(StartSceneIsUpdating());

    nativeSetBuddyType("sx");
    EXPECT_EQ(StartSceneBuddyType(), "sx");
    EXPECT_TRUE(Logged(spew, "getBuddyType"));
}

// Handlers that nothing installs drop the listener (the skip ones only while no update runs).
TEST_F(StartSceneTest, HandlersThatNothingInstallsDropTheListener) {
    Listener listener;
    StartScene* screen = ShowStart(&listener);
    screen->menuStartCallback(nullptr);
    nativeSetUpdateInfo(1);
    screen->menuSkipCallback(nullptr);
    OnAnimPlayed(screen);
    EXPECT_TRUE(engine::testing::tap("btnLogin"));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"OnLogin"});
    nativeSetUpdateInfo(0);
    OnAnimPlayed(screen);
    EXPECT_TRUE(engine::testing::tap("btnLogin"));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"OnLogin"});

    screen = ShowStart(&listener);
    screen->menuLogoutCallback(nullptr);
    EXPECT_TRUE(engine::testing::tap("btnRegister"));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"OnLogin"});
}

}  // namespace
