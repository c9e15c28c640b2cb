// The second-generation picture-book quiz, driven by the sound stand-in's end reports and the clock, over
// the devserver's book 12 files (short real readings).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>

#include "HubFixture.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/widgets/Text.h"
#include "tolvane/reading/QuizPageUI2.h"

namespace {

using tolvane::reading::QuizPage;
using Option = tolvane::reading::QuizPage::UI2::Option;
using tolvanetest::ReadingSoundTest;

// As many names as the largest question here has options, so the order of reading can be told from
// the names alone.
const std::vector<std::string> kReadings = {"q1_0", "q1_1", "q2_0", "q2_1", "q2_2"};

// A question of n options, whose files are the book's; the readings are all different files.
std::string Question(int n, int right, const std::string& text = "谁要过河？", const std::string& sound = "q1") {
    // The comma goes before each option but the first, and n = 0 leaves an empty array. The right
    // option is an index counted from 0: Question(2, 1) makes the card with q1_1 the right one. It
    // is not held below n, which the tests with five options and with none rely on.
    std::string options;
    for (int i = 0; i < n; ++i) {
        const std::string name = kReadings[static_cast<size_t>(i) % kReadings.size()];
        options += std::string(i ? "," : "") + "{\"img\":\"" + name + ".png\",\"audio\":\"" + name +
                   ".mp3\",\"text\":\"选项" + std::to_string(i) + "\"}";
    }
    return "{\"ques_str\":\"" + text + "\",\"ques_audio\":\"" + sound + ".mp3\",\"right_options\":\"" +
           std::to_string(right) + "\",\"options\":[" + options + "]}";
}

// The "dir" given here is the folder that Reading looks for in the sound paths.
std::string Quiz(const std::vector<std::string>& questions) {
    std::string list;
    for (size_t i = 0; i < questions.size(); ++i) list += (i ? "," : "") + questions[i];
    return "{\"id\":1,\"version\":1,\"dir\":\"quiz\",\"list\":[" + list + "]}";
}

// "q1_0" for ".../quiz/q1_0.mp3"; "" for sounds that are not the book's.
std::string Reading(const std::string& record) {
    // Skips the 6 characters of "/quiz/" and drops the 4 of ".mp3". The quiz's own effects also
    // lie in a folder named quiz, as reading2/quiz/wrong.mp3 does, so they are ruled out by
    // "reading2".
    const std::string::size_type at = record.find("/quiz/");
    if (at == std::string::npos || record.find("reading2") != std::string::npos) return "";
    std::string name = record.substr(at + 6);
    return name.substr(0, name.size() - 4);
}

// Runs a whole quiz page on simulated time. Open brings it to the start of the first question, and
// the helpers then reach the screen's nodes by name, tap them and filter the recorded sounds.
class SecondQuizTest : public ReadingSoundTest {
protected:
    // The page works with the base fixture's parent and transport, so it is shut down and released
    // before the base is taken down. The pointer is null when a test ended before opening a page.
    void TearDown() override {
        if (m_page) {
            m_page->OnShutdown();
            m_page = nullptr;
        }
        ReadingSoundTest::TearDown();
    }
    // Opens the page and lets the entry curtain pass, up to the pass that shows the first question.
    void Open(const std::string& json) {
        std::istringstream in(json);
        // A second Open overwrites the tree that the former page was given by address, so tests
        // that open several pages shut the old one down first.
        boost::property_tree::read_json(in, m_entry);
        m_transport->Always("NewQRLMReadUserStarAdd", httptest::RecordingTransport::Reply(200, "{}"));
        m_page = new QuizPage(&m_parent, &m_entry,
                              testsupport::SourcePath("tools/devserver/data/reading/books/12/"), 12, "u1");
        m_page->OnInit();
        engine::testing::runPasses(2);
        ASSERT_NE(nullptr, Screen());
        // Passes run one at a time so that Open returns as soon as the curtain is gone. A longer
        // fixed wait would already use up part of the cards' flight and of the question's reading.
        for (int i = 0; i < 60 && Screen()->getChildByName("enter_action"); ++i) engine::testing::runPasses(1);
        ASSERT_EQ(nullptr, Screen()->getChildByName("enter_action"));
    }
    // Null if the page built another kind of UI. Open asserts against that, so the other helpers
    // use the result unchecked.
    QuizPage::UI2* Screen() const { return dynamic_cast<QuizPage::UI2*>(m_page->GetUI()); }
    engine::Node* Node(const std::string& path) const {
        return Screen()->findChildByName("dati")->getChildByPath(path);
    }
    engine::ui::Widget* Confirm() const { return dynamic_cast<engine::ui::Widget*>(Node("Button_2")); }
    Option* Card(int i) const { return Screen()->GetOption(i); }
    engine::Node* CardPart(int i, const std::string& name) const { return Card(i)->GetCard()->getChildByName(name); }
    std::string QuestionText() const { return dynamic_cast<engine::ui::Text*>(Node("Node_4/Text_7"))->getString(); }
    // Looks at the first n cards alone, since a question with fewer than four options leaves the
    // rest hidden. With n = 0 it is true at once.
    bool AllEnabled(int n) const {
        for (int i = 0; i < n; ++i) {
            if (!Card(i)->IsEnabled()) return false;
        }
        return true;
    }
    // Runs until the cards of the question unlock (at most the seconds given).
    bool UntilUnlocked(int n, double seconds = 5) {
        // Counts simulated time, one kPassStep for each pass. The check comes before the pass, so
        // the last pass needs the extra check after the loop.
        for (double t = 0; t < seconds; t += engine::testing::kPassStep) {
            if (AllEnabled(n)) return true;
            engine::testing::runPasses(1);
        }
        return AllEnabled(n);
    }
    // False when the tap is not taken, as on a card that has been turned over.
    bool TapCard(int i) {
        return engine::testing::tap("option" + std::to_string(i) + "/kapian/Image_1");
    }
    // Chooses card i and confirms it once the button has risen.
    void Answer(int i) {
        ASSERT_TRUE(TapCard(i));
        // The confirm button is hidden until a card is chosen and takes a tap only after it has
        // risen, which 0.7 s covers.
        engine::testing::advance(0.7);
        ASSERT_TRUE(Confirm()->isEnabled());
        ASSERT_TRUE(engine::testing::tap("Button_2"));
    }
    // Keeps the order of play and drops effects and other sounds, so a test can compare the exact
    // chain of readings.
    std::vector<std::string> Readings(const engine::testing::SoundRecorder& sounds) const {
        std::vector<std::string> out;
        for (const std::string& r : sounds.records()) {
            if (!Reading(r).empty()) out.push_back(Reading(r));
        }
        return out;
    }
    bool HintShown() const { return !Screen()->GetGuide()->GetContent()->getChildren().empty(); }

