// The reading module's in-app video player and its control panel, on the engine's clock and the video
// player stand-in; the weekly page as the panel's delegate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomePageFixture.h"
#include "engine/2d/Scene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/VideoPlayer.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/VideoPlayer.h"

namespace {

using tolvane::VideoPlayerPanel;

// 3725 s is 1 hour (3600), 2 minutes (120) and 5 seconds. 86399 is the last second of a day, the
// largest value checked.
TEST(VideoTime, HoursMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {86399, "23:59:59"}};
    for (const Case& c : cases) EXPECT_EQ(c.text, tolvane::FormatTime(c.seconds)) << c.seconds;
}

// Counts what the panel passes on, so a test can tell one exit from two and see the order of
// favourite changes.
struct Delegate : VideoPlayerPanel::IDelegate {
    void OnExitVideoPlayer() override { ++exits; }
    void ShareVideo() override { ++shares; }
    void CollectionVideo(bool on) override { collections.push_back(on); }
    int exits = 0;
    int shares = 0;
    std::vector<bool> collections;
};

// Fixture that opens the player's scene with a panel on it. The tests call the panel's handlers
// directly or tap its widgets, then read its state and what reached the delegate.
class VideoPanelTest : public tolvanetest::ReadingTest {
protected:
    VideoPlayerPanel* Open() {
        tolvane::VideoPlayer* player = nullptr;
        // createScene hands back the player through its second argument. The panel is then given
        // the inner engine player, not this outer one.
        engine::Scene* scene = tolvane::VideoPlayer::createScene(nullptr, player);
        m_player = player->GetPlayer();
        m_panel = VideoPlayerPanel::create(&m_delegate);
        m_panel->SetVideoPlayer(m_player);
        player->AddControlPanel(m_panel);
        engine::Director::getInstance()->replaceScene(scene);
        // The new scene takes over in the engine's next pass, so one is run before a test looks at
        // the panel.
        engine::testing::runPasses(1);
        return m_panel;
    }
    engine::ui::Widget* Widget(const std::string& path) const {
        // Null if the path is missing or names something other than a widget.
        return dynamic_cast<engine::ui::Widget*>(m_panel->GetRoot()->getChildByPath(path));
    }
    void Tap() { m_panel->OnClickBackground(); }

    // The panel keeps a pointer to this. Its counts start at zero in each test, as gtest makes a
    // new fixture object every time.
    Delegate m_delegate;
    VideoPlayerPanel* m_panel = nullptr;
    engine::ui::VideoPlayer* m_player = nullptr;
};

TEST_F(VideoPanelTest, TheBarsSlideInHideAfterFiveSecondsAndFollowTaps) {
    Open();
    EXPECT_EQ(VideoPlayerPanel::kSlidingIn, m_panel->GetBarState()) << "they come at once";
    // 0.35 s is enough for the slide in either direction, here and below.
    engine::testing::advance(0.35);
    EXPECT_EQ(VideoPlayerPanel::kShown, m_panel->GetBarState());
    // 5.15 s after opening the bars are still there: the five seconds count from the end of the
    // slide. At 5.45 s they have begun to leave.
    engine::testing::advance(4.8);
    EXPECT_EQ(VideoPlayerPanel::kShown, m_panel->GetBarState());
    engine::testing::advance(0.3);
    EXPECT_EQ(VideoPlayerPanel::kSlidingOut, m_panel->GetBarState());
    Tap();  // while sliding: nothing
    EXPECT_EQ(VideoPlayerPanel::kSlidingOut, m_panel->GetBarState());
    engine::testing::advance(0.35);
    EXPECT_EQ(VideoPlayerPanel::kHidden, m_panel->GetBarState());

    // Two taps within 0.5 s leave them hidden.
    Tap();
    // The first tap on hidden bars just starts the wait of 0.5 s, in case a second one follows.
    EXPECT_EQ(VideoPlayerPanel::kWaiting, m_panel->GetBarState());
    engine::testing::advance(0.3);
    // This tap at 0.3 s calls off the wait; 0.6 s later nothing has been shown.
    Tap();
    engine::testing::advance(0.6);
    EXPECT_EQ(VideoPlayerPanel::kHidden, m_panel->GetBarState());
    // One tap shows them after 0.5 s; a tap on shown bars hides them.
    Tap();
    engine::testing::advance(0.55);
    EXPECT_EQ(VideoPlayerPanel::kSlidingIn, m_panel->GetBarState());
    engine::testing::advance(0.35);
    ASSERT_EQ(VideoPlayerPanel::kShown, m_panel->GetBarState());
    // Hiding needs no wait: a tap on shown bars starts the slide at once.
    Tap();
    EXPECT_EQ(VideoPlayerPanel::kSlidingOut, m_panel->GetBarState());
}

TEST_F(VideoPanelTest, PlayerEventsAndWhereTheyLead) {
    using Event = engine::ui::VideoPlayer::EventType;
    struct Case {
        Event event;
        bool stopped;
        // The total so far, not the exits of one event. One panel goes through all rows, so
        // COMPLETED after STOPPED keeps it at 1: the delegate is told of the exit once.
        int exits;
    } cases[] = {{Event::READY, false, 0}, {Event::PAUSED, true, 0}, {Event::PLAYING, false, 0},
                 {Event::STOPPED, true, 1}, {Event::COMPLETED, true, 1}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        m_panel->OnPlayerEvent(static_cast<int>(c.event));
        EXPECT_EQ(c.stopped, m_panel->IsStopped());
        EXPECT_EQ(c.exits, m_delegate.exits);
    }
    // The later pause, stop and completion don't end the updating.
    EXPECT_TRUE(m_panel->IsUpdating()) << "from the ready event";
}

