/*
 * Takes the picture-book hub from the download of a book's package to the stars its activities
 * earn. AnswerBook registers the replies for a book id and Open brings up the hub for it, so the
 * id chooses which package is under test. The package's config decides between two screens: UI2
 * with locks, and UI with rows of stars. Results come back by ChangeState from pages and by
 * nativeAPIReturn from the host's video, and the stars then decide which activity opens next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HubFixture.h"
#include "tolvane/reading/QuizPage.h"
#include "SpewCapture.h"
#include "engine/base/KeyValueStore.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/widgets/Text.h"
#include "host/EngineJavaHelper.h"

namespace {

using tolvane::reading::HomePage;
using tolvanetest::HubTest;
using tolvanetest::StarReply;

// Follows one book all the way: files unpacked, version and stars requested, screen chosen,
// buttons unlocked, tutorial shown and narration played.
TEST_F(HubTest, ASecondGenerationBookFromItsPackageToItsButtons) {
    engine::testing::SoundRecorder sounds;
    AnswerBook(12, StarReply("1", "0", "2", "0"));
    Open(12);
    const std::string store = engine::FileUtils::getInstance()->getWritablePath() + "tolvane/12/";
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(store + "pak/config.json"));
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(store + "pak/quiz/q1.mp3"));
    EXPECT_EQ(nullptr, HubScene()->getChildByName(HomePage::kLoadingName)) << "the package overlay is gone";
    // The value after "r=" is left out of the comparison, since the test has no fixed value to
    // expect there.
    EXPECT_EQ(1u, UrlsWith(std::string(tolvanetest::kContentRoot) + "/flash/tamor/newqrlm/12/game/ver.txt?r=").size());
    EXPECT_EQ(std::vector<std::string>{std::string(tolvanetest::kRoot) + "/IOS/NewQRLMReadUserStar?rid=12&userid=u1"},
              UrlsWith("NewQRLMReadUserStar"));

    auto* screen = dynamic_cast<HomePage::UI2*>(m_hub->GetUI());
    ASSERT_NE(nullptr, screen) << "config.json has \"version\"";
    EXPECT_EQ((std::vector<int>{1, 0, 2, 0}), m_hub->GetStars());
    EXPECT_EQ(1, screen->GetLevel()) << "the cards' stars unlock nothing before the quiz has one";
    // With stars 1, 0, 2, 0 the level is 1, which opens the second button. The two stars on the
    // cards do not count, because the quiz before them has none, so buttons 3 and 4 stay locked.
    const bool enabled[] = {true, true, false, false};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(enabled[k - 1], Button("Button_" + std::to_string(k))->isEnabled()) << k;
    EXPECT_FALSE(HubScene()->findChildByName("lock_2")->isVisible());
    EXPECT_TRUE(HubScene()->findChildByName("lock_3")->isVisible());
    EXPECT_TRUE(HubScene()->findChildByName("lock_4")->isVisible());
    EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey("GUIDE_READING_HOME")) << "the tutorial showed";
    // Its first tap, even on a button, only closes it.
    host::HostActivity::Clear();
    // The same spot is tapped twice. The tutorial takes the first tap, so no command is sent; the
    // second reaches the button.
    engine::testing::tapAt(engine::testing::worldCenter(Button("Button_1")));
    EXPECT_TRUE(HostCommands().empty());
    engine::testing::tapAt(engine::testing::worldCenter(Button("Button_1")));
    EXPECT_EQ(1u, HostCommands().size()) << "the next tap starts the video";
    ASSERT_FALSE(sounds.records().empty());
    // Only the end of the path is compared, because the writable folder in front of it depends on
    // the machine.
    EXPECT_TRUE(EndsWith(sounds.records()[0], "tolvane/12/pak/title.mp3")) << sounds.records()[0];
}

// This screen shows what each activity has earned as a row of stars and does not use levels.
TEST_F(HubTest, AFirstGenerationBookShowsStarRows) {
    AnswerBook(13, StarReply("3", "2", "x", ""));
    Open(13);
    auto* screen = dynamic_cast<HomePage::UI*>(m_hub->GetUI());
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ((std::vector<int>{3, 2, 0, 0}), m_hub->GetStars()) << "texts that are no number read 0";
    engine::Node* quiz = HubScene()->findChildByName("item1");
    for (int i = 0; i < 4; ++i) {
        // The quiz has two stars, so slots 0 and 1 are lit. The lit picture inside each slot is
        // itself named star1, which is why that name appears at both depths.
        EXPECT_EQ(i < 2, quiz->getChildByName("star" + std::to_string(i))->getChildByName("star1")->isVisible()) << i;
    }
    EXPECT_FALSE(quiz->getChildByName("star3")->isVisible()) << "three slots on the quiz item";
    // With three slots in use, the middle one sits at x = 0.
    EXPECT_EQ(engine::Vec2(0, 130), quiz->getChildByName("star1")->getPosition());
    auto* title = dynamic_cast<engine::ui::Text*>(HubScene()->findChildByName("imgTitle")->getChildByName("txt"));
    EXPECT_EQ("小蝌蚪找妈妈", title->getString());
}

// Whatever goes wrong with the package, the user sees one dialog with one message, no screen is
// built, and the hub leaves when the button is pressed. Where it leaves to depends on the mode:
// "Exit" in mode 2, "StartHomePage" in mode 0.
TEST_F(HubTest, PackageErrorsShowTheirDialogAndItsButtonLeaves) {
    struct Case {
        const char* what;
        int rid;
        int mode;
        const char* message;
        const char* leaves;
    } cases[] = {
        {"the network", 55, 0, "处理资源文件出错，请退出重试", "StartHomePage"},
        {"an entry that climbs out", 901, 0, "处理资源文件出错，请退出重试", "StartHomePage"},
        {"a link", 903, 2, "处理资源文件出错，请退出重试", "Exit"},
        {"too large", 907, 0, "处理资源文件出错，请退出重试", "StartHomePage"},
        {"no store folder", 56, 0, "创建资源文件出错，请退出重试", "StartHomePage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shown dialogs are kept in a shared record, so each round starts by emptying it;
        // otherwise the count of one would fail from the second round on.
        host::EngineJavaHelper::Clear();
        m_parent.changes.clear();
        if (c.rid == 56) {
            // A file where the store folder must go.
            engine::FileUtils::getInstance()->createDirectory(engine::FileUtils::getInstance()->getWritablePath() + "tolvane");
            engine::FileUtils::getInstance()->writeStringToFile("x", engine::FileUtils::getInstance()->getWritablePath() + "tolvane/56");
        }
        if (c.rid >= 900) {
            AnswerBook(c.rid);
        } else if (c.rid == 56) {
            AnswerBook(56, StarReply("0", "0", "0", "0"), 12);
        }
        Open(c.rid, c.mode);
        ASSERT_EQ(1u, host::EngineJavaHelper::Shown().size());
        EXPECT_EQ(c.message, host::EngineJavaHelper::Shown()[0].message);
        EXPECT_EQ("好", host::EngineJavaHelper::Shown()[0].first);
        EXPECT_EQ(nullptr, m_hub->GetUI());
        // An entry with a path leading upwards would put this file outside the book's folder. It
        // is looked for in every round.
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(engine::FileUtils::getInstance()->getWritablePath() + "escape.txt"));
        // The parent hears nothing until the dialog is answered; the click is what starts the way
        // out.
        ASSERT_TRUE(host::EngineJavaHelper::Click(0));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(std::vector<std::string>{c.leaves}, m_parent.Names());
        EXPECT_EQ(nullptr, HubScene()->getChildByName(HomePage::kLoadingName));
    }
}

// The dialog belongs to the host and outlasts the hub. Its button can still be pressed after
// Close, and the press must find no hub to act on and send the parent nothing.
TEST_F(HubTest, ADialogAnsweredAfterTheHubWentReachesNobody) {
    Open(55);  // no answers: the network fails
    ASSERT_EQ(1u, host::EngineJavaHelper::Shown().size());
    Close();
    ASSERT_TRUE(host::EngineJavaHelper::Click(0));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(m_parent.changes.empty());
}

// Having no newer version is reported as an error but is the ordinary case for a book already
// stored. Whether config.json is there decides between going on and showing the dialog.
TEST_F(HubTest, NoNewerVersionGoesOnWhenThePackageIsThere) {
    AnswerBook(12);
    Open(12);
    // Opening has already asked for the stars once, so the check below is for one request more
    // than this number.
    const size_t asked = UrlsWith("NewQRLMReadUserStar?").size();
    m_hub->onError(engine::assets::AssetsManager::ErrorCode::NO_NEW_VERSION);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(asked + 1, UrlsWith("NewQRLMReadUserStar?").size()) << "config.json is there: on to the stars";
    EXPECT_TRUE(host::EngineJavaHelper::Shown().empty());

    // With the file gone the same error code has to lead to the dialog.
    engine::FileUtils::getInstance()->removeFile(engine::FileUtils::getInstance()->getWritablePath() +
                                                 "tolvane/12/pak/config.json");
    m_hub->onError(engine::assets::AssetsManager::ErrorCode::NO_NEW_VERSION);
    ASSERT_EQ(1u, host::EngineJavaHelper::Shown().size());
    EXPECT_EQ("处理资源文件出错，请退出重试", host::EngineJavaHelper::Shown()[0].message);
}

// Catalog entry 0 is the introduction video. Playing it to the end earns three stars, which are
// kept in the hub and also sent to the server.
TEST_F(HubTest, TheIntroductionVideoEarnsItsStarOnExit) {
    AnswerBook(12);
    Open(12, 2, 9);
    host::HostActivity::Clear();
    m_hub->StartCatalog(0);
    EXPECT_EQ((std::vector<std::string>{"play_video=" + std::string(tolvanetest::kContentRoot) + "/sample/dot.png",
                                        "tolvane_heibenhuodong="}),
              HostCommands());
    // The 9 given to Open is passed on as thisdayId when the video starts.
    EXPECT_EQ(std::vector<std::string>{std::string(tolvanetest::kRoot) + "/mobile/TMActivity/JoinSomeDay?userid=u1&thisdayId=9"},
              UrlsWith("JoinSomeDay"));
    EXPECT_EQ(m_hub.operator->(), HomePage::GetLiveHub());

    // A cancelled video earns nothing. The first "exit" sets the stars to 3 and sends one request;
    // the second leaves them at 3 but sends another, so the count of requests grows to 2.
    struct Answer {
        const char* value;
        int star;
        size_t adds;
    } answers[] = {{"cancel", 0, 0}, {"exit", 3, 1}, {"exit", 3, 2}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.value);
        // An answer releases the live hub, so the video must be started again before the next
        // answer can count.
        m_hub->StartCatalog(0);
        nativeAPIReturn("play_video", a.value);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(a.star, m_hub->GetStars()[0]);
        EXPECT_EQ(a.adds, UrlsWith("NewQRLMReadUserStarAdd?rid=12&userid=u1&typeid=1&star=3").size());
        EXPECT_EQ(nullptr, HomePage::GetLiveHub());
    }
    EXPECT_TRUE(Button("Button_2")->isEnabled()) << "the video's star unlocks the quiz";
}

// Here the hub goes away while the video runs. The live pointer is cleared with it, so an "exit"
// that arrives later earns no star and sends no request.
TEST_F(HubTest, TheLiveHubGoesWithTheHub) {
    AnswerBook(12);
    Open(12);
    m_hub->StartCatalog(0);
    Close();
    EXPECT_EQ(nullptr, HomePage::GetLiveHub());
    nativeAPIReturn("play_video", "exit");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(UrlsWith("NewQRLMReadUserStarAdd").empty());
}

// On its return a page reports an activity and its stars. For the quiz and the cards of a second
// generation book the hub enters them itself, behind a curtain. In the other cases it asks the
// server again, and the stars shown are the server's: reporting 3 for the recording still gives 0
// here, because the canned reply says 0.
TEST_F(HubTest, AReturningPageGetsTheCurtainOrAStarRefresh) {
    struct Case {
        int rid;
        int activity;
        int stars;
        bool curtain;
        std::vector<int> after;
    } cases[] = {
        {12, 1, 2, true, {0, 2, 0, 0}},   // second generation quiz: local update behind the curtain
        {12, 2, 3, true, {0, 0, 3, 0}},   // cards
        {12, 3, 3, false, {0, 0, 0, 0}},  // recording: the server's stars
        {13, 1, 2, false, {0, 0, 0, 0}},  // first generation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rid) + "/" + std::to_string(c.activity));
        AnswerBook(c.rid);
        Open(c.rid);
        // Taken after opening, so that the hub's first star request is not counted as a refresh.
        const size_t asked = UrlsWith("NewQRLMReadUserStar?").size();
        // The hub must be returning from somewhere, so another scene is put in front of it first.
        ShowAnotherScene();
        m_hub->ChangeState("StartReadingHomePage", c.activity, c.stars);
        EXPECT_EQ(c.curtain, HubScene()->getChildByName("enter_action") != nullptr);
        // The curtain is gone after 0.6 seconds, and the stars are compared after that.
        engine::testing::advance(0.6);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(nullptr, HubScene()->getChildByName("enter_action"));
        EXPECT_EQ(c.after, m_hub->GetStars());
        EXPECT_EQ(asked + (c.curtain ? 0 : 1), UrlsWith("NewQRLMReadUserStar?").size());
    }
    // A lower result changes nothing.
    m_transport->Clear();
    // The quiz already has two stars, and the page returns with one. The better result stays.
    AnswerBook(12, StarReply("1", "2", "0", "0"));
    Open(12);
    ShowAnotherScene();
    m_hub->ChangeState("StartReadingHomePage", 1, 1);
    engine::testing::advance(0.6);
    EXPECT_EQ(2, m_hub->GetStars()[1]);
}

// The back key closes the advice popup first and tells the parent nothing; the second press leaves
// the hub by the state that fits the mode.
TEST_F(HubTest, BackAndExitByMode) {
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        m_parent.changes.clear();
        AnswerBook(12);
        Open(12, mode);
        engine::testing::tapAt(engine::Vec2(20, 20));  // the tutorial's tap
        engine::testing::tapAt(engine::testing::worldCenter(Button("Button_6")));
        ASSERT_NE(nullptr, HubScene()->findChildByName(HomePage::AdviseUI::kName));
        m_hub->OnAction("key_back");
        EXPECT_EQ(nullptr, HubScene()->findChildByName(HomePage::AdviseUI::kName)) << "the popup closes first";
        EXPECT_TRUE(m_parent.changes.empty());
        m_hub->OnAction("key_back");
        EXPECT_EQ(std::vector<std::string>{mode == 2 ? "Exit" : "StartHomePage"}, m_parent.Names());
    }
}

// Stars that arrive while the screen is up raise the level from 0 to 1, and the quiz button shakes
// as it is unlocked.
TEST_F(HubTest, ALaterVideoStarShakesTheQuizLockOpen) {
    AnswerBook(12);
    Open(12);
    auto* screen = dynamic_cast<HomePage::UI2*>(m_hub->GetUI());
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(0, screen->GetLevel());
    engine::Node* button = HubScene()->findChildByName("Button_2");
    const float x = button->getPositionX();
    screen->UpdateStarCount(3, 0, 0, 0);
    EXPECT_EQ(1, screen->GetLevel());
    // A moment into the shake the button is off its place. Half a second later it must be back
    // exactly where it was, so the shake adds up to no shift, and it can be pressed.
    engine::testing::advance(0.05);
    EXPECT_NE(x, button->getPositionX()) << "shaking";
    engine::testing::advance(0.5);
    EXPECT_FLOAT_EQ(x, button->getPositionX());
    EXPECT_TRUE(dynamic_cast<engine::ui::Widget*>(button)->isEnabled());
}

// The hint goes to the first activity without stars, in the order video, quiz, cards, recording.
TEST_F(HubTest, TheHintPointsAtTheNextActivity) {
    AnswerBook(12);
    Open(12);
    auto* screen = dynamic_cast<HomePage::UI2*>(m_hub->GetUI());
    ASSERT_NE(nullptr, screen);
    // The hint's position is in world coordinates, so each button's position is converted through
    // its parent before the two are compared.
    auto centre = [&](const char* name) {
        engine::Node* b = HubScene()->findChildByName(name);
        return b->getParent()->convertToWorldSpace(b->getPosition());
    };
    struct Case {
        int video, quiz, cards, record;
        const char* button;
    } cases[] = {{0, 0, 0, 0, "Button_1"}, {1, 0, 0, 0, "Button_2"}, {1, 1, 0, 0, "Button_3"},
                 {1, 1, 1, 0, "Button_4"}};
    for (const Case& c : cases) {
        screen->UpdateStarCount(c.video, c.quiz, c.cards, c.record);
        EXPECT_EQ(centre(c.button), screen->GetGuidePos()) << c.button;
    }
    // With the recording's stars too, a random one of the four.
    screen->UpdateStarCount(1, 1, 1, 1);
    // The position is read once and then compared with all four buttons, because another call
    // could pick a different one.
    const engine::Vec2 at = screen->GetGuidePos();
    bool known = false;
    for (const char* name : {"Button_1", "Button_2", "Button_3", "Button_4"}) known = known || at == centre(name);
    EXPECT_TRUE(known);

    // The tutorial's first tap makes the hint layer; 5 s later it shows a hand.
    engine::testing::tapAt(engine::Vec2(20, 20));
    ASSERT_NE(nullptr, screen->GetHint());
    // Slightly more than the five seconds, so that the hand has appeared by the time of the check.
    engine::testing::advance(5.2);
    EXPECT_FALSE(screen->GetHint()->GetContent()->getChildren().empty());
}

// The first three activities have stars, so the buttons tapped here are unlocked and the curtain
// is the only thing that can hold an activity back.
TEST_F(HubTest, CurtainsComeBeforeTheQuizAndTheCardsOnly) {
    AnswerBook(12, StarReply("1", "1", "1", "0"));
    Open(12);
    engine::testing::tapAt(engine::Vec2(20, 20));  // the tutorial
    engine::testing::SoundRecorder sounds;
    testsupport::SpewCapture spew;
    engine::testing::tapAt(engine::testing::worldCenter(Button("Button_2")));
    EXPECT_NE(nullptr, m_hub->GetUI()->getChildByName("gc_action"));
    // Halfway through, the curtain must still be there; after 0.6 seconds in all it is gone and
    // the quiz page has become the hub's child.
    engine::testing::advance(0.3);
    EXPECT_NE(nullptr, m_hub->GetUI()->getChildByName("gc_action")) << "still drawn";
    engine::testing::advance(0.3);
    EXPECT_EQ(nullptr, m_hub->GetUI()->getChildByName("gc_action"));
    EXPECT_NE(nullptr, dynamic_cast<tolvane::reading::QuizPage*>(m_hub->GetChild())) << "the quiz after the curtain";
    // Ends the quiz, so that the video button is tapped with the hub in front again.
    m_hub->ChangeState("StartReadingHomePage", 1, 0);
    engine::testing::runPasses(2);

    host::HostActivity::Clear();
    engine::testing::tapAt(engine::testing::worldCenter(Button("Button_1")));
    EXPECT_EQ(nullptr, m_hub->GetUI()->getChildByName("gc_action"));
    EXPECT_EQ(1u, HostCommands().size()) << "the video starts at once";
}

// The expected shifts fit 80 × (4 - n) / (n + 1) in whole numbers: 120 for one paragraph, 53 for
// two, where 160 / 3 is cut down, 20 for three and 0 for four, which need the full width.
TEST(HubAdvice, ParagraphsShiftByTheirCount) {
    struct Case {
        int n;
        int shift;
    } cases[] = {{1, 120}, {2, 53}, {3, 20}, {4, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.shift, HomePage::AdviseUI::Shift(c.n)) << c.n;
}

// The level counts activities from the start and stops at the first without stars. Thus 1, 0, 2
// gives 1 and 0, 3, 3 gives 0, and how many stars an activity has makes no difference.
TEST(HubUnlock, LeadingActivitiesWithStars) {
    struct Case {
        int video, quiz, cards, level;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 2, 1}, {3, 3, 0, 2}, {1, 1, 1, 3}, {0, 3, 3, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.level, HomePage::UnlockLevel(c.video, c.quiz, c.cards));
}

TEST_F(HubTest, TheAdvicePopupLaysOutItsParagraphs) {
    AnswerBook(13);
    Open(13);
    engine::testing::tapAt(engine::testing::worldCenter(Button("btnAdvise")));
    engine::Node* popup = HubScene()->findChildByName(HomePage::AdviseUI::kName);
    ASSERT_NE(nullptr, popup);
    // Book 13 has two paragraphs: 80 × 2 / 3 = 53 points per index.
    EXPECT_FLOAT_EQ(120 - 53, popup->findChildByName("Image_1")->getPositionX());
    // The shift is multiplied by the paragraph's place, so the second moves by 2 × 53 = 106 from
    // its 400.
    EXPECT_FLOAT_EQ(400 - 106, popup->findChildByName("Image_2")->getPositionX());
    EXPECT_FALSE(popup->findChildByName("Image_3")->isVisible());
    auto* first = dynamic_cast<engine::ui::Text*>(popup->findChildByName("Image_1")->getChildByName("Text_1"));
    EXPECT_EQ("说一说小蝌蚪遇到了谁", first->getString());
    engine::testing::tapAt(engine::testing::worldCenter(popup->findChildByName("Button_3")));
    EXPECT_EQ(nullptr, HubScene()->findChildByName(HomePage::AdviseUI::kName));
}

}  // namespace

namespace {

// The config of these packages can be used far enough to choose a screen, but content it refers to
// cannot. The hub opens all the same, logs a warning and leaves out what it cannot use.
TEST_F(HubTest, BrokenPackagesOpenAHubWithoutTheirContent) {
    struct Case {
        int rid;
        bool second;
    } cases[] = {{904, false}, {905, false}, {906, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rid);
        engine::testing::SoundRecorder sounds;
        testsupport::SpewCapture spew;
        AnswerBook(c.rid);
        Open(c.rid);
        ASSERT_NE(nullptr, m_hub->GetUI());
        // The choice between the two screens still works: book 906 gets the second generation one,
        // the other two the first.
        EXPECT_EQ(c.second, dynamic_cast<HomePage::UI2*>(m_hub->GetUI()) != nullptr);
        EXPECT_TRUE(sounds.records().empty()) << "no narration from outside the package";
        EXPECT_FALSE(spew.Texts(SPEW_WARNING).empty());
        // A catalog entry that is missing or climbs out starts nothing.
        m_hub->StartCatalog(0);
        // Asking for the quiz is refused in the same way, and the hub stays without a child.
        m_hub->ChangeState("StartReadingQuizPage", 0, 0);
        EXPECT_EQ(nullptr, m_hub->GetChild());
    }
}

}  // namespace