    // The page holds the address of this tree. Declared before m_page, it is destroyed after it.
    boost::property_tree::ptree m_entry;
    NiPointer<QuizPage> m_page;
};

TEST_F(SecondQuizTest, CardsArePlacedForOneToFourOptionsAndFlyInOneAfterAnother) {
    const float w = 1136;
    for (int a = 1; a <= 4; ++a) {
        SCOPED_TRACE(a);
        if (m_page) m_page->OnShutdown();
        Open(Quiz({Question(a, 0)}));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(i < a, Card(i)->isVisible()) << i;
            if (i < a) {
                // The width is cut into a equal columns with a card in the middle of each: two
                // cards stand at 284 and 852, four at 142, 426, 710 and 994.
                EXPECT_FLOAT_EQ(w / (2 * a) + i * w / a, Card(i)->getPositionX()) << i;
                EXPECT_FLOAT_EQ(355, Card(i)->getPositionY());
            }
        }
        // Each card waits 0.1 s longer than the one before it, then flies up from below.
        engine::testing::advance(0.05);
        for (int i = 0; i < a; ++i) {
            EXPECT_EQ(i == 0, Card(i)->GetCard()->getPositionY() > -500) << i;
        }
        // About 0.15 s have passed: the second card has waited its 0.1 s and left -500, while the
        // third, due at 0.2 s, still rests there.
        engine::testing::advance(0.1);
        if (a > 1) {
            EXPECT_GT(Card(1)->GetCard()->getPositionY(), -500);
        }
        if (a > 2) {
            EXPECT_FLOAT_EQ(-500, Card(2)->GetCard()->getPositionY());
        }
        // Each bounces while it is read, and is back in place once the cards unlock.
        ASSERT_TRUE(UntilUnlocked(a));
        // The cards unlock when the last reading ends, so the last bounce gets a moment to finish.
        engine::testing::advance(0.3);
        for (int i = 0; i < a; ++i) {
            EXPECT_FLOAT_EQ(0, Card(i)->GetCard()->getPositionY()) << i;
        }
    }
}