TEST_F(VideoPanelTest, TheUpdaterFollowsThePlayerUntilThePanelLeaves) {
    engine::ui::VideoPlayer::setMediaDuration("http://v.test/a.mp4", 4);
    Open();
    tolvane::VideoPlayer* player = dynamic_cast<tolvane::VideoPlayer*>(m_panel->getParent());
    ASSERT_NE(nullptr, player);
    // The clear colour is fully transparent while the player's scene is up, and opaque black again
    // after it has gone.
    EXPECT_EQ(engine::Color4F(0, 0, 0, 0), engine::Director::getInstance()->getClearColor());
    player->PlayURL("http://v.test/a.mp4");
    engine::testing::advance(2.1);
    EXPECT_TRUE(m_panel->IsUpdating());
    auto* now = dynamic_cast<engine::ui::Text*>(m_panel->GetRoot()->getChildByPath("Image_1/Text_1"));
    // 2.1 s played shows as two whole seconds; the second text holds the total length.
    EXPECT_EQ("00:00:02", now->getString());
    EXPECT_EQ("00:00:04", dynamic_cast<engine::ui::Text*>(m_panel->GetRoot()->getChildByPath("Image_1/Text_1_0"))->getString());
    m_panel->retain();  // to look at it once its scene has gone
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::testing::runPasses(2);
    EXPECT_FALSE(m_panel->IsUpdating());
    EXPECT_EQ(engine::Color4F(0, 0, 0, 1), engine::Director::getInstance()->getClearColor());
    m_panel->release();
    // The durations are kept in the player class itself, not in this scene, so they are cleared
    // for the tests that follow.
    engine::ui::VideoPlayer::clearMediaDurations();
}

TEST_F(VideoPanelTest, ExitOnlyOnShownBarsAndTheLockHidesIt) {
    Open();
    // The handler is called directly here, so the refusal comes from the panel's own check of the
    // bar state.
    m_panel->OnClickExit();
    EXPECT_EQ(0, m_delegate.exits) << "the bars are still sliding in";
    engine::testing::advance(0.35);
    // Locking takes away the exit button and the other bar; the lock button stays and turns dark
    // to show the state.
    m_panel->OnClickLock();
    EXPECT_TRUE(m_panel->IsLocked());
    EXPECT_FALSE(Widget("Image_2/Button_1")->isVisible());
    EXPECT_FALSE(m_panel->GetRoot()->getChildByName("Image_1")->isVisible());
    EXPECT_FALSE(Widget("Image_2/Button_2")->isBright());
    EXPECT_FALSE(engine::testing::tap("Image_2/Button_1")) << "no exit to tap";
    // The same handler unlocks, and the exit can be tapped again.
    m_panel->OnClickLock();
    EXPECT_TRUE(Widget("Image_2/Button_1")->isVisible());
    ASSERT_TRUE(engine::testing::tap("Image_2/Button_1"));
    engine::testing::runPasses(2);
    EXPECT_EQ(1, m_delegate.exits) << "once, although the player reports its stop as well";
    EXPECT_TRUE(m_panel->IsStopped());
}

}  // namespace

namespace {

using tolvanetest::HomePageTest;
using tolvanetest::Week;

TEST_F(HomePageTest, TheFavouriteButtonTurnsOverAndReachesTheWeeklyPagesCollectionCommand) {
    Open(Week());
    // The weekly page itself serves as the delegate here, so a click runs the page's real command
    // to the host.
    VideoPlayerPanel* panel = VideoPlayerPanel::create(static_cast<tolvane::HomePage*>(m_page));
    ASSERT_NE(nullptr, panel);
    engine::Director::getInstance()->getRunningScene()->addChild(panel);
    auto* favourite = dynamic_cast<engine::ui::Widget*>(panel->GetRoot()->getChildByPath("Image_2/Button_4"));
    // Bright means not a favourite. This gives the button a known start, so the first click must
    // mark and the second unmark.
    panel->UpdateCollectionButton(false);
    ASSERT_TRUE(favourite->isBright());
    // Emptied after the page has opened, so that the commands counted below come from the two
    // clicks alone.
    host::HostActivity::Clear();
    host::HostActivity::Register();
    panel->OnClickCollection();
    EXPECT_FALSE(favourite->isBright());
    panel->OnClickCollection();
    EXPECT_TRUE(favourite->isBright());
    const auto commands = HostCommands();
    ASSERT_EQ(2u, commands.size());
    // The selected day's entry, marked and then unmarked.
    ASSERT_EQ(0u, commands[0].rfind("collection=", 0));
    // 11 is the length of "collection=", and the id runs up to the bar. In "collection=42|1" the
    // bar is at 13, so 13 - 11 = 2 signs are taken: "42".
    const std::string id = commands[0].substr(11, commands[0].find('|') - 11);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ("collection=" + id + "|1", commands[0]);
    EXPECT_EQ("collection=" + id + "|0", commands[1]);
    panel->removeFromParent();
}

}  // namespace
