/*
 * Checks the panel shown after a round, the rule that marks an answer, and the review that lists a
 * round's answers. The result panel pulls score, time and result from its delegate and sends its
 * button taps back to it, so one recorder plays both parts. The review gets its records directly
 * and marks its rows as the answer rule would; selecting a row fills the two panels for the given
 * and the right answer. Panels are added to the content node of the shared board fixture, and
 * animations move only when a test advances the time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestKit.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/AnswerMark.h"
#include "examine/ErrorNoteBook.h"
#include "examine/ResultUI.h"
#include "vesk/Vesk.h"

using examinetest::Question;
using Strings = std::vector<std::string>;

namespace {

// Feeds the panel through the three getters, so the values must be set before the panel is
// created, and notes the button taps in order.
struct ResultRecorder : ResultUI::IDelegate {
    int GetScore() override { return score; }
    int GetTime() override { return time; }
    int GetResult() override { return result; }
    void SendViewWrong() override { calls.push_back("review"); }
    void SendAgain() override { calls.push_back("again"); }
    void SendBack() override { calls.push_back("back"); }
    int score = 0;
    int time = 0;
    int result = 0;
    Strings calls;
};

class ResultPanelTest : public examinetest::BoardTest {};

TEST_F(ResultPanelTest, TheArtAndTheSoundFollowResultAndScore) {
    struct Case {
        int result;
        int score;
        const char* shown;  // the one of fail, efforts, success that is visible
        const char* sound;
    };
    // The result decides first: 0 shows fail even with 100 points. With result 1 only a full 100
    // gives success, so 99 falls to efforts just as 85 does.
    const Case cases[] = {
        {1, 100, "success", "sound/quiz_success.mp3"},
        {1, 85, "efforts", "sound/question_result_success.mp3"},
        {1, 99, "efforts", "sound/question_result_success.mp3"},
        {0, 100, "fail", "sound/quiz_fail.mp3"},
        {0, 20, "fail", "sound/quiz_fail.mp3"},
    };
    for (const Case& c : cases) {
        content->removeAllChildren();
        // Made anew for each case, so it holds only the one sound that this panel plays.
        engine::testing::SoundRecorder sounds;
        ResultRecorder recorder;
        recorder.result = c.result;
        recorder.score = c.score;
        recorder.time = 37;
        ResultUI* panel = ResultUI::CreateUI(&recorder);
        ASSERT_NE(panel, nullptr);
        content->addChild(panel);
        for (const char* art : {"fail", "efforts", "success"}) {
            EXPECT_EQ(engine::testing::findNode(art)->isVisible(), std::string(art) == c.shown)
                << art << " for " << c.result << "/" << c.score;
        }
        EXPECT_EQ(sounds.records(), Strings{testsupport::SourcePath(std::string("res/") + c.sound)});
        EXPECT_EQ(engine::testing::find<engine::ui::Text>("txtScore")->getString(), std::to_string(c.score));
        EXPECT_EQ(engine::testing::find<engine::ui::Text>("txtTime")->getString(), "37秒");
        // The panel reports to a recorder that lives only for this turn of the loop, so it has to
        // leave the scene before the turn ends.
        content->removeAllChildren();
        engine::testing::runPasses(1);
    }
}

TEST_F(ResultPanelTest, FullMarksFireThreeLoopingFireworksAndThePanelPopsIn) {
    ResultRecorder recorder;
    recorder.result = 1;
    recorder.score = 100;
    ResultUI* panel = ResultUI::CreateUI(&recorder);
    content->addChild(panel);
    engine::Node* root = engine::testing::findNode("fankui");
    // The panel starts at scale 0 and has grown to full size 0.6 later.
    EXPECT_EQ(root->getScale(), 0.0f);
    engine::testing::advance(0.6);
    EXPECT_EQ(root->getScale(), 1.0f);
    for (const char* name : {"FileNode_3", "FileNode_3_0", "FileNode_3_0_0"}) {
        engine::Node* holder = engine::testing::findNode(name);
        ASSERT_EQ(holder->getChildrenCount(), 1u) << name;
        engine::Node* firework = holder->getChildren()[0];
        // The running action is the firework's animation. Finding it here and again 3.0 later
        // tells a loop from an animation that plays once.
        EXPECT_EQ(firework->getNumberOfRunningActions(), 1u) << name;
    }
    engine::testing::advance(3.0);  // still playing: it loops
    EXPECT_EQ(engine::testing::findNode("FileNode_3")->getChildren()[0]->getNumberOfRunningActions(), 1u);
}

TEST_F(ResultPanelTest, TheButtonsGoToTheSessionAndTheReviewStopsTheSoundsFirst) {
    ResultRecorder recorder;
    recorder.result = 1;
    recorder.score = 60;
    content->addChild(ResultUI::CreateUI(&recorder));
    // Lets the panel finish growing from scale 0 before its buttons are tapped.
    engine::testing::advance(0.6);
    const std::string effect = "sound/question_result_success.mp3";
    // Proves that the sound is still playing, without which the check after the tap would say
    // nothing.
    ASSERT_NE(SoundConfigUtil::GetChannel(effect), nullptr);
    ASSERT_TRUE(engine::testing::tap("btnWrong"));
    EXPECT_EQ(SoundConfigUtil::GetChannel(effect), nullptr);
    // The recorder only notes the taps and closes nothing, so the same panel can take all three
    // buttons one after another.
    ASSERT_TRUE(engine::testing::tap("btnAgain"));
    ASSERT_TRUE(engine::testing::tap("btnBack"));
    EXPECT_EQ(recorder.calls, (Strings{"review", "again", "back"}));
}

// Answers are split at the bar and compared as parts in any order. The count must match too, and a
// repeated part cannot stand for another: A|A has two parts like A|B but is wrong. Two empty
// answers are equal. A space and its %20 form count as the same text.
TEST(AnswerMarkTest, AGivenAnswerIsRightOnlyWhenItHoldsTheSameParts) {
    struct Case {
        const char* given;
        const char* answer;
        bool right;
    };
    const Case cases[] = {
        {"A|B", "A|B", true},   {"B|A", "A|B", true},     {"A|C", "A|B", false}, {"A", "A|B", false},
        {"A|B", "A|B|C", false},  // two of three placed
        {"A|B|C", "A|B", false},  {"A|A", "A|B", false},  {"cat", "cat", true},  {"", "", true},
        {"", "A", false},         {"小 猫.png", "小%20猫.png", true},  // compared encoded
    };
    for (const Case& c : cases) {
        EXPECT_EQ(examine::IsAnswerRight(c.given, c.answer), c.right) << c.given << " / " << c.answer;
    }
}

// Records as the frame builds them: question, right answer, and the given answer as the one option.
NiPointer<ExamineModel> Record(int id, const std::string& question, const std::string& answer,
                               const std::string& given) {
    return Question(id, question, answer, {given});
}

class ErrorNoteBookTest : public examinetest::BoardTest {
protected:
    // Starts from an empty list on each call and returns the review already placed in the scene.
    ErrorNoteBook* Open(std::initializer_list<NiPointer<ExamineModel>> list) {
        records.RemoveAll();
        for (const NiPointer<ExamineModel>& r : list) {
            records.AddToTail(r);
        }
        ErrorNoteBook* book = ErrorNoteBook::creatUI(records);
        EXPECT_NE(book, nullptr);
        content->addChild(book);
        return book;
    }
    // Rows carry their index as tag, so row 0 is the first record; the button inside a row has one
    // tag common to the rows.
    static engine::Node* Row(ErrorNoteBook* book, int i) { return book->GetScrollView()->getChildByTag(i); }
    static engine::Node* RowButton(ErrorNoteBook* book, int i) {
        return Row(book, i)->getChildByTag(ErrorNoteBook::kRowButtonTag);
    }
    static engine::Node* Panel(int tag) {
        return engine::testing::findNode("CuoTiben")->getChildByTag(tag);
    }
    // Gives a marker text for an empty panel or one whose first child is not a text, such as a
    // picture, so a comparison fails with a readable message.
    static std::string PanelText(int tag) {
        engine::Node* panel = Panel(tag);
        auto* text = panel->getChildrenCount() ? dynamic_cast<engine::ui::Text*>(panel->getChildren()[0]) : nullptr;
        return text ? text->getString() : "(no text)";
    }

    CUtlVector<NiPointer<ExamineModel>> records;
};

TEST_F(ErrorNoteBookTest, RowsStackFromTheTopAndTheListIsTallEnough) {
    struct Case {
        int count;
        std::vector<float> ys;
        float innerHeight;
    };
    // Rows stand 195 apart, so five of them go from 882.5 through 687.5 down to 102.5. Two rows
    // need only 395, less than the view's own 585, which therefore stays; five need 995 and the
    // list grows to that.
    const Case cases[] = {
        {2, {477.5f, 282.5f}, 585},  // the view's own height is more than 395
        {5, {882.5f, 687.5f, 492.5f, 297.5f, 102.5f}, 995},
    };
    for (const Case& c : cases) {
        content->removeAllChildren();
        records.RemoveAll();
        for (int i = 0; i < c.count; ++i) {
            records.AddToTail(Record(i + 1, "题" + std::to_string(i + 1), "对", i % 2 ? "错" : "对"));
        }
        ErrorNoteBook* book = ErrorNoteBook::creatUI(records);
        content->addChild(book);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(Row(book, i)->getPositionY(), c.ys[i]) << c.count << " #" << i;
            // The loop above makes even rows right and odd rows wrong: Image_1 marks a right row
            // and Image_2 a wrong one.
            EXPECT_EQ(Row(book, i)->getChildByName("Image_1")->isVisible(), i % 2 == 0);
            EXPECT_EQ(Row(book, i)->getChildByName("Image_2")->isVisible(), i % 2 == 1);
        }
        EXPECT_EQ(book->GetScrollView()->getInnerContainerSize().height, c.innerHeight) << c.count;
        EXPECT_EQ(book->GetSelectedRow(), 0);
    }
}

// Only the first row has the full set of parts. The others have one part exchanged, one left out,
// and two of three given, and none of these counts as partly right.
TEST_F(ErrorNoteBookTest, MultiPartAnswersAreMarkedAsTheirParts) {
    ErrorNoteBook* book = Open({Record(1, "选A和B", "A|B", "A|B"), Record(2, "选A和B", "A|B", "A|C"),
                                Record(3, "选A和B", "A|B", "A"), Record(4, "三样", "A|B|C", "A|B")});
    const std::vector<bool> right = {true, false, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Row(book, i)->getChildByName("Image_1")->isVisible(), right[i]) << i;
    }
}

TEST_F(ErrorNoteBookTest, ATapSelectsARowAndADragOfMoreThanTenPointsDoesNot) {
    ErrorNoteBook* book = Open({Record(1, "一", "甲", "甲"), Record(2, "二", "乙", "丙"), Record(3, "三", "丁", "丁")});
    EXPECT_EQ(PanelText(ErrorNoteBook::kGivenPanelTag), "甲");
    const engine::Vec2 second = engine::testing::worldCenter(RowButton(book, 1));
    // Distance is measured from where the finger went down, not from move to move: 6 and then 11
    // is a last step of only 5, yet it counts as a drag. This one comes first, while row 0 is
    // still selected, so a wrong selection would show.
    engine::testing::drag(second, {second + engine::Vec2(0, 6), second + engine::Vec2(0, 11)});
    EXPECT_EQ(book->GetSelectedRow(), 0) << "11 points is a drag";
    engine::testing::drag(second, {second + engine::Vec2(0, 5), second + engine::Vec2(0, 10)});
    EXPECT_EQ(book->GetSelectedRow(), 1) << "10 points is still a tap";
    // Selecting the row must also refill both panels, here with the wrong 丙 and the right 乙.
    EXPECT_EQ(PanelText(ErrorNoteBook::kGivenPanelTag), "丙");
    EXPECT_EQ(PanelText(ErrorNoteBook::kRightPanelTag), "乙");
}

TEST_F(ErrorNoteBookTest, TheSelectedRowTappedAgainReplaysItsSoundAndKeepsItsPanels) {
    const std::string sound = CachedSound("/snd/ma1.mp3", 2000);
    ErrorNoteBook* book = Open({Record(1, sound, "妈", "马"), Record(2, "二", "乙", "乙")});
    EXPECT_TRUE(Row(book, 0)->getChildByName("laba_1")->isVisible());
    engine::Node* shown = Panel(ErrorNoteBook::kGivenPanelTag)->getChildren()[0];
    // Created after the review has opened, so a sound played on opening is not counted and the two
    // records belong to the two taps.
    engine::testing::SoundRecorder sounds;
    engine::testing::tapAt(engine::testing::worldCenter(RowButton(book, 0)));
    engine::testing::tapAt(engine::testing::worldCenter(RowButton(book, 0)));
    EXPECT_EQ(sounds.records().size(), 2u);
    // The same child pointer as before the taps means that the panel's content was kept.
    EXPECT_EQ(Panel(ErrorNoteBook::kGivenPanelTag)->getChildren()[0], shown) << "not rebuilt";
    // Channels are looked up by the path of the cached file, not by the URL in the record.
    const std::string local = tsly::FileManager::getInstance()->GetFileLocalPath(sound);
    EXPECT_NE(SoundConfigUtil::GetChannel(local), nullptr);
    content->removeAllChildren();
    engine::testing::runPasses(1);
    EXPECT_EQ(SoundConfigUtil::GetChannel(local), nullptr) << "closing the review stops its sound";
}

// The given answer arrives URL-encoded and the right one plain. The panel keeps the encoded text
// as its name, but the picture is cached under the plain URL, so a child in the panel proves that
// the text was decoded before the lookup.
TEST_F(ErrorNoteBookTest, PictureAnswersShowTheirCachedFilesAndAGivenOneIsDecodedFirst) {
    const std::string cat = CachedPicture("/pic/小 猫.png");
    const std::string dog = CachedPicture("/pic/dog.png");
    ErrorNoteBook* book = Open({Record(1, CachedPicture("/pic/q.png"), cat, Vesk::UrlEncode(dog))});
    EXPECT_EQ(RowButton(book, 0)->getChildrenCount(), 1u) << "the question's picture on its row";
    engine::Node* given = Panel(ErrorNoteBook::kGivenPanelTag);
    engine::Node* right = Panel(ErrorNoteBook::kRightPanelTag);
    EXPECT_EQ(given->getName(), Vesk::UrlEncode(dog));
    EXPECT_EQ(given->getChildrenCount(), 1u) << "found under its plain URL";
    EXPECT_EQ(right->getName(), cat);
    EXPECT_EQ(right->getChildrenCount(), 1u);
    // The dog was given where the cat is right, so the row must not carry the mark for a right
    // answer.
    EXPECT_FALSE(Row(book, 0)->getChildByName("Image_1")->isVisible());
}

TEST_F(ErrorNoteBookTest, CloseTakesThePanelAway) {
    Open({Record(1, "一", "甲", "甲")});
    ASSERT_TRUE(engine::testing::tap("Button_Close"));
    EXPECT_EQ(engine::testing::findNode("CuoTiben"), nullptr);
}

}  // namespace
