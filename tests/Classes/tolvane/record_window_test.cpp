// The older recording window over a read-aloud page: the text following the narration, recording with its
// ring and stop, the tutorial, the closing page with upload and share; and the older works window.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "engine/base/KeyValueStore.h"
#include "engine/testing/Recorders.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/nodes/ProgressTimer.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/reading/RecordPageUI.h"

namespace {

using tolvane::reading::RecordPage;
using Window = RecordPage::UI;

// Short names for the page states, so that a row of states in the tests' tables fits on one line.
constexpr unsigned int N = RecordPage::kNone, UPF = RecordPage::kUploadFailed, DONE = RecordPage::kDone;

// The rows fit a line count of the height over 36, rounded to the nearest whole number, less
// three: 300 / 36 = 8.33 gives 8, so 5 lines to scroll. One step is then 1 / lines, taken once the
// narration leads the scroll by more than 1 / (lines + 1).
TEST(RecordWindowText, TheTextListFollowsTheNarration) {
    // Heights of 3 lines or fewer (the 110-point minimum), 5 lines and 10 lines of 30-point text.
    struct Case {
        // The label's height goes in and the lines still to scroll come out. p is the part of the
        // narration played, scroll the part of the list already scrolled, and next the scroll
        // expected after one update; all three run from 0 to 1.
        float height;
        int lines;
        float p, scroll, next;
    } cases[] = {
        {110, 0, 0.9f, 0, 0},       // nothing to scroll
        {126, 1, 0.4f, 0, 0},       // 3.5 lines of 36 round up
        {150, 1, 0.6f, 0, 1},       // more than 1/2 ahead
        {150, 1, 1.0f, 1, 1},       // at the end
        {300, 5, 0.1f, 0, 0},       // not 1/6 ahead yet
        {300, 5, 0.2f, 0, 0.2f},    // one step of 1/5
        {300, 5, 0.3f, 0.2f, 0.2f},
        {300, 5, 0.4f, 0.2f, 0.4f},
        {300, 5, 0.65f, 0.6f, 0.6f},  // past 3/5 the lead is 1/16
        {300, 5, 0.7f, 0.6f, 0.8f},
        {300, 5, 1.0f, 0.9f, 1.0f},  // never past the end
    };
    for (const Case& c : cases) {
        // The computed line count, not the table's, feeds the next call, so a wrong count shows up
        // in the scroll as well. In the last row 1.0 is 0.1 ahead of 0.9, which is over 1/16; a
        // full step would give 1.1, and the result is held at 1.0.
        const int lines = Window::ScrollLines(c.height);
        EXPECT_EQ(c.lines, lines) << c.height;
        EXPECT_NEAR(c.next, Window::FollowNarration(lines, c.p, c.scroll), 1e-5) << c.height << " at " << c.p;
    }
}

// Fixture for the older window. A test opens the page with the base fixture, puts the window over
// it with AddWindow, finds nodes by their path under the window's root, and then taps or moves the
// engine's clock.
class RecordWindowTest : public tolvanetest::RecordTest {
protected:
    // The window was made from the base fixture's page and sits in that page's scene, so it has to
    // leave before the base class takes those down.
    void TearDown() override {
        if (m_window) {
            m_window->removeFromParent();
            m_window = nullptr;
        }
        RecordTest::TearDown();
    }
    // The window over the opened page, on top of its scene.
    Window* AddWindow() {
        // The page must be open by now: it is both the window's argument and the owner of the
        // scene that the window joins.
        m_window = Window::CreateUI(m_page);
        // This can't be an ASSERT, which returns without a value and so doesn't compile in a
        // function that returns a pointer.
        EXPECT_NE(nullptr, m_window);
        m_page->GetScene()->addChild(m_window, 10);
        engine::testing::runPasses(2);
        return m_window;
    }
    // Stores whether the tutorial has been seen. Tests that tap buttons straight away set it to
    // true before AddWindow, because a running tutorial catches touches outside the spot it points
    // to.
    static void GuideSeen(bool seen) { engine::KeyValueStore::getInstance()->setBoolForKey(Window::kGuideKey, seen); }
    engine::Node* W(const std::string& path) const { return m_window->GetRoot()->getChildByPath(path); }
    // A node that can't be found counts as not shown, so a false answer alone doesn't prove that
    // the node exists.
    bool Shown(const std::string& path) const { return W(path) && W(path)->isVisible(); }
    engine::Vec2 At(const std::string& path) const { return engine::testing::worldCenter(W(path)); }
    engine::ui::PageView* Pages() const { return dynamic_cast<engine::ui::PageView*>(W("pageview")); }
    // Pages count from 0, so TurnTo(1) shows page 2. The full second lets the scroll finish and
    // the window react to the new page before the test goes on.
    void TurnTo(int page) {
        Pages()->scrollToPage(page);
        engine::testing::advance(1.0);
    }
    std::string Writable(const std::string& name) const {
        return engine::FileUtils::getInstance()->getWritablePath() + name;
    }
    // The host's recorder in the test's hands: it starts when asked and ends only when the test answers.
    static void HostStartsOnly() {
        host::HostActivity::HandleWith("APIDelegate:start_voice_record", [](const std::vector<std::string>&) {
            // A "ret" of 2 reports that recording has started. It is posted and not handled on the
            // spot, so the window is recording only after the engine's next passes.
            host::HostActivity::PostNative(host::HostActivity::ApiReturn("voice_record", "{\"ret\":2}"));
        });
        // The stop request is accepted but gets no answer. This leaves a gap between the stop and
        // the take, in which a test can turn the page.
        host::HostActivity::HandleWith("APIDelegate:stop_voice_record", [](const std::vector<std::string>&) {});
    }
    // Plays the host's answer with a finished take. The name goes into the JSON as it is, so it
    // must hold no quotes or backslashes. The tests compare the path alone, and no file is created
    // for it here.
    static void HostTake(const std::string& file) {
        host::HostActivity::PostNative(host::HostActivity::ApiReturn(
            "voice_record", "{\"ret\":1,\"filename\":\"" + file + "\",\"time\":2}"));
        engine::testing::runPasses(2);
    }

