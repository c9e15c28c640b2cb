#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/media/VideoPlayer.h"
#include "engine/ui/media/WebView.h"

using namespace engine;
using namespace engine::ui;
namespace et = engine::testing;

namespace {

using MediaTest = uitest::UiTest;

TEST_F(MediaTest, MessageBoxesAreRecorded) {
    // Boxes recorded by earlier code would spoil the count below.
    et::clearMessageBoxes();
    MessageBox("账号或密码不能为空，请输入完整", "提示");
    // A copy of the record, so it keeps its entries when the shared list is cleared.
    const std::vector<MessageBoxRecord> boxes = et::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "提示");
    EXPECT_EQ(boxes[0].text, "账号或密码不能为空，请输入完整");
    et::clearMessageBoxes();
    EXPECT_TRUE(et::messageBoxes().empty());
}

TEST_F(MediaTest, WebViewHandsSchemeUrlsToItsCallback) {
    WebView* view = WebView::create();
    scene->addChild(view);
    EXPECT_EQ(WebView::liveViews(), std::vector<WebView*>{view});
    std::vector<std::string> calls;
    view->setJavascriptInterfaceScheme("qvd");
    view->setOnJSCallback([&](WebView*, const std::string& url) { calls.push_back("js " + url); });
    // Returning false refuses the page. Here that happens for an address containing "blocked".
    view->setOnShouldStartLoading([&](WebView*, const std::string& url) {
        calls.push_back("start? " + url);
        return url.find("blocked") == std::string::npos;
    });
    view->setOnDidFinishLoading([&](WebView*, const std::string& url) { calls.push_back("finished " + url); });
    // A watcher hears the pages the view opens and the scripts it runs; a call of the script scheme and a
    // page refused by the app are neither.
    std::vector<std::string> watched;
    // The number identifies the observer for its removal. The callback holds references to locals
    // of this test, so it must be removed before they go out of scope.
    const int watcher = WebView::addObserver([&](const WebView::Activity& a) {
        EXPECT_EQ(a.view, view);
        watched.push_back((a.kind == WebView::Activity::Kind::Load ? "load " : "script ") + a.text);
    });

    view->loadURL("http://127.0.0.1:8081/week/1.html");
    EXPECT_TRUE(view->isLoading());
    // Nothing finishes by itself; this call stands for the device reporting that the page is
    // loaded.
    view->finishLoading();
    // The scheme matches the one set above, so the address goes to the script callback whole, and
    // the app is not asked whether to load it.
    view->deliverUrl("qvd://share?title=a|b");
    view->deliverUrl("http://127.0.0.1:8081/blocked.html");
    view->deliverUrl("http://127.0.0.1:8081/next.html");
    view->evaluateJS("onEnterBackground()");
    // The page opened by loadURL is not preceded by a "start?" question, while delivered pages
    // are. There is no "finished" for next.html, because the test does not finish that load.
    EXPECT_EQ(calls, (std::vector<std::string>{"finished http://127.0.0.1:8081/week/1.html", "js qvd://share?title=a|b",
                                               "start? http://127.0.0.1:8081/blocked.html",
                                               "start? http://127.0.0.1:8081/next.html"}));
    EXPECT_EQ(view->getUrl(), "http://127.0.0.1:8081/next.html");
    EXPECT_EQ(view->getEvaluatedScripts(), std::vector<std::string>{"onEnterBackground()"});
    // The refused page never entered the history, so one step back leads from next.html to 1.html.
    // The watcher hears this as a load.
    view->goBack();
    EXPECT_EQ(view->getUrl(), "http://127.0.0.1:8081/week/1.html");
    WebView::removeObserver(watcher);
    // Comes after the observer is removed, so this load must be absent from the watched list.
    view->reload();
    EXPECT_EQ(watched, (std::vector<std::string>{"load http://127.0.0.1:8081/week/1.html",
                                                 "load http://127.0.0.1:8081/next.html", "script onEnterBackground()",
                                                 "load http://127.0.0.1:8081/week/1.html"}));
    view->removeFromParent();
    // The list of live views is checked after one pass, which gives the removed view time to be
    // released.
    et::runPasses(1);
    EXPECT_TRUE(WebView::liveViews().empty());
}

// Lengths and the default length are static, so they are cleared before and after each test to
// keep one test's values out of the next.
class VideoPlayerTest : public uitest::UiTest {
protected:
    VideoPlayerTest() {
        VideoPlayer::clearMediaDurations();
        player = VideoPlayer::create();
        player->addEventListener([this](Ref*, VideoPlayer::EventType t) { events.push_back(static_cast<int>(t)); });
        scene->addChild(player);
    }
    ~VideoPlayerTest() override { VideoPlayer::clearMediaDurations(); }

    VideoPlayer* player = nullptr;
    std::vector<int> events;  // 0 playing, 1 paused, 2 stopped, 3 completed, 4 ready
};