TEST_F(SecondQuizTest, TheQuestionThenEachCardIsReadAndOnlyThenTheCardsUnlock) {
    // Created before Open, because the question's reading already starts during the passes Open
    // runs.
    engine::testing::SoundRecorder sounds;
    Open(Quiz({Question(3, 0)}));
    EXPECT_EQ("谁要过河？", QuestionText());
    EXPECT_EQ(std::vector<std::string>{"q1"}, Readings(sounds));
    EXPECT_TRUE(Screen()->IsHornPlaying());
    // Reading by reading, the cards stay locked until the last one has been read.
    size_t heard = 1;
    for (double t = 0; t < 4 && !AllEnabled(3); t += engine::testing::kPassStep) {
        engine::testing::runPasses(1);
        if (Readings(sounds).size() != heard) {
            heard = Readings(sounds).size();
            EXPECT_FALSE(Card(0)->IsEnabled()) << "locked while card " << heard - 2 << " is read";
        }
    }
    EXPECT_TRUE(AllEnabled(3));
    EXPECT_FALSE(Screen()->IsHornPlaying());
    EXPECT_EQ((std::vector<std::string>{"q1", "q1_0", "q1_1", "q2_0"}), Readings(sounds));
    EXPECT_FALSE(Confirm()->isVisible()) << "the button rises only after a choice";
}

TEST_F(SecondQuizTest, AHornTapMidChainStopsEverySoundAndTheChainGoesOn) {
    engine::testing::SoundRecorder sounds;
    Open(Quiz({Question(3, 0)}));
    const engine::Vec2 horn = engine::testing::worldCenter(Node("Node_4/FileNode_5/Sprite_1"));
    engine::testing::tapAt(horn);
    EXPECT_EQ(std::vector<std::string>{"q1"}, Readings(sounds)) << "ignored while the question is read";
    // Stops on the pass where the first card starts, so the next tap falls in the middle of that
    // card's reading.
    for (int i = 0; i < 120 && Readings(sounds).size() < 2; ++i) engine::testing::runPasses(1);
    ASSERT_EQ((std::vector<std::string>{"q1", "q1_0"}), Readings(sounds));
    // The stopped card reports its end: the next card is read while the question is read again.
    engine::testing::tapAt(horn);
    // The stop comes before the replay, and the end it reports starts the next card, which is why
    // q1_1 stands ahead of the second q1.
    EXPECT_EQ((std::vector<std::string>{"q1", "q1_0", "q1_1", "q1"}), Readings(sounds));
    EXPECT_TRUE(Screen()->IsHornPlaying());
    EXPECT_FALSE(Card(0)->IsEnabled());
    ASSERT_TRUE(UntilUnlocked(3));
    // The chain goes on with the third card; neither the replayed question nor the tap sends it
    // back to the first.
    EXPECT_EQ((std::vector<std::string>{"q1", "q1_0", "q1_1", "q1", "q2_0"}), Readings(sounds));
}