    // Null until AddWindow and again after removal; TearDown and the closing-page test check it
    // before removing the window.
    Window* m_window = nullptr;
};

TEST_F(RecordWindowTest, TheTextScrollsWithTheNarrationAndHoldsWhilePaused) {
    // A package of one long page with a ten-second narration.
    const std::string pak = Writable("pak12/");
    engine::FileUtils::getInstance()->createDirectory(pak + "record");
    // Ten seconds make the sums easy: each second of playing is a tenth of the narration.
    std::ofstream(pak + "record/n0.mp3", std::ios::binary) << host::HostRecorder::EncodeTone(10.0);
    std::string tip;
    for (int i = 0; i < 300; ++i) tip += "河";  // ten lines of 30
    // Has to come before the window is made, or the tutorial would stand between the taps below
    // and the buttons.
    GuideSeen(true);
    Open({""}, 0,
         "{\"id\":3,\"dir\":\"record\",\"list\":[{\"sound\":\"n0.mp3\",\"img\":\"n0.png\",\"tip\":\"" + tip +
             "\",\"mintime\":\"3\",\"maxtime\":\"30\"}]}",
         pak);
    AddWindow();
    auto* list = dynamic_cast<engine::ui::ListView*>(W("listview"));
    ASSERT_NE(nullptr, list->findChildByName("lbl"));
    // 300 signs at 30 to a line are ten lines of 30 points. That height gives 5 lines to scroll,
    // so a step is 0.2 and the first lead is 1/6.
    EXPECT_FLOAT_EQ(300, list->findChildByName("lbl")->getContentSize().height);
    ASSERT_EQ(1, m_window->GetTipState()) << "the narration plays on entry";
    // Kept to compare with later, since the list's starting position depends on the layout.
    const float top = list->getInnerContainerPosition().y;

    engine::testing::advance(1.0);
    // At 1 s the narration is at 0.1, less than 1/6 ahead of 0, so the text stays.
    EXPECT_FLOAT_EQ(0, m_window->GetScroll());
    engine::testing::advance(1.0);
    // At 2 s it is at 0.2, past 1/6, and the first step is taken.
    EXPECT_NEAR(0.2f, m_window->GetScroll(), 1e-5);
    engine::testing::advance(1.0);
    EXPECT_NE(top, list->getInnerContainerPosition().y) << "the list has scrolled";

    engine::testing::tapAt(At("btnPauseTip"));
    EXPECT_EQ(2, m_window->GetTipState());
    EXPECT_TRUE(Shown("btnPlayTip"));
    engine::testing::advance(3.0);
    // The three paused seconds don't count: the narration still stands at 3 s, and the text with
    // it.
    EXPECT_NEAR(0.2f, m_window->GetScroll(), 1e-5) << "paused";
    engine::testing::tapAt(At("btnPlayTip"));
    EXPECT_EQ(1, m_window->GetTipState());
    engine::testing::advance(1.0);  // 4 s of narration
    // 0.4 is 0.2 ahead of the old scroll of 0.2, which is again more than 1/6.
    EXPECT_NEAR(0.4f, m_window->GetScroll(), 1e-5);
    engine::testing::advance(3.0);  // 7 s
    // Two steps in three seconds: to 0.6 once the narration passes about 0.57, then to 0.8 once it
    // passes 0.6625, because the lead needed from 0.6 on is 1/16.
    EXPECT_NEAR(0.8f, m_window->GetScroll(), 1e-5);
    // This runs to 11 s, past the end at 10 s. The window then goes back to its idle state, with
    // the text at the top and the start button showing.
    engine::testing::advance(4.0);
    EXPECT_EQ(0, m_window->GetTipState()) << "the narration has ended";
    EXPECT_FLOAT_EQ(0, m_window->GetScroll());
    EXPECT_TRUE(Shown("btnStartTip"));
}

TEST_F(RecordWindowTest, ARecordingStopsAtItsLongestTimeOrOnATurnAndKeepsItsPage) {
    GuideSeen(true);
    HostStartsOnly();
    // Three pages without takes. The argument "4" is the longest time in seconds, which appears
    // again in the start command below.
    Open({"", "", ""}, 0, tolvanetest::RecordEntry("4"));
    AddWindow();
    engine::testing::tapAt(At("btnRecord"));
    EXPECT_EQ("start_voice_record=4.00000000|3.00000000", HostCommands().back()) << "the longest take itself";
    // The host's "started" answer is delivered in these passes; before it the window has asked for
    // a recording but isn't recording.
    engine::testing::runPasses(2);
    ASSERT_TRUE(m_window->IsRecording());
    EXPECT_TRUE(Shown("record"));
    EXPECT_FALSE(Shown("btnRecord"));
    engine::testing::advance(1.0);
    // The ring is looked up as the container's last child, so adding another child after it would
    // make this cast give null.
    auto* ring = dynamic_cast<engine::ProgressTimer*>(W("record/container")->getChildren().back());
    ASSERT_NE(nullptr, ring);
    // The ring runs down from full: 1 s of 4 s leaves 75 percent. The tolerance allows for the
    // frames between the start and the reading.
    EXPECT_NEAR(75, ring->getPercentage(), 3) << "a quarter of the time gone";
    // 1.0 + 3.2 s goes just past the limit of 4 s. The window stops by itself, without waiting for
    // the host's answer.
    engine::testing::advance(3.2);
    EXPECT_FALSE(m_window->IsRecording());
    // Two more seconds show that the stop isn't sent again while the host stays silent.
    engine::testing::advance(2.0);
    EXPECT_EQ(1, HostCalls("stop_voice_record")) << "once, at four seconds";
    HostTake("/takes/a.mp3");
    EXPECT_EQ("/takes/a.mp3", m_page->GetRecords()[0].localPath);
    EXPECT_TRUE(Shown("btnPlayVoice"));

    // Page 2 records; a turn to page 3 stops it, and the take is page 2's.
    TurnTo(1);
    engine::testing::tapAt(At("btnRecord"));
    engine::testing::runPasses(2);
    ASSERT_TRUE(m_window->IsRecording());
    // The turn ends the recording, yet its take arrives while page 3 is showing. The window
    // therefore has to remember the page where the recording began, and not use the current one.
    TurnTo(2);
    EXPECT_FALSE(m_window->IsRecording());
    EXPECT_EQ(2, HostCalls("stop_voice_record"));
    HostTake("/takes/b.mp3");
    EXPECT_EQ("/takes/b.mp3", m_page->GetRecords()[1].localPath);
    EXPECT_EQ("", m_page->GetRecords()[2].localPath);
    EXPECT_FALSE(Shown("btnPlayVoice")) << "page 3 has no take";

    // The last take brings the closing page at once.
    EXPECT_FALSE(m_window->IsLastPageAdded());
    engine::testing::tapAt(At("btnRecord"));
    // Pages 1 and 2 already have takes, so this one completes the set. The closing page becomes
    // the fourth, after the three of the book.
    engine::testing::runPasses(2);
    engine::testing::tapAt(At("record/btn"));
    HostTake("/takes/c.mp3");
    EXPECT_EQ("/takes/c.mp3", m_page->GetRecords()[2].localPath);
    EXPECT_TRUE(m_window->IsLastPageAdded());
    EXPECT_EQ(4u, Pages()->getPages().size());
}

TEST_F(RecordWindowTest, TheTutorialWalksThroughItsStepsAndLetsTouchesPassOnlyWhereItPoints) {
    Open();
    AddWindow();
    // The guide is asked for anew at each use, because the window gives null once the tutorial has
    // closed; a pointer kept from the start would be out of date.
    auto guide = [this] { return m_window->GetGuide(); };
    ASSERT_NE(nullptr, guide());
    // Kind 1 is the pointing hand. Its position must equal the button's centre exactly, so the
    // button has to be at its final place when this is called.
    auto handAt = [&](const std::string& button) {
        EXPECT_TRUE(guide()->IsShown());
        EXPECT_EQ(1, guide()->GetKind());
        EXPECT_EQ(At(button), guide()->GetHand()->getPosition()) << button;
    };
    EXPECT_EQ(0, m_window->GetGuideStep());
    handAt("btnStartTip");

    // Elsewhere, nothing gets through.
    engine::testing::tapAt(At("btnBack"));
    engine::testing::tapAt(At("btnRecord"));
    engine::testing::runPasses(2);
    EXPECT_TRUE(m_parent.changes.empty());
    EXPECT_EQ(0, HostCalls("start_voice_record"));

    // 0: the narration's button under the hand (pause while it plays).
    const int tip = m_window->GetTipState();
    engine::testing::tapAt(At("btnStartTip"));
    EXPECT_NE(tip, m_window->GetTipState());
    engine::testing::advance(0.2);
    EXPECT_EQ(1, m_window->GetGuideStep());
    handAt("btnRecord");

    // 1 and 2: record, then stop where the record button was.
    engine::testing::tapAt(At("btnRecord"));
    EXPECT_EQ(1, HostCalls("start_voice_record"));
    // The host's own recorder answers here, so the start arrives without help from the test, and
    // the guide moves on with it.
    engine::testing::advance(0.3);
    ASSERT_TRUE(m_window->IsRecording());
    EXPECT_EQ(2, m_window->GetGuideStep());
    handAt("record/btn");
    engine::testing::advance(1.0);
    engine::testing::tapAt(At("record/btn"));
    engine::testing::advance(0.3);
    // The next steps listen to this take, so there is no point in going on without it.
    ASSERT_NE("", m_page->GetRecords()[0].localPath);

    // 3: listen; the next step comes two seconds later.
    EXPECT_EQ(3, m_window->GetGuideStep());
    handAt("btnPlayVoice");
    engine::testing::tapAt(At("btnPlayVoice"));
    EXPECT_TRUE(m_window->IsListening());
    // Between steps 3 and 4 the guide is hidden. After 1.5 s it is still away, and after 2.2 s in
    // all the two-second wait is over.
    engine::testing::advance(1.5);
    EXPECT_FALSE(guide()->IsShown());
    engine::testing::advance(0.7);
    EXPECT_EQ(4, m_window->GetGuideStep());
    handAt("btnPlayVoice");

    // 4: the end of listening (listened again here: the take was short) brings the tip.
    engine::testing::tapAt(At("btnPlayVoice"));
    // Long enough for the short take to play to its end, which is what brings step 5.
    engine::testing::advance(3.0);
    EXPECT_EQ(5, m_window->GetGuideStep());
    EXPECT_TRUE(guide()->IsShown());
    // Kind 2 is the tip. It stands at the origin, and the hand is moved off to its hidden height.
    EXPECT_EQ(2, guide()->GetKind());
    EXPECT_EQ(engine::Vec2(0, 0), guide()->GetTip()->getPosition());
    EXPECT_FLOAT_EQ(RecordPage::GuideUI::kHiddenY, guide()->GetHand()->getPositionY());
    engine::testing::tapAt(At("btnBack"));
    engine::testing::runPasses(2);
    EXPECT_TRUE(m_parent.changes.empty());
    // The flag isn't stored until the last step, so a tutorial broken off here would run again for
    // the next window.
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->getBoolForKey(Window::kGuideKey, false));