TEST_F(VideoPlayerTest, PlaysOnTheClockAndTellsItsEventsLater) {
    // Watchers hear every call as it is made and every event as it reaches the listener.
    std::vector<std::string> watched;
    const int watcher = VideoPlayer::addObserver([&](const VideoPlayer::Activity& a) {
        EXPECT_EQ(a.player, player);
        watched.push_back((a.isEvent ? "event " : "") + a.text);
    });
    VideoPlayer::setMediaDuration("http://videos/a.mp4", 10);
    player->setURL("http://videos/a.mp4");
    player->play();
    // Nothing may be told inside play itself; app code can rely on the call returning before the
    // listener runs.
    EXPECT_TRUE(events.empty());  // a device's player answers later
    et::runPasses(1);
    // Ready comes before playing, and one pass delivers both.
    EXPECT_EQ(events, (std::vector<int>{4, 0}));
    EXPECT_EQ(player->getDuration(), 10);

    et::advance(3.5);
    EXPECT_EQ(player->getCurrentTime(), 3);  // whole seconds
    player->pause();
    // Paused time does not count: the position stays at 3 while the clock moves on by 2 seconds.
    et::advance(2.0);
    EXPECT_EQ(player->getCurrentTime(), 3);
    player->seekTo(8.0f);
    player->resume();
    // From 8 seconds, 2.5 more would lead to 10.5. The position stops at the length of 10, and
    // completion is told once.
    et::advance(2.5);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->getCurrentTime(), 10);
    EXPECT_EQ(events, (std::vector<int>{4, 0, 1, 0, 3}));

    // Stopping after the end is still told, and it takes the position back to 0.
    player->stop();
    et::runPasses(1);
    EXPECT_EQ(events.back(), 2);
    EXPECT_EQ(player->getCurrentTime(), 0);
    EXPECT_EQ(player->getCalls(), (std::vector<std::string>{"setURL http://videos/a.mp4", "play", "pause", "seekTo 8",
                                                            "resume", "stop"}));
    // Six calls and six events, interleaved as they happen: each event follows the call that
    // caused it, with COMPLETED coming from the clock.
    EXPECT_EQ(watched, (std::vector<std::string>{"setURL http://videos/a.mp4", "play", "event READY", "event PLAYING",
                                                 "pause", "event PAUSED", "seekTo 8", "resume", "event PLAYING",
                                                 "event COMPLETED", "stop", "event STOPPED"}));
    VideoPlayer::removeObserver(watcher);
    // With the observer gone, the count must stay at 12 even though the player is used again.
    player->play();
    EXPECT_EQ(watched.size(), 12u);
}

TEST_F(VideoPlayerTest, AMissingLocalFileIsNeverReady) {
    player->setFileName(scope.writablePath() + "none.mp4");
    player->play();
    et::runPasses(2);
    // Play on a missing file tells neither ready nor an error, so app code waiting for READY hears
    // nothing.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(player->isPlaying());

    const std::string file = scope.writablePath() + "start.mp4";
    // The contents do not matter, as five bytes of plain text are enough for the player to become
    // ready.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("video", file));
    player->setFileName(file);
    player->play();
    player->fireEvent(VideoPlayer::EventType::COMPLETED);  // a test may also tell an event itself
    et::runPasses(1);
    // The fired event arrives first, although play was called before it: the events of play wait
    // for the pass.
    EXPECT_EQ(events, (std::vector<int>{3, 4, 0}));
    EXPECT_EQ(player->getDuration(), VideoPlayer::kDefaultDuration);
}

TEST_F(VideoPlayerTest, TheDefaultLengthIsSettableUntilTheLengthsAreCleared) {
    VideoPlayer::setMediaDuration("http://videos/own.mp4", 9);
    VideoPlayer::setDefaultDuration(4);
    player->setURL("http://videos/any.mp4");
    // The default applies to a source without a length of its own, and is in force as soon as the
    // source is set.
    EXPECT_EQ(player->getDuration(), 4);
    player->setURL("http://videos/own.mp4");
    EXPECT_EQ(player->getDuration(), 9) << "a source's own length wins";
    player->setURL("http://videos/any.mp4");
    player->play();
    et::advance(4.1);
    EXPECT_FALSE(player->isPlaying()) << "ended at the set length";
    // Clearing the lengths also puts the default back, so one call undoes both setters.
    VideoPlayer::clearMediaDurations();
    EXPECT_EQ(VideoPlayer::getDefaultDuration(), VideoPlayer::kDefaultDuration);
}

TEST_F(VideoPlayerTest, APlayerDroppedWithEventsPendingIsReleased) {
    player->setURL("http://videos/b.mp4");
    player->play();
    // The scene lets go of the player while two events are still waiting, so they have to keep it
    // alive until they are delivered.
    player->removeFromParent();
    et::runPasses(1);  // the events still reach the listener; then the player goes
    EXPECT_EQ(events, (std::vector<int>{4, 0}));

    // One whose event is still queued when the engine is reset goes with the dropped queue.
    VideoPlayer::create()->setURL("http://videos/c.mp4");
}

}  // namespace
