/*
 * Plays the three choice boards, one right option, several right options and a grid of cells,
 * through real taps on the shipped layouts. ScriptedFrame supplies the questions and by default
 * calls Next from inside SendAnswer, so one tap can carry a board through answer, next question,
 * completion and disposal. The tests then compare the frame's report lines, in order. Panels slide
 * for about a third of a second and ignore taps meanwhile, so the tests advance the clock before
 * they answer on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BoardTestKit.h"
#include "engine/ui/nodes/Sprite.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/MassSelection.h"
#include "examine/MultiChoices.h"
#include "examine/SingleChoices.h"
#include "vesk/Vesk.h"

using examinetest::BoardTest;
using examinetest::Question;
using Strings = std::vector<std::string>;

namespace {

// Takes a copy and sorts it, because options appear in a shuffled order and tests can compare just
// the set of texts.
Strings Sorted(Strings values) {
    std::sort(values.begin(), values.end());
    return values;
}

// For tests that care about the first answer alone, since "complete" and "end" may follow it. The
// placeholder keeps an empty list from being read.
std::string First(const Strings& reports) { return reports.empty() ? "(none)" : reports.front(); }

engine::ui::Text* TextOf(engine::Node* parent) {
    return parent ? dynamic_cast<engine::ui::Text*>(parent->getChildByName("txt")) : nullptr;
}

class SingleChoicesTest : public BoardTest {};

TEST_F(SingleChoicesTest, ThreeOptionsShowOnFourPlacesAndOneTapIsTaken) {
    frame.type = 2;
    frame.AddGroup({Question(7, "哪个是B？", "B", {"A", "B", "C"}), Question(8, "再选B", "B", {"B", "D"})});
    ASSERT_TRUE(frame.Start(new SingleChoices(&frame), content));
    Settle();
    const Strings shown = ShownOptions(4);
    // Three options take the first three places in shuffled order, and the unused fourth button is
    // hidden.
    EXPECT_EQ(shown[3], "-");
    EXPECT_EQ(Sorted(Strings(shown.begin(), shown.begin() + 3)), (Strings{"A", "B", "C"}));
    EXPECT_EQ(TextOf(engine::testing::findNode("container"))->getString(), "哪个是B？");

    ASSERT_TRUE(TapShowing("B"));
    // The frame has already called Next, yet the old option is still visible and can be hit, so
    // the board itself has to turn the tap away.
    ASSERT_TRUE(TapShowing("B")) << "still on the screen while it slides away";
    EXPECT_EQ(frame.reports, Strings{"answer 7 1 B"}) << "a second tap before the next question is ignored";

    engine::testing::advance(0.7);  // out, and the next question in
    // The buttons are reused: the second question has two options, so just the first two places
    // are read.
    EXPECT_EQ(Sorted(ShownOptions(2)), (Strings{"B", "D"}));
    ASSERT_TRUE(TapShowing("D"));
    engine::testing::advance(0.35);
    EXPECT_EQ(frame.reports, (Strings{"answer 7 1 B", "answer 8 0 D", "complete", "end"}));
    EXPECT_EQ(content->getChildrenCount(), 0u) << "disposed";
    // Lets time run on after disposal, so that an action or timer left over from the board would
    // show itself here.
    engine::testing::advance(0.5);
}

TEST_F(SingleChoicesTest, TapsAreIgnoredWhileThePanelMovesOrAnsweringWaits) {
    frame.type = 2;
    frame.advanceOnAnswer = false;  // the frame holds the board on its question
    frame.AddGroup({Question(1, "一加一", "二", {"一", "二", "三"})});
    ASSERT_TRUE(frame.Start(new SingleChoices(&frame), content));
    // Less than the 0.35 seconds that Settle waits, so the panel is caught on its way in.
    engine::testing::advance(0.1);
    ASSERT_TRUE(TapShowing("二"));
    EXPECT_TRUE(frame.reports.empty()) << "the panel is still sliding in";
    Settle();
    // The first tap counts even though it is wrong, and the right one after it does not replace
    // it.
    ASSERT_TRUE(TapShowing("三"));
    ASSERT_TRUE(TapShowing("二"));
    EXPECT_EQ(frame.reports, Strings{"answer 1 0 三"}) << "one tap per question shown";
}

TEST_F(SingleChoicesTest, TheCutToFourPlacesKeepsTheRightOption) {
    frame.type = 2;
    // The right option comes sixth and would fall off a plain cut to four, so it takes the place
    // of "H".
    frame.AddGroup({Question(3, "选R", "R", {"E", "F", "G", "H", "I", "R"})});
    ASSERT_TRUE(frame.Start(new SingleChoices(&frame), content));
    Settle();
    EXPECT_EQ(Sorted(ShownOptions(4)), (Strings{"E", "F", "G", "R"}));
    ASSERT_TRUE(TapShowing("R"));
    EXPECT_EQ(First(frame.reports), "answer 3 1 R");
}

// Right options claim their places first and the earliest wrong ones fill the rest, all in their
// original order. With four places and R1 and R2 right, two places remain for A and B, which gives
// A, R1, B, R2. If there are more right options than places, the first ones stay.
TEST(ExamineBoardUtilTest, ACutKeepsEveryRightOptionAndTheFirstWrongOnes) {
    struct Case {
        Strings options;
        std::string answer;
        int places;
        Strings cut;
    };
    const Case cases[] = {
        {{"A", "B", "C"}, "B", 4, {"A", "B", "C"}},
        {{"A", "B", "C", "D", "E"}, "B", 4, {"A", "B", "C", "D"}},  // within the cut: unchanged
        {{"A", "B", "C", "D", "R"}, "R", 4, {"A", "B", "C", "R"}},
        {{"A", "R1", "B", "C", "D", "R2"}, "R1|R2", 4, {"A", "R1", "B", "R2"}},
        {{"R1", "R2", "R3", "A"}, "R1|R2|R3", 2, {"R1", "R2"}},
        {{"A", "A", "B", "A"}, "A|A|A", 3, {"A", "A", "A"}},  // repeated right texts count one by one
        {{}, "A", 4, {}},
    };
    for (const Case& c : cases) {
        CUtlVector<std::string> options;
        for (const std::string& o : c.options) {
            options.AddToTail(o);
        }
        // The comparison includes the order: a cut does not shuffle, it just leaves options out.
        EXPECT_EQ(ExamineBoardUtil::CutOptions(options, c.answer, c.places), c.cut) << c.answer;
    }
}

TEST(ExamineBoardUtilTest, ASeededShuffleDrawsEveryIndexOnceAndRepeatsForItsSeed) {
    auto shuffle = [](uint32_t seed) {
        Vesk::SeedRandomEngines(seed);
        std::vector<int> remaining = ExamineBoardUtil::Indices(6);
        std::vector<int> order;
        // Ends because DrawIndex removes the index it returns from the list; that removal is also
        // why no index comes up twice.
        while (!remaining.empty()) {
            order.push_back(ExamineBoardUtil::DrawIndex(remaining));
        }
        return order;
    };
    std::set<std::vector<int>> orders;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        const std::vector<int> order = shuffle(seed);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        // Seeding again with the same number has to repeat the whole order.
        EXPECT_EQ(shuffle(seed), order);
        orders.insert(order);
    }
    // Six indices have 720 orders and two seeds may share one, so the test asks for more than five
    // different orders out of ten and not for ten.
    EXPECT_GT(orders.size(), 5u);
    std::vector<int> none;
    // An empty list has nothing to draw and gives -1, which is not a valid index.
    EXPECT_EQ(ExamineBoardUtil::DrawIndex(none), -1);
}

TEST_F(SingleChoicesTest, PictureOptionsAreJudgedByTheirPathAndTextsStayTexts) {
    frame.type = 0;
    // A path with a space and Chinese characters, kept unescaped in the cache and in the answer.
    const std::string apple = CachedPicture("/pic/苹果 1.png");
    const std::string pear = CachedPicture("/pic/pear.jpg");
    // The third option ends like a picture but is a bare file name without an address, so it has
    // to stay a text.
    frame.AddGroup({Question(4, CachedPicture("/pic/q.png"), apple, {apple, pear, "file.png"}, "哪个是苹果？")});
    ASSERT_TRUE(frame.Start(new SingleChoices(&frame), content));
    Settle();
    engine::Node* container = engine::testing::findNode("container");
    engine::ui::Text* caption = TextOf(container);
    EXPECT_EQ(caption->getString(), "哪个是苹果？");
    EXPECT_EQ(caption->getTextHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(caption->getTextVerticalAlignment(), engine::TextVAlignment::TOP);
    EXPECT_EQ(container->getChildByName("node")->getChildrenCount(), 1u);

    engine::ui::Widget* picture = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* button = engine::testing::find<engine::ui::Widget>("btn" + std::to_string(i));
        engine::ui::Text* label = TextOf(button);
        // The label keeps the option's address even while a picture hides it, which is how the
        // test finds out what a shuffled button holds.
        const bool isPicture = label->getString() != "file.png";
        EXPECT_EQ(label->isVisible(), !isPicture) << label->getString();
        EXPECT_EQ(button->getChildByName("node")->getChildrenCount(), isPicture ? 1u : 0u) << label->getString();
        if (label->getString() == apple) {
            picture = button;
        }
    }
    ASSERT_TRUE(TapNode(picture));
    // This board reports the address as the set wrote it, unlike the grid of cells, which reports
    // the encoded form.
    EXPECT_EQ(First(frame.reports), "answer 4 1 " + apple);
}

TEST_F(SingleChoicesTest, ASoundQuestionPlaysAtOnceAndItsButtonRestartsIt) {
    frame.type = 2;
    frame.advanceOnAnswer = false;
    // Three seconds long, so the sound is still playing when its position is read after one
    // second.
    const std::string sound = CachedSound("/snd/读音.mp3", 3000);
    frame.AddGroup({Question(9, sound, "mā", {"mā", "má"})});
    ASSERT_TRUE(frame.Start(new SingleChoices(&frame), content));
    // Playing sounds are looked up by their path in the cache, not by their URL.
    const std::string local = tsly::FileManager::getInstance()->GetFileLocalPath(sound);
    ASSERT_NE(SoundConfigUtil::GetChannel(local), nullptr) << "started at once";
    engine::Node* container = engine::testing::findNode("container");
    // The question is an address here, so the caption stays empty and the sound button shows in
    // its place.
    EXPECT_EQ(TextOf(container)->getString(), "");
    EXPECT_TRUE(container->getChildByName("sound")->isVisible());

    engine::testing::advance(1.0);
    unsigned int position = 0;
    unsigned int length = 0;
    ASSERT_TRUE(SoundConfigUtil::GetSoundPlayInfo(local, position, length));
    // BoardTest ties the sound clock to the engine clock, so one second advanced is about 1000 ms
    // played; the bound leaves some slack.
    EXPECT_GE(position, 800u);
    ASSERT_TRUE(engine::testing::tap("sound"));
    ASSERT_TRUE(SoundConfigUtil::GetSoundPlayInfo(local, position, length));
    EXPECT_LT(position, 200u) << "restarted";

    frame.board->Dispose();
    EXPECT_EQ(SoundConfigUtil::GetChannel(local), nullptr) << "the end of the board stops its sound";
}

TEST_F(SingleChoicesTest, APassageShowsFirstAndSwitchesWithTheQuestionsByShrinking) {
    frame.type = 4;
    frame.other.AddToTail(std::string(150, 'a'));  // 150 narrow characters
    frame.AddGroup({Question(1, "短文里说了什么？", "河", {"河", "山"})});
    ASSERT_TRUE(frame.Start(new SingleChoices(&frame), content));
    Settle();
    engine::Node* passage = engine::testing::findNode("single_choices_content");
    engine::Node* answers = engine::testing::findNode("single_choices_content_q");
    ASSERT_TRUE(passage && answers);
    EXPECT_TRUE(passage->isVisible());
    EXPECT_FALSE(answers->isVisible());
    // From here on content means the passage's text and not the fixture's node of that name.
    auto* content = engine::testing::find<engine::ui::Text>("txtContent");
    EXPECT_EQ(content->getString(), frame.other[0]);
    // 1000 points hold 71 characters of size 28 a line: 150 of them take 3 lines of 33 points.
    EXPECT_EQ(content->getContentSize(), engine::Size(1000, 99));

    ASSERT_TRUE(engine::testing::tap("btn"));
    // Partway through the shrinking, where the scale must lie between its two ends; the next 0.2
    // seconds bring the total to the 0.35 of a full switch.
    engine::testing::advance(0.15);
    EXPECT_GT(passage->getScale(), 0.1f);
    EXPECT_LT(passage->getScale(), 0.9f);
    engine::testing::advance(0.2);
    EXPECT_EQ(passage->getScale(), 0.0f);
    EXPECT_TRUE(answers->isVisible());
    EXPECT_EQ(answers->getScale(), 1.0f);
    EXPECT_GT(answers->getLocalZOrder(), -1);

    // Goes back to the passage and to the question again, to show that switching uses up nothing
    // and the question can still be answered.
    ASSERT_TRUE(engine::testing::tap("btnView"));
    engine::testing::advance(0.35);
    EXPECT_EQ(answers->getScale(), 0.0f);
    EXPECT_EQ(passage->getScale(), 1.0f);
    ASSERT_TRUE(engine::testing::tap("btn"));
    Settle();
    ASSERT_TRUE(TapShowing("河"));
    EXPECT_EQ(First(frame.reports), "answer 1 1 河");
}

TEST_F(SingleChoicesTest, APassageTooNarrowForItsFontIsOneLineHigh) {
    // The fixture folder is searched first, so its narrow layout wins while other files still come
    // from "res".
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::FixturePath("layouts/examine_narrow"), "res"});
    frame.type = 4;
    frame.other.AddToTail("很长的一段短文，很长的一段短文。");
    frame.AddGroup({Question(1, "问", "答", {"答"})});
    ASSERT_TRUE(frame.Start(new SingleChoices(&frame), content));
    auto* text = engine::testing::find<engine::ui::Text>("txtContent");
    ASSERT_NE(text, nullptr);
    // A line is the font size plus 5 points, as in the 33 points for size 28 above. A field too
    // narrow for one character has no count of characters per line to divide by, so the height is
    // that of one line.
    EXPECT_EQ(text->getContentSize().height, text->getFontSize() + 5);
}

// The single and multiple choice boards report error 1 for a type they do not serve, while the
// grid refuses without a report.
TEST_F(BoardTest, EachBoardRefusesTheTypesItDoesNotServe) {
    struct Case {
        const char* board;
        int type;
        bool built;
        Strings reports;
    };
    const Case cases[] = {
        {"single", 5, false, {"error 1"}}, {"single", 14, false, {"error 1"}}, {"single", 3, true, {}},
        {"multi", 2, false, {"error 1"}},  {"multi", 6, true, {}},             {"mass", 4, false, {}},
        {"mass", 8, true, {}},
    };
    for (const Case& c : cases) {
        // A fresh frame per row, because a frame keeps its board and its reports.
        examinetest::ScriptedFrame f;
        f.type = c.type;
        f.AddGroup({Question(1, "问", "答", {"答"})});
        // The casts give the branches a common type, which the conditional operator needs and
        // three different board pointers do not have.
        ExamineBasic* board = std::string(c.board) == "single" ? static_cast<ExamineBasic*>(new SingleChoices(&f))
                              : std::string(c.board) == "multi" ? static_cast<ExamineBasic*>(new MultiChoices(&f))
                                                                : static_cast<ExamineBasic*>(new MassSelection(&f));
        EXPECT_EQ(f.Start(board, content), c.built) << c.board << " " << c.type;
        EXPECT_EQ(f.reports, c.reports) << c.board << " " << c.type;
        // Start keeps the board even when Init fails, so this also disposes refused boards, and
        // Dispose has to cope with a board that was never fully built.
        if (f.board) {
            f.board->Dispose();
        }
    }
}

class MultiChoicesTest : public BoardTest {
protected:
    // Taps the texts in the given order, confirms, and waits for the old panel to leave and the
    // next to arrive. A failed ASSERT leaves this helper but not the test that called it.
    void Choose(const Strings& texts) {
        for (const std::string& text : texts) {
            ASSERT_TRUE(TapShowing(text)) << text;
        }
        ASSERT_TRUE(engine::testing::tap("btnConfirm"));
        engine::testing::advance(0.7);
    }
};

TEST_F(MultiChoicesTest, AConfirmIsRightWhenNothingIsMissingAndNothingExtra) {
    frame.type = 5;
    frame.AddGroup({});
    for (int id = 1; id <= 4; ++id) {
        // Four questions with the same content, so that the rounds differ just in what is tapped.
        frame.groups[0].AddToTail(Question(id, "选出A和C", "A|C", {"A", "B", "C"}));
    }
    ASSERT_TRUE(frame.Start(new MultiChoices(&frame), content));
    Settle();
    Choose({"C", "A"});
    Choose({"A", "C", "B"});
    // Confirming with nothing chosen is allowed and counts as a wrong, empty answer, hence the
    // trailing space in "answer 3 0 ".
    Choose({});
    Choose({"B", "A", "B", "C"});  // B chosen and then taken back
    // Answers list the options in the order they were tapped, and that order does not affect the
    // verdict: "C|A" is right for "A|C". A second tap takes an option back, so B, A, B, C leaves
    // "A|C".
    EXPECT_EQ(frame.reports,
              (Strings{"answer 1 1 C|A", "answer 2 0 A|C|B", "answer 3 0 ", "answer 4 1 A|C", "complete", "end"}));
}

TEST_F(MultiChoicesTest, ConfirmWaitsForTheNextQuestion) {
    frame.type = 5;
    frame.advanceOnAnswer = false;
    frame.AddGroup({Question(1, "选A", "A", {"A", "B"})});
    ASSERT_TRUE(frame.Start(new MultiChoices(&frame), content));
    Settle();
    ASSERT_TRUE(TapShowing("A"));
    ASSERT_TRUE(engine::testing::tap("btnConfirm"));
    // The frame has not moved on, so the second confirm must not report the same question again.
    ASSERT_TRUE(engine::testing::tap("btnConfirm"));
    EXPECT_EQ(frame.reports, Strings{"answer 1 1 A"});
}

TEST_F(MultiChoicesTest, LettersShowInTheSetsOrderAndSpellTheAnswer) {
    frame.type = 6;
    // Nine letters for eight places: "g" is cut, and c, a and t are already among the first eight.
    frame.AddGroup({Question(6, "cat", "c|a|t", {"t", "c", "x", "a", "b", "d", "e", "f", "g"})});
    ASSERT_TRUE(frame.Start(new MultiChoices(&frame), content));
    Settle();
    // Not sorted first, because for this type the places follow the set's order and are not
    // shuffled.
    EXPECT_EQ(ShownOptions(8), (Strings{"t", "c", "x", "a", "b", "d", "e", "f"}));
    EXPECT_EQ(TextOf(engine::testing::findNode("container"))->getString(),
              "根据给出的字母，找出相连字母组成的最长的单词。");
    Choose({"c", "a", "t"});
    // Letters are reported joined into a word, without the "|" that separates whole options in
    // type 5.
    EXPECT_EQ(First(frame.reports), "answer 6 1 cat");
}

class MassSelectionTest : public BoardTest {};

TEST_F(MassSelectionTest, PictureCellsAreNamedEncodedAndMatchTheRawAnswer) {
    frame.type = 7;
    const std::string a = CachedPicture("/pic/小 猫.png");
    const std::string b = CachedPicture("/pic/dog.png");
    const std::string c = CachedPicture("/pic/鸟.jpg");
    // The options of all questions in the group share one grid, so a question can be answered with
    // the cell of another.
    frame.AddGroup({Question(1, "猫", a, {a}), Question(2, "狗", b, {b}), Question(3, "鸟", c, {c})});
    ASSERT_TRUE(frame.Start(new MassSelection(&frame), content));
    engine::Node* root = frame.board->GetRootNode();
    Strings names;
    for (int tag = 1; tag <= 10; ++tag) {
        engine::Node* cell = root->getChildByTag(tag);
        // Cells are tagged from 1 and filled from the start, so three questions leave the later
        // ones hidden.
        EXPECT_EQ(cell->isVisible(), tag <= 3) << tag;
        if (tag <= 3) {
            names.push_back(cell->getName());
            EXPECT_FALSE(TextOf(cell)->isVisible());
            EXPECT_EQ(TextOf(cell)->getString(), cell->getName());
            EXPECT_EQ(cell->getChildByName("node")->getChildrenCount(), 1u);
        }
    }
    const std::string encodedA = Vesk::UrlEncode(a);
    EXPECT_NE(encodedA, a);
    // Encoding must be stable, so that a name that is already encoded still matches when it goes
    // through the encoder again.
    EXPECT_EQ(Vesk::UrlEncode(encodedA), encodedA) << "a second encoding changes nothing";
    // Sorted on both sides, because the test does not rely on which picture lands in which cell.
    EXPECT_EQ(Sorted(names), Sorted({encodedA, Vesk::UrlEncode(b), Vesk::UrlEncode(c)}));

    engine::Node* cellA = root->getChildByName(encodedA);
    engine::Node* cellB = root->getChildByName(Vesk::UrlEncode(b));
    ASSERT_TRUE(cellA && cellB);
    // The first question asks for the other picture, so this tap is wrong and the cell stays. The
    // frame then moves on to the second question, and the same cell is right.
    ASSERT_TRUE(TapNode(cellB));
    ASSERT_TRUE(TapNode(cellB));
    EXPECT_EQ(frame.reports, (Strings{"answer 1 0 " + Vesk::UrlEncode(b), "answer 2 1 " + Vesk::UrlEncode(b)}));
    EXPECT_FALSE(cellB->isVisible()) << "a right cell leaves the grid";
    EXPECT_TRUE(cellA->isVisible());
}

TEST_F(MassSelectionTest, AGroupLargerThanTheGridAsksOnlyTheQuestionsWithACell) {
    frame.type = 8;
    frame.AddGroup({});
    // Two questions more than the grid has cells, so questions 13 and 14 must not be asked:
    // nothing on the screen could answer them.
    for (int id = 1; id <= 14; ++id) {
        const std::string word = "字" + std::to_string(id);
        frame.groups[0].AddToTail(Question(id, "找" + word, word, {word}));
    }
    ASSERT_TRUE(frame.Start(new MassSelection(&frame), content));
    for (int id = 1; id <= 12; ++id) {
        const std::string word = "字" + std::to_string(id);
        // The caption is read straight after the previous tap, without advancing the clock,
        // because this board changes questions in place.
        EXPECT_EQ(TextOf(engine::testing::findNode("container"))->getString(), "找" + word);
        ASSERT_TRUE(TapShowing(word)) << word;
    }
    // Twelve answers, then "complete" and "end"; that this equals the number of questions in the
    // group is a coincidence.
    ASSERT_EQ(frame.reports.size(), 14u);
    EXPECT_EQ(frame.reports[11], "answer 12 1 字12");
    EXPECT_EQ(frame.reports[12], "complete");
    EXPECT_EQ(frame.reports[13], "end");
}

TEST_F(MassSelectionTest, ACellTakesOneTapPerQuestionAndTheNextGroupRefillsTheGrid) {
    frame.type = 8;
    frame.advanceOnAnswer = false;
    frame.AddGroup({Question(1, "找天", "天", {"天"}), Question(2, "找地", "地", {"地"})});
    frame.AddGroup({Question(3, "找人", "人", {"人"})});
    ASSERT_TRUE(frame.Start(new MassSelection(&frame), content));
    ASSERT_TRUE(TapShowing("地"));
    // The right cell for question 1, but the wrong tap before it has already used up the question.
    ASSERT_TRUE(TapShowing("天"));
    EXPECT_EQ(frame.reports, Strings{"answer 1 0 地"}) << "locked until the next question";
    frame.board->Next();
    ASSERT_TRUE(TapShowing("地"));
    // There is no third question in the group, so Next reports completion, and the frame answers
    // by calling NextGroup within the same call. No "end" follows, as a second group was waiting.
    frame.board->Next();
    EXPECT_EQ(frame.reports, (Strings{"answer 1 0 地", "answer 2 1 地", "complete"}));
    // This cell was still in the grid when the group ended, so its absence shows that the refill
    // replaces leftovers as well.
    EXPECT_EQ(Showing("天"), nullptr);
    EXPECT_NE(Showing("人"), nullptr);
    EXPECT_EQ(TextOf(engine::testing::findNode("container"))->getString(), "找人");
}

}  // namespace