    // 5: a swipe on the tip turns the page; 6 stores the tutorial as seen and closes it.
    engine::testing::dragTo(engine::Vec2(800, 390), engine::Vec2(500, 390));
    engine::testing::advance(1.0);
    EXPECT_EQ(1, m_window->GetIndex());
    EXPECT_EQ(nullptr, guide());
    EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey(Window::kGuideKey, false));
    engine::testing::tapAt(At("btnBack"));
    engine::testing::runPasses(2);
    EXPECT_EQ(std::vector<std::string>{"StartReadingHomePage"}, m_parent.Names()) << "touches reach the window";
}

TEST_F(RecordWindowTest, TheClosingPageOffersUploadUntilEveryPageIsUploadedThenShare) {
    struct Case {
        const char* what;
        std::vector<unsigned int> states;
        // closing follows the takes alone: one page without a take, and no closing page is added.
        // uploaded also needs the done state on all three pages.
        std::vector<bool> takes;
        bool closing;
        bool uploaded;
    } cases[] = {
        {"every page uploaded", {DONE, DONE, DONE}, {true, true, true}, true, true},
        {"one page not uploaded", {DONE, N, DONE}, {true, true, true}, true, false},
        {"a page without a take", {DONE, N, DONE}, {true, false, true}, false, false},
    };
    GuideSeen(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (m_window) {
            // The last round's window belongs to the last round's page, so it goes before Open
            // puts a new page in place.
            m_window->removeFromParent();
            m_window = nullptr;
        }
        // Uploads fail for now, so that the untried take in the second row stays without an upload
        // after the turn.
        UploadAnswers(false);
        Open();
        // States and paths have to be set before the window is made: it decides on the closing
        // page as it is built.
        for (int i = 0; i < 3; ++i) {
            m_page->GetRecords()[i].state = c.states[i];
            m_page->GetRecords()[i].localPath = c.takes[i] ? Writable("take" + std::to_string(i) + ".mp3") : "";
        }
        engine::testing::SoundRecorder sounds;
        AddWindow();
        EXPECT_EQ(c.closing, m_window->IsLastPageAdded());
        EXPECT_EQ(c.closing ? 4u : 3u, Pages()->getPages().size());
        // With the closing page added but not yet turned to, its buttons must stay hidden on the
        // book's first page.
        for (const char* hidden : {"btnShare", "btnUpload", "successBG"}) EXPECT_FALSE(Shown(hidden)) << hidden;
        EXPECT_TRUE(Shown("whiteBG"));
        if (!c.closing) {
            continue;
        }
        TurnTo(3);  // the turn also tries the take not uploaded yet: it fails here
        EXPECT_FALSE(Shown("txtPage"));
        EXPECT_FALSE(Shown("btnRecord"));
        EXPECT_FALSE(Shown("whiteBG"));
        EXPECT_EQ(c.uploaded, Shown("btnShare"));
        EXPECT_EQ(!c.uploaded, Shown("btnUpload"));
        EXPECT_EQ(c.uploaded, Shown("successBG"));
        const std::string sound = c.uploaded ? "last.mp3" : "upload.mp3";
        ASSERT_FALSE(sounds.records().empty());
        EXPECT_NE(std::string::npos, sounds.records().back().find(sound));
        // The count is taken before the tap, so that the sound of the turn isn't mistaken for the
        // sound of the touch.
        const size_t before = sounds.records().size();
        engine::testing::tapAt(engine::testing::worldCenter(m_window->GetLastPage()->findChildByName("Sprite_2")));
        engine::testing::runPasses(1);
        ASSERT_EQ(before + 1, sounds.records().size()) << "a touch on the picture";
        EXPECT_NE(std::string::npos, sounds.records().back().find(sound));
        if (c.uploaded) {
            engine::testing::tapAt(At("btnShare"));
            EXPECT_EQ(1, HostCalls("share"));
            continue;
        }
        // The attempt made on the turn has failed and left its mark; the upload button starts from
        // this state.
        ASSERT_EQ(UPF, m_page->GetRecords()[1].state);

        // Upload: the overlay while it runs; cancelled, the failure shows for two seconds.
        UploadHangs();
        // An upload that doesn't finish keeps the overlay up long enough to look at it and cancel
        // it.
        engine::testing::tapAt(At("btnUpload"));
        engine::testing::runPasses(2);
        EXPECT_TRUE(Shown("blackBG"));
        EXPECT_TRUE(Shown("uploading"));
        EXPECT_TRUE(Shown("btnCancelUpload"));
        engine::testing::tapAt(At("btnCancelUpload"));
        EXPECT_FALSE(m_page->IsUploading());
        EXPECT_TRUE(Shown("imgFail"));
        EXPECT_FALSE(Shown("uploading"));
        engine::testing::advance(2.1);
        EXPECT_FALSE(Shown("imgFail"));
        EXPECT_FALSE(Shown("blackBG"));

        // Now uploads succeed, and the same button leads from the failed state to sharing.
        UploadAnswers(true);
        engine::testing::tapAt(At("btnUpload"));
        ASSERT_TRUE(Settle());
        engine::testing::runPasses(3);
        ASSERT_TRUE(Settle());
        engine::testing::runPasses(3);
        EXPECT_EQ(1, m_page->GetRecordState());
        EXPECT_FALSE(Shown("blackBG"));
        EXPECT_FALSE(Shown("btnCancelUpload"));
        EXPECT_TRUE(Shown("btnShare"));
        EXPECT_FALSE(Shown("btnUpload"));
        EXPECT_TRUE(Shown("successBG"));
    }
}