TEST_F(SecondQuizTest, AWrongCardIsTurnedAndLockedAndTheHintNeverPointsAtIt) {
    Open(Quiz({Question(3, 0)}));
    ASSERT_TRUE(UntilUnlocked(3));
    // Created after the readings are over, so it holds what the taps and the answer play.
    engine::testing::SoundRecorder sounds;
    ASSERT_TRUE(TapCard(2));
    EXPECT_EQ(2, Screen()->GetSelected());
    EXPECT_TRUE(CardPart(2, "Image_2")->isVisible());
    ASSERT_TRUE(TapCard(1));
    EXPECT_FALSE(CardPart(2, "Image_2")->isVisible()) << "another choice unselects the first";
    engine::testing::advance(0.7);
    ASSERT_TRUE(engine::testing::tap("Button_2"));
    const auto heard = sounds.records();
    EXPECT_NE(heard.end(), std::find_if(heard.begin(), heard.end(), [](const std::string& r) {
                  return r.find("reading2/quiz/wrong.mp3") != std::string::npos;
              }));
    EXPECT_FALSE(Card(0)->IsEnabled()) << "every card waits for the turn";
    EXPECT_FALSE(Confirm()->isEnabled());
    // Long enough for the turn to end. After it the wrong card stays locked, the selection is
    // cleared to -1 and the other cards can be chosen again.
    engine::testing::advance(1.6);
    EXPECT_TRUE(Card(1)->IsWrong());
    EXPECT_FALSE(Card(1)->IsEnabled());
    EXPECT_TRUE(CardPart(1, "Image_3")->isVisible());
    EXPECT_FALSE(CardPart(1, "Image_1")->isVisible());
    EXPECT_TRUE(Card(1)->getChildByName("Node_tolvane")->isVisible());
    EXPECT_EQ(-1, Screen()->GetSelected());
    EXPECT_TRUE(Card(0)->IsEnabled());
    EXPECT_TRUE(Card(2)->IsEnabled());
    EXPECT_FALSE(TapCard(1)) << "the turned card takes no tap";

    // Converted to world space, the space in which the guide position is given; the card's own
    // position is relative to its parent.
    const engine::Vec2 wrong = Card(1)->getParent()->convertToWorldSpace(Card(1)->getPosition());
    // The guide picks among the open cards at random. Fixed seeds make the picks repeatable, and
    // twelve of them give a turned card repeated chances to turn up.
    for (long seed = 1; seed <= 12; ++seed) {
        srand48(seed);
        EXPECT_NE(wrong, Screen()->GetGuidePos()) << seed;
    }
    // With the other cards locked too, there is nothing to point at.
    Card(0)->SetResult(false);
    Card(2)->SetResult(false);
    // This point off the screen means that there is no target. No time has run since SetResult, so
    // a locked card must drop out of the pick at once.
    EXPECT_EQ(engine::Vec2(-100, -100), Screen()->GetGuidePos());
}

TEST_F(SecondQuizTest, ARightAnswerRunsTheMascotToTheNextQuestionAndTheLastSendsTheStarOnce) {
    // The two questions differ in text, sound, number of cards and right card, so anything left
    // over from the first shows up in the second.
    Open(Quiz({Question(2, 1), Question(3, 2, "小熊用什么过河？", "q2")}));
    engine::Node* mascot = Node("FileNode_6");
    ASSERT_TRUE(UntilUnlocked(2));
    // Image_2 lights the flag of a question that has been reached: the first now, the second once
    // the mascot has run.
    EXPECT_TRUE(Node("Node_1/Image_2")->isVisible());
    EXPECT_FALSE(Node("Node_2/Image_2")->isVisible());
    Answer(1);
    EXPECT_TRUE(mascot->isVisible());
    EXPECT_FLOAT_EQ(0, mascot->getPositionX());
    EXPECT_FLOAT_EQ(1, mascot->getScaleX());
    // At 0.6 s the result is on the cards but the old question still stands. By 1.6 s the mascot
    // is gone and the current index, counted from 0, is 1.
    engine::testing::advance(0.6);
    EXPECT_TRUE(CardPart(1, "Image_5")->isVisible()) << "the right mark after the glow";
    EXPECT_TRUE(CardPart(0, "Image_3")->isVisible()) << "the other card is turned over";
    EXPECT_EQ("谁要过河？", QuestionText());
    engine::testing::advance(1.0);
    EXPECT_FALSE(mascot->isVisible());
    EXPECT_EQ(1, Screen()->GetCurrent());
    EXPECT_EQ("小熊用什么过河？", QuestionText());
    EXPECT_TRUE(Node("Node_2/Image_2")->isVisible());
    EXPECT_FALSE(CardPart(0, "Image_3")->isVisible()) << "the cards are whole again";
    EXPECT_EQ(nullptr, Screen()->GetEndUI());

    ASSERT_TRUE(UntilUnlocked(3));
    Answer(2);
    EXPECT_FALSE(mascot->isVisible()) << "no run after the last question";
    ASSERT_NE(nullptr, Screen()->GetEndUI());
    EXPECT_EQ(3, m_page->GetStars());
    ASSERT_TRUE(Settle());
    int sent = 0;
    for (const auto& call : m_transport->Calls()) {
        // Adds 1 for each call whose URL matches exactly. Book 12 and user u1 are the values Open
        // gave the page.
        sent += call.url == std::string(tolvanetest::kRoot) + "/IOS/NewQRLMReadUserStarAdd?rid=12&userid=u1&typeid=2&star=3";
    }
    EXPECT_EQ(1, sent);
    // Finishing alone does not leave the quiz: the end window stays up and the parent has been
    // asked for nothing.
    EXPECT_TRUE(m_parent.changes.empty());
}

