// The read-aloud page: its records, the upload queue, the store of takes and the star; and its screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "engine/base/KeyValueStore.h"
#include "engine/testing/Recorders.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/widgets/Text.h"
#include "util/FileManager.h"

namespace {

using tolvane::reading::RecordPage;
using tolvanetest::RecordTest;
using Record = RecordPage::record_info;

// A take goes from N to UP while its file uploads, to POST while its address is posted, and ends
// at DONE. A failure leaves it in UPF or POSTF, and a retry resumes from there: UPF goes back to
// UP, POSTF straight to POST without sending the file again.
constexpr unsigned int N = RecordPage::kNone, UP = RecordPage::kUploading, UPF = RecordPage::kUploadFailed,
                       POST = RecordPage::kPosting, POSTF = RecordPage::kPostFailed, DONE = RecordPage::kDone;

// An empty path stands for a page without a take; a path with state N is a take that has not been
// sent yet. The tables below depend on that difference.
Record R(const std::string& path, unsigned int state, int sid = 1201) {
    Record r;
    r.sid = sid;
    r.localPath = path;
    r.state = state;
    return r;
}

std::vector<char> Body(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

// The summary is 0 with no take at all and 1 when the whole book is uploaded. It is 2 when no page
// lacks a take but some take isn't uploaded, 3 when there are both unsent takes and pages without
// one, and 4 when the existing takes are uploaded but pages are still without one. So {a DONE, b
// POSTF} gives 2, and {a UP, empty N} gives 3.
TEST(RecordState, SummarisesTheTakes) {
    struct Case {
        std::vector<Record> records;
        int state;
    } cases[] = {
        {{}, 0},
        {{R("", N), R("", N)}, 0},
        {{R("a", DONE), R("b", DONE)}, 1},
        {{R("a", N), R("b", UPF)}, 2},
        {{R("a", DONE), R("b", POSTF)}, 2},
        {{R("a", UP), R("", N)}, 3},
        {{R("a", DONE), R("", N)}, 4},
    };
    for (const Case& c : cases) {
        // The summary needs nothing but the records, so the page gets no parent and no entry and
        // is not initialised.
        NiPointer<RecordPage> page = new RecordPage(nullptr, nullptr, "/p/", 12, "u1", "", 0);
        for (const Record& r : c.records) page->GetRecords().AddToTail(r);
        EXPECT_EQ(c.state, page->GetRecordState()) << c.records.size();
    }
}

// The queue's moves, the page alone (no screen): each case starts from its records, runs its steps and ends in
// the states given.
TEST_F(RecordTest, TheUploadQueueMovesOneTakeAtATimeThroughItsStates) {
    // The envelope's second argument, 0 here, makes the reply a refusal: it arrives as data
    // through OnGotData, unlike a failed request, which comes through OnHttpRequestError. Both
    // must end in POSTF.
    const std::string ok = tolvanetest::Envelope("null");
    const std::string refused = tolvanetest::Envelope("null", 0);
    // The states column is the whole list after the steps, so it also shows that the other takes
    // were left alone. uploadAll is false in these cases, as a time-out or a refusal must end the
    // run.
    struct Case {
        const char* what;
        std::vector<Record> records;
        std::function<void(RecordPage&)> steps;
        std::vector<unsigned int> states;
        bool uploadAll;
    } cases[] = {
        {"a take starts uploading, one at a time", {R("a", N, 1201), R("b", N, 1202)},
         [](RecordPage& p) { p.UploadRecord(); p.UploadRecord(); }, {UP, N}, false},
        {"its file result matched: posting", {R("a", UP, 1201), R("b", N, 1202)},
         [](RecordPage& p) { p.OnUploadFileDone("{\"ret\":1,\"url\":\"u\",\"filename\":\"a\"}"); }, {POST, N}, false},
        {"a file result for no take of the page", {R("a", UP)},
         [](RecordPage& p) { p.OnUploadFileDone("{\"ret\":1,\"url\":\"u\",\"filename\":\"zz\"}"); }, {UPF}, false},
        {"the file upload failed", {R("a", UP)}, [](RecordPage& p) { p.OnUploadFileDone("{\"ret\":0}"); }, {UPF},
         false},
        {"the post succeeded", {R("a", POST, 1201), R("b", N, 1202)},
         [ok](RecordPage& p) { auto b = Body(ok); p.OnGotData(&b); }, {DONE, N}, false},
        {"the post refused", {R("a", POST)}, [refused](RecordPage& p) { auto b = Body(refused); p.OnGotData(&b); },
         {POSTF}, false},
        {"the post failed", {R("a", POST)}, [](RecordPage& p) { p.OnHttpRequestError(1); }, {POSTF}, false},
        {"a time-out", {R("a", UP, 1201), R("b", POST, 1202)}, [](RecordPage& p) { p.UploadAllRecordTimeout(30); },
         {UPF, POSTF}, false},
        {"a time-out of an upload-all run", {R("a", N, 1201), R("b", N, 1202)},
         [](RecordPage& p) {
             // The run starts with a, whose file result moves it to POST; the time-out then turns
             // that into POSTF. b stays at N because the run is over and does not go on to the
             // next take.
             p.UploadAllRecord();
             p.OnUploadFileDone("{\"ret\":1,\"url\":\"u\",\"filename\":\"a\"}");
             p.UploadAllRecordTimeout(30);
         },
         {POSTF, N}, false},
        {"after a time-out, a late file result is dropped", {R("a", UPF, 1201), R("b", UP, 1202)},
         [](RecordPage& p) { p.OnUploadFileDone("{\"ret\":1,\"url\":\"u\",\"filename\":\"a\"}"); }, {UPF, UP}, false},
        {"a retry after a failed post posts again", {R("a", POSTF, 1201), R("b", UPF, 1202)},
         [](RecordPage& p) { p.UploadRecord(); }, {POST, UPF}, false},
        {"a retry after a failed file upload", {R("a", UPF)}, [](RecordPage& p) { p.UploadRecord(); }, {UP}, false},
        {"an upload-all refused while one take is on its way fails at once", {R("a", UP, 1201), R("b", N, 1202)},
         [](RecordPage& p) { p.UploadAllRecord(); }, {UP, N}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without OnInit the page has no screen, so the queue's moves must work without one.
        NiPointer<RecordPage> page = new RecordPage(&m_parent, nullptr, "/p/", 12, "u1", "", 0);
        for (const Record& r : c.records) page->GetRecords().AddToTail(r);
        c.steps(*page);
        std::vector<unsigned int> states;
        for (int i = 0; i < page->GetRecords().Count(); ++i) states.push_back(page->GetRecords()[i].state);
        // The states are read right after the steps, before Settle lets replies in. Otherwise a
        // take in POST could already have moved on.
        EXPECT_EQ(c.states, states);
        EXPECT_EQ(c.uploadAll, page->IsUploadAll());
        // The page is shut down before its pointer leaves the scope, while requests started by the
        // steps may still be open.
        page->OnShutdown();
    }
    ASSERT_TRUE(Settle());
    // At least one case got as far as posting: the "url" of the file result, u, is sent as Sound
    // together with the take's sid.
    EXPECT_GT(Sent("/IOS/NewQRLMStoryUserInfo?userid=u1&rid=12&sid=1201&Sound=u"), 0);
}

TEST_F(RecordTest, ATakeIsStoredForItsPageUploadedPostedAndThenForgotten) {
    Open();
    ASSERT_NE(nullptr, Screen());
    EXPECT_EQ("1/3", dynamic_cast<engine::ui::Text*>(Part("Image_1/Text_1"))->getString());
    Screen()->OnClickRecord();
    const auto calls = HostCommands();
    // The command carries 40, which is a longest take of 30 seconds plus 10, and the shortest take
    // of 3, both with eight decimals. The extra seconds leave the page to end the take itself
    // before the host's limit.
    EXPECT_EQ("start_voice_record=40.00000000|3.00000000", calls.back()) << "maxtime + 10 and mintime";
    EXPECT_EQ(-1, Screen()->GetRecorderState()) << "the host has not started yet";
    // The host's start message is handled in these passes; until then the recorder state stays at
    // -1.
    engine::testing::runPasses(2);
    EXPECT_EQ(0, Screen()->GetRecorderState());
    EXPECT_TRUE(Part("Node_1/Node_1")->isVisible()) << "the stop group and its ring";
    engine::testing::advance(1.0);
    EXPECT_NEAR(1.0, Screen()->GetElapsed(), 0.05);

    // Stopped: the take is stored under the page, then uploaded and posted, and the store forgets it.
    Screen()->OnClickStop();
    // A single pass brings the take in, so the store can be checked before the upload and the post
    // are through and the key is cleared.
    engine::testing::runPasses(1);
    const std::string key = m_page->LocalKey(1201);
    // The key is made of the book id, 12, and the story item's sid, 1201, so takes of different
    // books or pages don't overwrite one another.
    EXPECT_EQ("reading_12_1201", key);
    const std::string take = engine::KeyValueStore::getInstance()->getStringForKey(key);
    ASSERT_FALSE(take.empty());
    EXPECT_EQ(take, m_page->GetRecords()[0].localPath);
    ASSERT_TRUE(Settle());
    engine::testing::runPasses(3);
    // The work has two legs, the file upload and then the post that its result starts, so the
    // requests are settled again after the passes.
    ASSERT_TRUE(Settle());
    EXPECT_EQ((std::vector<unsigned int>{DONE, N, N}), States());
    // The uploaded address contains & and is percent-encoded as a whole; left as it is, the &
    // would end the Sound parameter early.
    EXPECT_EQ(1, Sent("&sid=1201&Sound=http%3A%2F%2Fup.test%2Fa%26b.mp3"));
    EXPECT_EQ("", engine::KeyValueStore::getInstance()->getStringForKey(key));
    EXPECT_TRUE(Part("Node_1/Button_2")->isVisible()) << "listen";
    EXPECT_TRUE(Part("Button_2")->isVisible()) << "share";
    // The star request needs the whole book uploaded, and here just the first of three pages is.
    EXPECT_EQ(0, Sent("typeid=4")) << "two pages have no take";
}

TEST_F(RecordTest, AtTheLongestTakeTheStopIsSentOnceThenOnceASecond) {
    // The longest take is 1 second here, so the limit comes quickly.
    Open({"", "", ""}, 0, tolvanetest::RecordEntry("1"));
    // This host takes the stop command and doesn't answer, so the page stays in its recording
    // state past the limit.
    host::HostActivity::HandleWith("APIDelegate:stop_voice_record", [](const std::vector<std::string>&) {});
    Screen()->OnClickRecord();
    engine::testing::runPasses(2);
    engine::testing::advance(0.9);
    // At 0.9 seconds the limit is not reached; at 1.1 one stop has gone out; at 3.6 there are
    // three, sent about one second apart. Sending in each frame instead would flood the host.
    EXPECT_EQ(0, HostCalls("stop_voice_record"));
    engine::testing::advance(0.2);
    EXPECT_EQ(1, HostCalls("stop_voice_record"));
    engine::testing::advance(2.5);
    EXPECT_EQ(3, HostCalls("stop_voice_record")) << "while the host does not answer";
    // About 3.6 seconds have passed, but the elapsed time is held at the length of 1.
    EXPECT_FLOAT_EQ(Screen()->GetLength(), Screen()->GetElapsed()) << "the ring stays full";
}

TEST_F(RecordTest, BetweenTheRecordPressAndTheHostsStartNoPageTurnsAndTheTakeIsTheRequestedPages) {
    Open();
    // The start command is swallowed here, which keeps the request open until the test itself
    // sends the host's answer.
    host::HostActivity::HandleWith("APIDelegate:start_voice_record", [](const std::vector<std::string>&) {});
    Screen()->OnClickRecord();
    // The finger moves 300 points to the left, far beyond the 50 that turn a page, so the open
    // request is what holds the page.
    engine::testing::drag(engine::Vec2(900, 320), {engine::Vec2(750, 320), engine::Vec2(600, 320)});
    engine::testing::advance(0.7);
    EXPECT_EQ(0, Screen()->GetIndex()) << "no turn while the request runs";
    // A result with ret 2 reports that recording has started; ret 1 with a file name and a time
    // delivers the take.
    nativeAPIReturn("voice_record", "{\"ret\":2}");
    engine::testing::runPasses(2);
    nativeAPIReturn("voice_record", "{\"ret\":1,\"filename\":\"/tmp/take.mp3\",\"time\":2}");
    engine::testing::runPasses(2);
    EXPECT_EQ("/tmp/take.mp3", m_page->GetRecords()[0].localPath);
    // A refusal, a failure and unusable takes change no record.
    for (const char* result : {"{\"ret\":3}", "{\"ret\":0}", "{\"ret\":1,\"filename\":\"\",\"time\":2}",
                               "{\"ret\":1,\"filename\":\"/tmp/x.mp3\",\"time\":0}", "not json", "{\"time\":1}"}) {
        SCOPED_TRACE(result);
        // The record button is pressed again before each result, so it meets an open request. This
        // works in a loop because a bad result ends the request as well.
        Screen()->OnClickRecord();
        nativeAPIReturn("voice_record", result);
        engine::testing::runPasses(2);
        EXPECT_EQ("/tmp/take.mp3", m_page->GetRecords()[0].localPath);
    }
}

TEST_F(RecordTest, SwipesLongerThan50PointsTurnThePageWithItsSound) {
    Open();
    engine::Node* area = Part("Node_3");
    // A swipe of exactly 50 slides back without turning; 51 turns. The steps follow on from one
    // another: -51 goes to page 1 and 51 returns to page 0. There is no page before that one, so
    // the last swipe of 60 starts no slide at all.
    struct Step {
        float dx;
        int index;    // after the turn
        bool sound;   // page.mp3
        double takes; // seconds the picture slides
    } steps[] = {{-50, 0, false, 0.2}, {-51, 1, true, 0.5}, {51, 0, true, 0.5}, {60, 0, false, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dx);
        engine::testing::SoundRecorder sounds;
        // The drag is made in two moves that add up to dx, for example 600, 574.5 and 549 for -51.
        engine::testing::drag(engine::Vec2(600, 320), {engine::Vec2(600 + s.dx / 2, 320), engine::Vec2(600 + s.dx, 320)});
        if (s.takes > 0) {
            EXPECT_TRUE(Screen()->IsAnimating());
            // A second swipe while the page turns changes nothing.
            engine::testing::drag(engine::Vec2(600, 320), {engine::Vec2(400, 320)});
            // The clock stops 0.15 seconds short of the slide's end and then goes 0.05 past it.
            // For a turn of 0.5 seconds that is 0.35, still moving, and 0.55, at rest.
            engine::testing::advance(s.takes - 0.15);
            EXPECT_TRUE(Screen()->IsAnimating());
        }
        engine::testing::advance(0.2);
        EXPECT_FALSE(Screen()->IsAnimating());
        EXPECT_EQ(s.index, Screen()->GetIndex());
        bool page = false;
        for (const std::string& r : sounds.records()) page = page || r.find("record/page.mp3") != std::string::npos;
        EXPECT_EQ(s.sound, page);
        // After the slide one picture is left, under the name Node_Content, whichever picture it
        // was before. A neighbour left behind would be found by its name at the next swipe.
        EXPECT_NE(nullptr, area->getChildByName("Node_Content"));
        EXPECT_EQ(nullptr, area->getChildByName("Node_Prev"));
        EXPECT_EQ(nullptr, area->getChildByName("Node_Next"));
    }
    // While recording nothing turns.
    RecordTake();
    Screen()->OnClickRecord();
    engine::testing::runPasses(2);
    // A swipe of 200 points would turn the page if no take were running.
    engine::testing::drag(engine::Vec2(600, 320), {engine::Vec2(500, 320), engine::Vec2(400, 320)});
    engine::testing::advance(0.7);
    EXPECT_EQ(0, Screen()->GetIndex());
}

TEST(RecordTurn, TheNeighbourPictureFollowsTheLeadingOne) {
    using UI = RecordPage::RecordUI;
    // The neighbour starts 300 points off and closes in as the leading picture moves out: 300 * (1
    // - |x| / width). At -400 of 1136 that is 300 * 736 / 1136 = 194.37. Its opacity is half the
    // distance, held at 255: 100 gives 50, 400 gives 200, and from 510 on it is full.
    struct Case {
        float x;
        float neighbour;
        int opacity;
    } cases[] = {{0, 300, 0}, {-100, 273.59155f, 50}, {-510, 165.3169f, 255}, {-511, 165.05282f, 255},
                 {-1136, 0, 255}, {-400, 194.3662f, 200}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.neighbour, UI::NeighbourX(c.x, 1136), 0.01) << c.x;
        EXPECT_EQ(c.opacity, UI::NeighbourOpacity(c.x)) << c.x;
    }
}

TEST_F(RecordTest, TheResultPopupShowsItsPanelAndFollowsTheUpload) {
    using ResultUI = RecordPage::RecordUI::ResultUI;
    // The popup opens on the panel with the number of its record state. After a successful upload
    // 2 becomes 1, the finished book, and 3 becomes 5, since pages without a take remain. 1 and 4
    // had nothing left to send and return to their own panels.
    struct Case {
        int state;
        int afterSuccess;
    } cases[] = {{1, 1}, {2, 1}, {3, 5}, {4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ResultUI* popup = ResultUI::CreateUI(nullptr, c.state);
        engine::Director::getInstance()->getRunningScene()->addChild(popup);
        EXPECT_EQ(c.state, popup->GetPanel());
        EXPECT_EQ(c.state == 1 || c.state == 2, popup->getChildByPath("lv_zhuangtai/Image_1")->isVisible());
        popup->UploadFail();
        EXPECT_EQ(6, popup->GetPanel()) << "the failure panel";
        // A failure changes the panel and leaves the state alone; the state is what a later
        // success uses to choose its panel.
        EXPECT_EQ(c.state, popup->GetState());
        popup->UploadSuccess();
        EXPECT_EQ(c.afterSuccess, popup->GetPanel()) << "a retry that works";
        popup->removeFromParent();
    }
}

// The result popup can come up while a page is re-recorded (an earlier take's post completing the book): its
// works button then leaves the recording screen as it is until the take has come.
TEST_F(RecordTest, TheWorksButtonWaitsForTheTakeBeingRecorded) {
    Open();
    Screen()->OnClickRecord();
    engine::testing::runPasses(2);
    ASSERT_EQ(0, Screen()->GetRecorderState());
    // Called directly to bring the popup up in the middle of a take, as an earlier take's post
    // would.
    Screen()->FirstCompleted();
    ASSERT_NE(nullptr, Screen()->GetResultUI());
    Screen()->ChangeWorks();
    // The mode stays at 0, recording, because switching to the works would hide the stop button
    // while the host still records.
    EXPECT_EQ(0, Screen()->GetMode());
    EXPECT_NE(nullptr, Screen()->GetResultUI());
    EXPECT_TRUE(Part("Node_1")->isVisible()) << "the stop button stays in reach";
    Screen()->OnClickStop();
    // The passes bring the take in and set the recorder back to -1; from then on the same button
    // works.
    engine::testing::runPasses(3);
    ASSERT_EQ(-1, Screen()->GetRecorderState());
    Screen()->ChangeWorks();
    EXPECT_EQ(1, Screen()->GetMode());
    EXPECT_EQ(nullptr, Screen()->GetResultUI());
    EXPECT_FALSE(Part("Node_1")->isVisible());
}

TEST_F(RecordTest, BackDuringAnUploadAllOnlyCancelsItAndShowsTheFailure) {
    Open();
    // Set before the take is made: its automatic upload then fails, which leaves one page in UPF
    // and two without a take.
    UploadAnswers(false);
    RecordTake();
    ASSERT_EQ((std::vector<unsigned int>{UPF, N, N}), States());
    // From here uploads get no answer, so the run started from the popup is still loading when
    // back is pressed.
    UploadHangs();
    Screen()->OnClickShare();
    auto* popup = Screen()->GetResultUI();
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(3, popup->GetPanel()) << "some not uploaded, some not recorded";
    ASSERT_TRUE(engine::testing::tap("lv_zhuangtai/Node_3/Button_2"));
    EXPECT_TRUE(popup->IsLoading());
    // The point lies outside the screen, so the hint is out of sight instead of pointing at a
    // button that can't be used yet.
    EXPECT_EQ(engine::Vec2(-100, -100), Screen()->GetGuidePos()) << "no hint while loading";

    // Three presses peel off one layer each: the first cancels the run and shows the failure
    // panel, the second closes the popup, and the third leaves the page.
    m_page->OnAction("key_back");
    EXPECT_EQ(popup, Screen()->GetResultUI()) << "the popup stays";
    EXPECT_FALSE(popup->IsLoading());
    EXPECT_EQ(6, popup->GetPanel());
    EXPECT_FALSE(m_page->IsUploadAll());
    // The cancelled take is back in UPF, not left in UP. A take left in UP would count as on its
    // way and block the next upload.
    EXPECT_EQ((std::vector<unsigned int>{UPF, N, N}), States()) << "the take goes again next time";
    m_page->OnAction("key_back");
    EXPECT_EQ(nullptr, Screen()->GetResultUI());
    EXPECT_TRUE(m_parent.changes.empty());
    m_page->OnAction("key_back");
    ASSERT_EQ(1u, m_parent.changes.size());
    EXPECT_EQ(3, m_parent.changes[0].a);
    // The book was not finished, so the home page is told of no stars.
    EXPECT_EQ(0, m_parent.changes[0].b);
}

TEST_F(RecordTest, TheHintPointsAtWhatToDoInEachWindow) {
    Open();
    // A node's position is given in its parent's space, so the parent must do the conversion to
    // world space.
    auto world = [](engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    EXPECT_EQ(world(Part("Node_1/Button_3")), Screen()->GetGuidePos()) << "record";
    Screen()->OnClickRecord();
    engine::testing::runPasses(2);
    EXPECT_EQ(world(Part("Node_1/Node_1/Button_1")), Screen()->GetGuidePos()) << "stop";
    engine::testing::advance(0.5);
    Screen()->OnClickStop();
    engine::testing::runPasses(3);
    // With the current page recorded and more pages to come there is no button to point at, and
    // the origin tells the caller that the next thing to do is a page turn.
    EXPECT_EQ(engine::Vec2(0, 0), Screen()->GetGuidePos()) << "a page to turn to";
    Screen()->OnClickOringinal();
    ASSERT_NE(nullptr, Screen()->GetOriginalUI());
    EXPECT_EQ(world(Screen()->GetOriginalUI()->getChildByPath("luyin_tc1/tanceng1/Button_5")), Screen()->GetGuidePos());
    Screen()->onBack();
    EXPECT_EQ(nullptr, Screen()->GetOriginalUI()) << "the back key closes the narration first";
    Screen()->OnClickShare();
    ASSERT_NE(nullptr, Screen()->GetResultUI());
    // While the result popup is open the screen hands the question on to it, so the popup's own
    // target is what counts.
    EXPECT_EQ(Screen()->GetResultUI()->GetGuidePos(), Screen()->GetGuidePos());
    Screen()->onBack();
    Screen()->ChangeWorks();
    EXPECT_EQ(1, Screen()->GetMode());
    EXPECT_EQ(world(Part("Button_2")), Screen()->GetGuidePos()) << "works: share";
}

TEST_F(RecordTest, TakesOnTheServerAndInTheCacheCountAsUploadedAndTheStarComesOnceWhenNone) {
    struct Case {
        int stars;
        int sent;
    } cases[] = {{0, 1}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        std::vector<std::string> sounds;
        for (int i = 0; i < 3; ++i) {
            const std::string url = "http://takes.test/t" + std::to_string(i) + ".mp3";
            // A file already lies where the cache expects the download of this address, so the
            // page can count it as present without a request.
            std::ofstream(tsly::GetFilePath(url)) << "mp3";
            sounds.push_back(url);
        }
        // The request log grows across the cases, so the star is counted as a difference.
        const int before = Sent("typeid=4");
        Open(sounds, c.stars);
        EXPECT_EQ((std::vector<unsigned int>{DONE, DONE, DONE}), States());
        EXPECT_TRUE(m_page->IsCompleteAtEntry());
        EXPECT_NE(nullptr, m_page->GetEnterUI()) << "the entry window";
        EXPECT_EQ(0, Sent("takes.test")) << "nothing downloaded";
        ASSERT_TRUE(Settle());
        // With no stars so far, opening a finished book sends the star once; with 3 already earned
        // it sends nothing.
        EXPECT_EQ(c.sent, Sent("typeid=4") - before);
        m_page->OnAction("key_back");
        ASSERT_FALSE(m_parent.changes.empty());
        // Both cases report 3 stars on leaving, whether they were there before or were earned on
        // this visit.
        EXPECT_EQ(3, m_parent.changes.back().b);
    }
}

// A book whose every page is uploaded opens on the entry window; each of its buttons leads somewhere.
TEST_F(RecordTest, TheEntryWindowOpensWorksOrRecordingSharesOrLeaves) {
    // The first two buttons open the recording screen, in works mode (1) or recording mode (0),
    // and the entry window goes. Share and back open no screen, so the window stays.
    struct Case {
        const char* button;
        int mode;   // of the recording screen it opens, -1 for none
        bool share;
        bool back;
    } cases[] = {{"Button_1", 1, false, false}, {"Button_2", 0, false, false},
                 {"Button_3", -1, true, false}, {"Button_4", -1, false, true}};
    std::vector<std::string> sounds;
    for (int i = 0; i < 3; ++i) {
        const std::string url = "http://takes.test/e" + std::to_string(i) + ".mp3";
        std::ofstream(tsly::GetFilePath(url)) << "mp3";
        sounds.push_back(url);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        m_parent.changes.clear();
        Open(sounds, 3);
        RecordPage::EnterUI* entry = m_page->GetEnterUI();
        ASSERT_NE(nullptr, entry);
        engine::Node* button = nullptr;
        for (engine::Node* child : entry->getChildren()) {
            // The button sits one level below one of the window's children. The first match is
            // kept, so a later child with a button of the same name doesn't replace it.
            button = button ? button : child->getChildByName(c.button);
        }
        ASSERT_NE(nullptr, button);
        const int shares = HostCalls("share");
        engine::testing::tapAt(engine::testing::worldCenter(button));
        engine::testing::runPasses(2);
        // Share and back leave Screen() null, which is read as -1 to match the table.
        EXPECT_EQ(c.mode, Screen() ? Screen()->GetMode() : -1);
        EXPECT_EQ(c.mode < 0, m_page->GetEnterUI() != nullptr) << "the entry window goes with a screen";
        EXPECT_EQ(c.share ? 1 : 0, HostCalls("share") - shares);
        EXPECT_EQ(c.back, !m_parent.changes.empty());
    }
}

TEST_F(RecordTest, AStoredTakeWhoseFileVanishedReadsAsNone) {
    NiPointer<RecordPage> page = new RecordPage(&m_parent, nullptr, "/p/", 12, "u1", "", 0);
    const std::string file = engine::FileUtils::getInstance()->getWritablePath() + "take.mp3";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before the page looks for it.
    std::ofstream(file) << "mp3";
    page->AddLocalRecord(1201, file);
    std::string path;
    EXPECT_TRUE(page->GetLocalRecord(1201, path));
    EXPECT_EQ(file, path);
    std::remove(file.c_str());
    // The stored path alone isn't enough: the file is looked up again at each read, so deleting it
    // turns the same key into no take.
    EXPECT_FALSE(page->GetLocalRecord(1201, path));
    EXPECT_EQ(file, engine::KeyValueStore::getInstance()->getStringForKey("reading_12_1201")) << "the key stays";
}

TEST_F(RecordTest, HostResultsWithoutAPageOrThatAreNoResultAreDropped) {
    // No page is open at this point, so both host callbacks must return without touching one.
    tolvane::reading::RecordPageVoiceRecord("{\"ret\":2}");
    tolvane::reading::OnUploadFile("{\"ret\":1,\"filename\":\"a\",\"url\":\"u\"}");
    RecordPage::HostResult result;
    // The texts cover no JSON, JSON that is not an object, a ret that is absent or not a number,
    // and numbers an int cannot hold: -3e9 is below the smallest 32-bit value, -2147483648.
    // Converting such a number without a range check would be undefined.
    for (const char* text : {"", "nope", "[1]", "{}", "{\"ret\":\"x\"}", "{\"ret\":{}}",
                             "{\"ret\":6.7e64}", "{\"ret\":-3e9}"}) {
        EXPECT_FALSE(RecordPage::ParseHostResult(text, result)) << text;
    }
    ASSERT_TRUE(RecordPage::ParseHostResult("{\"ret\":1,\"filename\":\"/a.mp3\",\"time\":3}", result));
    EXPECT_EQ(1, result.ret);
    EXPECT_EQ("/a.mp3", result.filename);
    EXPECT_EQ(3, result.time);
    // A story item without its id keeps its place.
    std::vector<Record> records;
    // An item without an Id is kept with sid 0 instead of being skipped. Skipping it would shift
    // later records onto the wrong pages, because a record belongs to its page by index.
    ASSERT_TRUE(RecordPage::ParseStory(tolvanetest::Envelope("[{\"UserSound\":\"x\"},{\"Id\":5}]"), records));
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(0, records[0].sid);
    EXPECT_EQ("x", records[0].remoteUrl);
    EXPECT_EQ(5, records[1].sid);
    EXPECT_EQ("", records[1].remoteUrl);
}

TEST_F(RecordTest, AnEmptyStoryLeavesAndShareWritesNoBar) {
    // With no pages there is nothing to record, so the page asks for the home page during its
    // start.
    Open({});
    ASSERT_EQ(1u, m_parent.changes.size());
    EXPECT_EQ("StartReadingHomePage", m_parent.changes[0].name);
    m_page->Share();
    // The bar separates the fields of the command. One inside a field would split it, so the title
    // carries the full-width ｜ and the link has %7C.
    EXPECT_EQ("share=我读的｜绘本|http://s.test/share%7C12", HostCommands().back());
}

}  // namespace