TEST_F(RecordWindowTest, TheWorksWindowPlaysThePagesTakesAndLeavesThroughThePage) {
    const std::string kept = Writable("kept.mp3");
    // A real tone of one second, so that the take can be played and the sound is recorded.
    std::ofstream(kept, std::ios::binary) << host::HostRecorder::EncodeTone(1.0);
    Open();
    // Page 2 alone gets a take: silence on entry and one sound after the turn then show that
    // playing follows the page.
    m_page->GetRecords()[1].localPath = kept;
    engine::testing::SoundRecorder sounds;
    RecordPage::WorksUI* works = RecordPage::WorksUI::CreateUI(m_page);
    ASSERT_NE(nullptr, works);
    m_page->GetScene()->addChild(works, 10);
    engine::testing::runPasses(2);
    auto* pages = dynamic_cast<engine::ui::PageView*>(works->GetRoot()->getChildByName("container"));
    auto* strip = dynamic_cast<engine::ui::ListView*>(works->GetRoot()->getChildByName("listview"));
    ASSERT_EQ(3u, pages->getPages().size());
    ASSERT_EQ(3u, strip->getItems().size());
    EXPECT_TRUE(sounds.records().empty()) << "page 1 has no take";
    pages->scrollToPage(1);
    engine::testing::advance(1.0);
    ASSERT_EQ(1u, sounds.records().size());
    EXPECT_NE(std::string::npos, sounds.records()[0].find("kept.mp3"));
    // The thumbnail of the current page is enlarged.
    EXPECT_FLOAT_EQ(1.4f, strip->getItems()[1]->getChildByName("item")->getScale());
    engine::testing::tapAt(engine::testing::worldCenter(works->GetRoot()->getChildByName("btnShare")));
    EXPECT_EQ(1, HostCalls("share"));
    engine::testing::tapAt(engine::testing::worldCenter(works->GetRoot()->getChildByName("btnBack")));
    ASSERT_EQ(1u, m_parent.changes.size());
    EXPECT_EQ("StartReadingHomePage", m_parent.changes[0].name);
    // Leaving goes through the page to its parent, which receives one change carrying the book's
    // id from the page's data.
    EXPECT_EQ(3, m_parent.changes[0].a);
    // TearDown removes m_window and doesn't know of this window, so the test takes it away itself.
    works->removeFromParent();
}

}  // namespace
