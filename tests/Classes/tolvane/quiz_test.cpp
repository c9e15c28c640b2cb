/*
 * Drives the quiz page through its screen with JSON built here: a test opens a page, chooses an
 * option, confirms, and moves the clock past the star's flight to reach the next question. The
 * fixture holds the parsed entry, the page and the recorded requests. The page gets the addresses
 * of the entry and of the parent, so it must be shut down before either is replaced or destroyed.
 * Results are read from nodes, sounds, sent URLs and the page changes the parent noted. The last
 * test starts the same page from the hub.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>

#include "HubFixture.h"
#include "engine/ui/widgets/Text.h"
#include "tolvane/reading/QuizPage.h"

namespace {

using tolvane::reading::QuizPage;
using tolvanetest::ReadingSoundTest;

boost::property_tree::ptree Entry(const std::string& json) {
    boost::property_tree::ptree tree;
    std::istringstream in(json);
    boost::property_tree::read_json(in, tree);
    return tree;
}

// A question with n options; the right one is given.
std::string Question(int n, int right, const std::string& text = "谁过河？") {
    // Files are named by index, so Question(2, 0) lists o0.png with o0.mp3, then o1.png with
    // o1.mp3. With n = 0 the list stays empty and the JSON is still valid.
    std::string options;
    for (int i = 0; i < n; ++i) {
        options += std::string(i ? "," : "") + "{\"img\":\"o" + std::to_string(i) + ".png\",\"audio\":\"o" +
                   std::to_string(i) + ".mp3\"}";
    }
    // The right index is written as a quoted string. It is not checked against n, which lets a
    // test name an option that has no place on the screen, such as 5 of 6.
    return "{\"ques_str\":\"" + text + "\",\"ques_audio\":\"q.mp3\",\"right_options\":\"" + std::to_string(right) +
           "\",\"options\":[" + options + "]}";
}

std::string Quiz(const std::vector<std::string>& questions) {
    std::string list;
    for (size_t i = 0; i < questions.size(); ++i) list += (i ? "," : "") + questions[i];
    return "{\"id\":1,\"dir\":\"quiz\",\"list\":[" + list + "]}";
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap to a
    // huge offset and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class PictureQuizTest : public ReadingSoundTest {
protected:
    void TearDown() override {
        // The page goes before the base fixture is torn down, since it was given pointers to the
        // fixture's parent and entry. A test that opened no page skips this.
        if (m_page) {
            m_page->OnShutdown();
            m_page = nullptr;
        }
        ReadingSoundTest::TearDown();
    }
    QuizPage* Open(const std::string& json) {
        // Several tests open one quiz after another, so the previous page is shut down before
        // m_entry, whose address it was given, is overwritten.
        if (m_page) {
            m_page->OnShutdown();
        }
        m_entry = Entry(json);
        // The answer to the star request is set before the page starts, so a quiz that gets to its
        // end finds a reply.
        m_transport->Always("NewQRLMReadUserStarAdd", httptest::RecordingTransport::Reply(200, "{}"));
        m_page = new QuizPage(&m_parent, &m_entry, engine::FileUtils::getInstance()->getWritablePath() + "tolvane/13/pak/", 13,
                              "u1");
        m_page->OnInit();
        engine::testing::runPasses(3);
        return m_page;
    }
    QuizPage::UI* Screen() const { return dynamic_cast<QuizPage::UI*>(m_page->GetUI()); }
    // Paths start below huiben_wenti, so tests write just "item0/bg" or "star".
    engine::Node* Node(const std::string& path) const { return Screen()->findChildByName("huiben_wenti")->getChildByPath(path); }
    engine::ui::Widget* Widget(const std::string& path) const { return dynamic_cast<engine::ui::Widget*>(Node(path)); }
    void Choose(int i) { Screen()->OnClickItem(Node("item" + std::to_string(i) + "/bg")); }
    void Confirm() { Screen()->OnClickConfirm(Widget("btnConfirm")); }
    std::string QuestionText() const { return dynamic_cast<engine::ui::Text*>(Node("txtQuestion"))->getString(); }

    boost::property_tree::ptree m_entry;
    NiPointer<QuizPage> m_page;
};

TEST_F(PictureQuizTest, OptionPlacesForOneToFourOptions) {
    const float w = 1136;
    for (int m = 1; m <= 4; ++m) {
        SCOPED_TRACE(m);
        Open(Quiz({Question(m, 0)}));
        for (int i = 0; i < 4; ++i) {
            engine::Node* place = Node("item" + std::to_string(i));
            EXPECT_EQ(i < m, place->isVisible()) << i;
            if (i < m) {
                // The width is cut into m equal columns and an option sits in the middle of its
                // own. For m = 2 a column is 568 wide, which gives x = 284 and 852; for m = 4 it
                // is 284, which gives 142, 426, 710 and 994.
                EXPECT_FLOAT_EQ((w / m) / 2 + i * (w / m), place->getPositionX()) << i;
            }
        }
    }
}

TEST_F(PictureQuizTest, ConfirmTellsWrongFromRightByItsSound) {
    Open(Quiz({Question(3, 1), Question(2, 0, "第二题")}));
    struct Step {
        int choose;  // -1: confirm without a choice
        const char* sound;
        bool stillEnabled;
    } steps[] = {{-1, "image/fail.mp3", true}, {2, "image/fail.mp3", true}, {1, "image/success.mp3", false}};
    // The steps share one page and their order counts: the right answer comes last because it
    // disables the button until the next question.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.choose);
        // A new recorder for the step, made before the choice, so that back() below is the sound
        // the confirm ended with.
        engine::testing::SoundRecorder sounds;
        if (s.choose >= 0) {
            Choose(s.choose);
            EXPECT_TRUE(Node("item" + std::to_string(s.choose) + "/border")->isVisible());
        }
        Confirm();
        ASSERT_FALSE(sounds.records().empty());
        EXPECT_TRUE(EndsWith(sounds.records().back(), s.sound)) << sounds.records().back();
        EXPECT_EQ(s.stillEnabled, Widget("btnConfirm")->isEnabled());
        if (s.stillEnabled) {
            EXPECT_EQ(-1, Screen()->GetSelected()) << "the child chooses again";
        }
    }
    // The star flies for about two seconds, then the next question is shown.
    engine::testing::advance(1.0);
    EXPECT_EQ("谁过河？", QuestionText());
    EXPECT_TRUE(Node("star")->isVisible());
    // That makes 2.2 seconds since the right answer, just past the flight; at 1.0 the old question
    // was still up.
    engine::testing::advance(1.2);
    EXPECT_EQ("第二题", QuestionText());
    EXPECT_TRUE(Node("star0/star1")->isVisible()) << "the first star slot is filled";
    EXPECT_FALSE(Node("star1/star1")->isVisible());
    EXPECT_TRUE(Widget("btnConfirm")->isEnabled());
}

TEST_F(PictureQuizTest, TheLastAnswerSendsTheStarOnceAndOpensTheEndWindow) {
    Open(Quiz({Question(2, 0), Question(2, 1)}));
    // These are the right indexes of the two questions in order, 0 and then 1, so both are
    // answered at the first try.
    for (int right : {0, 1}) {
        Choose(right);
        Confirm();
        // Longer than the star's flight, so the next question, or the end window, is there before
        // the loop goes on.
        engine::testing::advance(2.5);
    }
    ASSERT_TRUE(Settle());
    EXPECT_NE(nullptr, Screen()->getChildByName(QuizPage::GameOverUI::kName));
    // The score is three stars although the quiz had two questions: it isn't a count of the
    // answers.
    EXPECT_EQ(3, m_page->GetStars());
    int sent = 0;
    for (const auto& call : m_transport->Calls()) {
        // The whole URL is compared and the match adds 0 or 1, so a request with another book,
        // user or star count would leave the sum short.
        sent += call.url == std::string(tolvanetest::kRoot) + "/IOS/NewQRLMReadUserStarAdd?rid=13&userid=u1&typeid=2&star=3";
    }
    EXPECT_EQ(1, sent);

    engine::Node* end = Screen()->getChildByName(QuizPage::GameOverUI::kName);
    engine::testing::tapAt(engine::testing::worldCenter(end->findChildByName("btnNext")));
    // The parent just notes the changes, so the end window is still up after the first tap and
    // both buttons can be tried on it.
    engine::testing::tapAt(engine::testing::worldCenter(end->findChildByName("btnBack")));
    ASSERT_EQ(2u, m_parent.changes.size());
    EXPECT_EQ("StartReadingCardPage", m_parent.changes[0].name);
    EXPECT_EQ(0, m_parent.changes[0].a);
    EXPECT_EQ(0, m_parent.changes[0].b);
    EXPECT_EQ("StartReadingHomePage", m_parent.changes[1].name);
    EXPECT_EQ(1, m_parent.changes[1].a);
    EXPECT_EQ(3, m_parent.changes[1].b);
}

TEST_F(PictureQuizTest, AMissingStarNodeSkipsTheFlight) {
    Open(Quiz({Question(2, 0), Question(2, 0, "第二题")}));
    Node("star")->removeFromParent();
    Choose(0);
    Confirm();
    // No time is advanced after Confirm, so the question must change within that call, without
    // waiting for a flight.
    EXPECT_EQ("第二题", QuestionText()) << "on at once";
    EXPECT_TRUE(Node("star0/star1")->isVisible());
}

TEST_F(PictureQuizTest, ListsAndOptionsBeyondTheScreensPlaces) {
    // The screen has room for three stars and four options: four questions show 3 stars, six
    // options show 4 places. A quiz with no question hides the confirm button too, while a
    // question without options keeps it.
    struct Case {
        const char* what;
        std::vector<std::string> questions;
        int stars;        // star slots shown
        int places;       // option places shown
        bool confirm;     // the confirm button shown
    } cases[] = {
        {"no question", {}, 0, 0, false},
        {"a question without options", {Question(0, 0)}, 1, 0, true},
        {"four questions", {Question(2, 0), Question(2, 0), Question(2, 0), Question(2, 0)}, 3, 2, true},
        {"six options", {Question(6, 5)}, 1, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Quiz(c.questions));
        int stars = 0;
        int places = 0;
        for (int i = 0; i < 4; ++i) {
            stars += Node("star" + std::to_string(i))->isVisible();
            places += Node("item" + std::to_string(i))->isVisible();
        }
        EXPECT_EQ(c.stars, stars);
        EXPECT_EQ(c.places, places);
        EXPECT_EQ(c.confirm, Node("btnConfirm")->isVisible());
        Confirm();  // never a crash; a right option that names no place stays wrong
        // Nothing was chosen before the confirm, so even the one-question cases do not reach the
        // end window.
        EXPECT_EQ(nullptr, Screen()->getChildByName(QuizPage::GameOverUI::kName));
    }
    // Back leaves once, with no stars.
    m_parent.changes.clear();
    // This acts on the page of the last case, six options. The second press must add no further
    // change.
    m_page->OnAction("key_back");
    m_page->OnAction("key_back");
    ASSERT_EQ(1u, m_parent.changes.size());
    EXPECT_EQ("StartReadingHomePage", m_parent.changes[0].name);
    EXPECT_EQ(0, m_parent.changes[0].b);
}

TEST_F(PictureQuizTest, NamesThatLeaveThePackageAreNotPlayed) {
    const std::string json =
        "{\"id\":1,\"dir\":\"quiz\",\"list\":[{\"ques_str\":\"?\",\"ques_audio\":\"../../keyvalues.xml\","
        "\"right_options\":0,\"options\":[{\"img\":\"/etc/passwd\",\"audio\":\"a.mp3\"}]}]}";
    Open(json);
    // The unusable names come back as empty strings while the question and its option stay in the
    // list, so indexes still match right_options.
    const auto questions = m_page->ReadQuestions();
    ASSERT_EQ(1u, questions.size());
    EXPECT_EQ("", questions[0].sound);
    EXPECT_EQ("", questions[0].images[0]);
    // The path is the package folder given to the page, then the quiz's "dir", then the file name.
    EXPECT_TRUE(EndsWith(questions[0].sounds[0], "tolvane/13/pak/quiz/a.mp3")) << questions[0].sounds[0];
    EXPECT_EQ(0, questions[0].right) << "a JSON number reads too";
}

}  // namespace

namespace {

using tolvanetest::HubTest;

TEST_F(HubTest, TheHubStartsTheFirstGenerationQuiz) {
    AnswerBook(13);
    Open(13);
    m_hub->StartCatalog(1);
    auto* quiz = dynamic_cast<QuizPage*>(m_hub->GetChild());
    ASSERT_NE(nullptr, quiz);
    EXPECT_FALSE(quiz->IsSecondGeneration());
    EXPECT_EQ(2u, quiz->ReadQuestions().size());
    quiz->Back();
    // Back makes the hub drop its child, so the raw quiz pointer is not used after it.
    EXPECT_EQ(nullptr, m_hub->GetChild()) << "the hub takes the page back";
}

}  // namespace