TEST_F(SecondQuizTest, HintsComeEightSecondsAfterTheReadingAndSevenAfterTheEndWindowOpens) {
    Open(Quiz({Question(2, 0)}));
    // The wait is timed from the pass on which the hint time drops below 0. From there 7.8 s show
    // nothing and 8.2 s show the hand.
    for (int i = 0; i < 120 && Screen()->GetHintTime() >= 0; ++i) engine::testing::runPasses(1);
    ASSERT_LT(Screen()->GetHintTime(), 0) << "the question's reading has ended";
    engine::testing::advance(7.8);
    EXPECT_FALSE(HintShown());
    engine::testing::advance(0.4);
    ASSERT_TRUE(HintShown());
    // A touch takes the hand away and starts the wait again.
    engine::testing::tapAt(engine::Vec2(5, 5));
    EXPECT_FALSE(HintShown());

    Answer(0);
    ASSERT_NE(nullptr, Screen()->GetEndUI());
    // The end window has a shorter wait of its own: nothing at 6.8 s, the hand at 7.2 s.
    engine::testing::advance(6.8);
    EXPECT_FALSE(HintShown());
    engine::testing::advance(0.4);
    ASSERT_TRUE(HintShown());
    // The hand points into the end window's tap area, at the same spot EndWindowTest taps as
    // "inside".
    EXPECT_EQ(engine::Vec2(760, 270), Screen()->GetGuide()->GetContent()->getChildren().front()->getPosition());
}

TEST_F(SecondQuizTest, WithSoundEffectsOffTheCardsStillUnlock) {
    // Switched off before Open, so that the question's own reading does not start either.
    SoundConfigUtil::SetSoundEnable(false);
    engine::testing::SoundRecorder sounds;
    Open(Quiz({Question(4, 3)}));
    // The limit is 0.5 s instead of the usual 5, because five steps, the question and four cards,
    // must pass without any sound to wait for.
    EXPECT_TRUE(UntilUnlocked(4, 0.5)) << "each reading that did not start ends on a later pass";
    EXPECT_TRUE(Readings(sounds).empty());
    Answer(3);
    ASSERT_NE(nullptr, Screen()->GetEndUI());
}

TEST_F(SecondQuizTest, OfFiveOptionsFourCardsAreShownAndRead) {
    engine::testing::SoundRecorder sounds;
    Open(Quiz({Question(5, 4)}));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Card(i)->isVisible()) << i;
    ASSERT_TRUE(UntilUnlocked(4));
    // Leaves time for a fifth reading, q2_2, to show up if the chain ran past the four cards.
    engine::testing::advance(1.0);
    EXPECT_EQ((std::vector<std::string>{"q1", "q1_0", "q1_1", "q2_0", "q2_1"}), Readings(sounds));
    // The right option names no card: every answer is wrong, and back still leaves.
    Answer(0);
    engine::testing::advance(1.6);
    EXPECT_TRUE(Card(0)->IsWrong());
    EXPECT_EQ(nullptr, Screen()->GetEndUI());
}

TEST_F(SecondQuizTest, AnEmptyListAndAQuestionWithoutOptionsShowNoCardsAndBackLeavesOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> questions;
        // One flag is shown for each question, even for one without options.
        int flags;
    } cases[] = {{"no question", {}, 0}, {"a question without options", {Question(0, 0)}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (m_page) m_page->OnShutdown();
        m_parent.changes.clear();
        Open(Quiz(c.questions));
        // Time enough for cards to fly in, so their absence afterwards means something.
        engine::testing::advance(2.0);
        int flags = 0;
        for (int k = 1; k <= 3; ++k) flags += Node("Node_" + std::to_string(k))->isVisible();
        EXPECT_EQ(c.flags, flags);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(Card(i)->isVisible()) << i;
        EXPECT_EQ(engine::Vec2(-100, -100), Screen()->GetGuidePos());
        // Two presses must lead to a single change of page, made after the closing curtain rather
        // than on the key.
        m_page->OnAction("key_back");
        m_page->OnAction("key_back");
        EXPECT_TRUE(m_parent.changes.empty()) << "the curtain closes first";
        engine::testing::advance(0.6);
        ASSERT_EQ(1u, m_parent.changes.size());
        EXPECT_EQ("StartReadingHomePage", m_parent.changes[0].name);
        EXPECT_EQ(1, m_parent.changes[0].a);
        EXPECT_EQ(0, m_parent.changes[0].b);
    }
}

// The end window on its own, under a delegate that counts.
class EndWindowTest : public ReadingSoundTest, public QuizPage::EndUI::IDelegate {
protected:
    // Called when the window has finished leaving; the count shows whether repeated taps leave
    // more than once.
    void Back() override { ++backs; }
    int backs = 0;
};

TEST_F(EndWindowTest, ItTakesATapInItsAreaOnlyOnceReadyAndLeavesOnce) {
    QuizPage::EndUI* end = QuizPage::EndUI::CreateUI(this);
    ASSERT_NE(nullptr, end);
    // Put straight into the running scene, so that it gets touches and time without a quiz page
    // around it.
    engine::Director::getInstance()->getRunningScene()->addChild(end);
    engine::Node* intro = end->findChildByName("FileNode_1");
    const engine::Vec2 inside(760, 270);
    engine::testing::tapAt(inside);
    engine::testing::advance(0.5);
    EXPECT_FALSE(end->IsReady());
    EXPECT_TRUE(intro->isVisible());
    EXPECT_FALSE(end->findChildByName("FileNode_3")->isVisible()) << "a tap during the intro does nothing";
    // Brings the total to 1.1 s, by which the intro has given way to the waiting picture and taps
    // are taken.
    engine::testing::advance(0.6);
    ASSERT_TRUE(end->IsReady());
    EXPECT_FALSE(intro->isVisible());
    EXPECT_TRUE(end->findChildByName("FileNode_2")->isVisible());

    // The first four taps each miss the area by one unit, on the left, right, lower and upper
    // side. The corner (700, 230) itself counts. The hit comes last because FileNode_3 stays
    // visible once the exit has begun, which would spoil a later miss.
    struct Tap {
        engine::Vec2 at;
        bool exits;
    } taps[] = {{{699, 270}, false}, {{821, 270}, false}, {{760, 229}, false}, {{760, 311}, false}, {{700, 230}, true}};
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.at.x + t.at.y);
        engine::testing::tapAt(t.at);
        EXPECT_EQ(t.exits, end->findChildByName("FileNode_3")->isVisible());
    }
    // One more tap while the window is leaving and one after it has left must not call Back again.
    engine::testing::tapAt(inside);
    engine::testing::advance(1.0);
    engine::testing::tapAt(inside);
    engine::testing::advance(1.0);
    EXPECT_EQ(1, backs);
}

}  // namespace

namespace {

using tolvanetest::HubTest;

// Works through the real hub in place of the recording parent, so it covers the handover that the
// tests above only see as a recorded change.
TEST_F(HubTest, TheHubStartsTheSecondGenerationQuizAndTakesItsStarBehindTheCurtain) {
    AnswerBook(12);
    Open(12);
    m_hub->StartCatalog(1);
    engine::testing::runPasses(2);
    auto* quiz = dynamic_cast<QuizPage*>(m_hub->GetChild());
    ASSERT_NE(nullptr, quiz);
    EXPECT_TRUE(quiz->IsSecondGeneration());
    EXPECT_NE(nullptr, dynamic_cast<QuizPage::UI2*>(quiz->GetUI()));
    // Stands in for playing the quiz through: the star is sent first, then the page is left. The
    // quiz is gone from the hub at once, but its 3 stars appear only after the curtain, under the
    // same index 1 that StartCatalog was given.
    quiz->SendStarCount();
    quiz->Back();
    EXPECT_EQ(nullptr, m_hub->GetChild());
    EXPECT_EQ(0, m_hub->GetStars()[1]) << "the star comes when the curtain opens";
    engine::testing::advance(0.6);
    EXPECT_EQ(3, m_hub->GetStars()[1]);
}

}  // namespace
