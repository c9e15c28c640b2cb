/*
 * Plays the two linking boards through a scripted frame and compares what they show and report. A
 * test sets frame.type, adds groups of questions, starts a board, finds its items by tag, text or
 * hidden title, taps them, and reads frame.reports as the board's ordered log. On the line board a
 * right link is reported once its line has grown, so those tests advance the clock by 0.35; the
 * pairs board reports within the tap. PairsBoardTest builds on LineBoardTest and adds its own way
 * to find items.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardTestKit.h"
#include "engine/ui/nodes/DrawNode.h"
#include "engine/ui/widgets/Button.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/LinkTwoInAll.h"
#include "examine/LinkWithSingleLine.h"
#include "vesk/Vesk.h"

using examinetest::BoardTest;
using examinetest::Question;
using Strings = std::vector<std::string>;

namespace {

std::string Text(engine::Node* item) {
    auto* text = item ? dynamic_cast<engine::ui::Text*>(item->getChildByName("txt")) : nullptr;
    return text ? text->getString() : "";
}

class LineBoardTest : public BoardTest {
protected:
    // Null when no child has the tag or that child is not a widget; Shown then writes "-", the
    // same as for a hidden item.
    engine::ui::Widget* Item(int tag) {
        return dynamic_cast<engine::ui::Widget*>(frame.board->GetRootNode()->getChildByTag(tag));
    }
    // The visible items of tags from..to, their texts ("-" for a hidden one).
    Strings Shown(int from, int to) {
        Strings out;
        for (int tag = from; tag <= to; ++tag) {
            engine::ui::Widget* item = Item(tag);
            out.push_back(item && item->isVisible() ? Text(item) : "-");
        }
        return out;
    }
    // The answer-side item showing text.
    engine::ui::Widget* Showing(const std::string& text) { return BoardTest::Showing(text, frame.board->GetRootNode()); }
    // ASSERT_TRUE returns from this helper alone, so after a failed tap the calling test still
    // runs its next lines. Either side may be tapped first.
    void Link(const std::string& a, const std::string& b) {
        ASSERT_TRUE(TapShowing(a)) << a;
        ASSERT_TRUE(TapShowing(b)) << b;
    }
};

TEST_F(LineBoardTest, ThreeWordPairsShowOnTheirSidesAndThreeLinesCompleteTheGroup) {
    frame.type = 10;
    frame.AddGroup({Question(1, "apple", "苹果", {"苹果", "梨"}), Question(2, "pear", "梨", {"梨"}),
                    Question(3, "cat", "猫", {"猫"})});
    ASSERT_TRUE(frame.Start(new LinkWithSingleLine(&frame), content));
    // Questions sit on tags 1 to 6 and answers on 7 to 12, so three questions leave 4 to 6 and 10
    // to 12 hidden. The extra option 梨 of question 1 adds no item of its own.
    EXPECT_EQ(Shown(1, 6), (Strings{"apple", "pear", "cat", "-", "-", "-"}));
    Strings answers = Shown(7, 9);
    // Sorting makes the check independent of where the answers were placed; the expected list is
    // in UTF-8 byte order: 梨 (E6), 猫 (E7), 苹果 (E8).
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (Strings{"梨", "猫", "苹果"}));
    EXPECT_EQ(Shown(10, 12), (Strings{"-", "-", "-"}));

    // The second pair is tapped from the answer side. Its line must still run from question to
    // answer, which is why q and a below swap the entries when n is 2.
    const char* pairs[][2] = {{"apple", "苹果"}, {"梨", "pear"}, {"cat", "猫"}};
    for (int n = 1; n <= 3; ++n) {
        engine::ui::Widget* q = Showing(n == 2 ? "pear" : pairs[n - 1][0]);
        engine::ui::Widget* a = Showing(n == 2 ? "梨" : pairs[n - 1][1]);
        Link(pairs[n - 1][0], pairs[n - 1][1]);
        auto* line = dynamic_cast<engine::DrawNode*>(frame.board->GetRootNode()->getChildByName("Line_" + std::to_string(n)));
        ASSERT_NE(line, nullptr) << n;
        EXPECT_EQ(frame.reports.size(), static_cast<size_t>(n - 1)) << "reported once the line has grown";
        EXPECT_EQ(line->getScale(), 0.0f);
        // From the right edge of the question to the left edge of the answer (columns of 220-point items).
        const engine::Vec2 start(q->getPositionX() + 110, q->getPositionY());
        const engine::Vec2 end(a->getPositionX() - 110, a->getPositionY());
        EXPECT_EQ(line->getPosition(), start);
        ASSERT_EQ(line->getShapes().size(), 1u);
        const engine::DrawNode::Shape& segment = line->getShapes()[0];
        EXPECT_EQ(segment.kind, engine::DrawNode::Shape::Kind::SEGMENT);
        // Points are relative to the node's position, which is the start point, so the first is
        // the origin and the second the offset to the answer's edge.
        EXPECT_EQ(segment.points, (std::vector<engine::Vec2>{engine::Vec2(0, 0), end - start}));
        EXPECT_EQ(segment.radius, 2.0f);
        EXPECT_EQ(segment.color, engine::Color4F(1, 0, 0, 1));
        EXPECT_FALSE(q->isTouchEnabled() || a->isTouchEnabled()) << "a linked pair no longer reacts";
        // The third round must not read the line after the clock moves, since the board goes with
        // its last group.
        if (n < 3) {
            // cat belongs to the third pair and is still unlinked in rounds 1 and 2, so if it
            // stays dark the cause is blocked input and not a finished pair.
            engine::ui::Widget* next = Showing("cat");
            ASSERT_TRUE(TapNode(next));
            engine::testing::advance(0.35);
            EXPECT_FALSE(next->isHighlighted()) << "no input while the line grows";
            EXPECT_EQ(line->getScale(), 1.0f);
        } else {
            engine::testing::advance(0.35);  // the last line: the group completes and the board goes
        }
    }
    // An answer report holds the question id, 1 for right or 0 for wrong, and the text of the
    // answer side. Pair 2 was tapped answer first and still reads "answer 2 1 梨".
    EXPECT_EQ(frame.reports, (Strings{"answer 1 1 苹果", "answer 2 1 梨", "answer 3 1 猫", "complete", "end"}));
}

TEST_F(LineBoardTest, TheSelectionMovesOnOneSideAndStaysOnASecondTap) {
    frame.type = 10;
    frame.AddGroup({Question(1, "apple", "苹果", {"苹果"}), Question(2, "pear", "梨", {"梨"})});
    ASSERT_TRUE(frame.Start(new LinkWithSingleLine(&frame), content));
    ASSERT_TRUE(TapShowing("apple"));
    ASSERT_TRUE(TapShowing("pear"));
    EXPECT_FALSE(Showing("apple")->isHighlighted());
    EXPECT_TRUE(Showing("pear")->isHighlighted());
    ASSERT_TRUE(TapShowing("pear"));
    EXPECT_TRUE(Showing("pear")->isHighlighted());
    EXPECT_TRUE(frame.reports.empty());
    // The second tap on pear left it selected, so this tap pairs with question 2 and not with
    // question 1. A wrong pair is reported at once, with no line to wait for.
    ASSERT_TRUE(TapShowing("苹果"));
    EXPECT_EQ(frame.reports, Strings{"answer 2 0 苹果"}) << "one on each side make a pair";
    // The wrong pair cleared both selections, so this tap selects 苹果 afresh and the next one moves
    // the selection to 梨 on the same side. Neither adds a report.
    ASSERT_TRUE(TapShowing("苹果"));
    ASSERT_TRUE(TapShowing("梨"));
    EXPECT_FALSE(Showing("苹果")->isHighlighted());
    EXPECT_TRUE(Showing("梨")->isHighlighted());
    ASSERT_TRUE(TapShowing("pear"));
    engine::testing::advance(0.35);
    EXPECT_EQ(frame.reports, (Strings{"answer 2 0 苹果", "answer 2 1 梨"}));
}

TEST_F(LineBoardTest, PicturesAreNamedByTheirEncodedPathAndLinkedFromTheRowBelow) {
    frame.type = 9;
    const std::string apple = CachedPicture("/pic/苹果 1.png");
    frame.AddGroup({Question(5, apple, "苹果", {"苹果"}), Question(6, CachedPicture("/pic/梨.png"), "梨", {"梨"})});
    ASSERT_TRUE(frame.Start(new LinkWithSingleLine(&frame), content));
    engine::ui::Widget* q = Item(1);
    EXPECT_EQ(q->getName(), Vesk::UrlEncode(apple));
    EXPECT_EQ(q->getChildByName("node")->getChildrenCount(), 1u);
    EXPECT_EQ(Text(q), "");
    EXPECT_EQ(Shown(3, 5), (Strings{"-", "-", "-"}));
    engine::ui::Widget* a = Showing("苹果");
    ASSERT_TRUE(TapNode(a));
    ASSERT_TRUE(TapNode(q));
    engine::testing::advance(0.35);
    EXPECT_EQ(frame.reports, Strings{"answer 5 1 苹果"});
    // Rows of 160-point items: from the bottom edge of the question to the top edge of the answer.
    auto* line = dynamic_cast<engine::DrawNode*>(frame.board->GetRootNode()->getChildByName("Line_1"));
    ASSERT_NE(line, nullptr);
    // Half of 160 is 80. The y axis points up, so the question's lower edge is at y - 80 and the
    // answer's upper edge at y + 80. The answer was tapped first, yet the line starts at the
    // question.
    EXPECT_EQ(line->getPosition(), engine::Vec2(q->getPositionX(), q->getPositionY() - 80));
    EXPECT_EQ(line->getShapes()[0].points[1], engine::Vec2(a->getPositionX(), a->getPositionY() + 80) - line->getPosition());
}

TEST_F(LineBoardTest, AGroupLargerThanTheRowsAsksItsFirstFiveAndCompletesWithThem) {
    frame.type = 9;
    ExamineGroup group;
    for (int id = 1; id <= 6; ++id) {
        group.AddToTail(Question(id, "q" + std::to_string(id), "a" + std::to_string(id), {"a" + std::to_string(id)}));
    }
    frame.groups.AddToTail(std::move(group));
    ASSERT_TRUE(frame.Start(new LinkWithSingleLine(&frame), content));
    EXPECT_EQ(Shown(1, 5), (Strings{"q1", "q2", "q3", "q4", "q5"}));
    EXPECT_EQ(Showing("a6"), nullptr);
    for (int id = 1; id <= 5; ++id) {
        Link("q" + std::to_string(id), "a" + std::to_string(id));
        engine::testing::advance(0.35);
    }
    // Five answers, "complete" and "end" make 7, which puts "complete" at index 5.
    ASSERT_EQ(frame.reports.size(), 7u);
    EXPECT_EQ(frame.reports[5], "complete");
}

// The pairs board, read through its buttons' hidden titles and the labels beside them.
class PairsBoardTest : public LineBoardTest {
protected:
    // Hidden buttons are skipped, so a key whose pair has left gives null. A test that needs such
    // a button later must keep the pointer from before the pairing.
    engine::ui::Button* Key(const std::string& key) {
        for (engine::Node* child : frame.board->GetRootNode()->getChildren()) {
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            if (button && button->isVisible() && button->getTitleText() == key) {
                return button;
            }
        }
        return nullptr;
    }
    // The label is a sibling of the button under the root, tied to it by name. Hiding the button
    // does not hide the label, so the board has to handle both.
    engine::Node* LabelOf(engine::Node* button) {
        return frame.board->GetRootNode()->getChildByName("Text_" + button->getName());
    }
    void Pair(const std::string& a, const std::string& b) {
        ASSERT_TRUE(TapNode(Key(a))) << a;
        ASSERT_TRUE(TapNode(Key(b))) << b;
    }
    static NiPointer<ExamineModel> Opposite(int id) {
        return Question(id, "q" + std::to_string(id), "a" + std::to_string(id), {"a" + std::to_string(id)});
    }
};

TEST_F(PairsBoardTest, QuestionsCarryRaisedTagsHiddenKeysAndLabelsAndARightPairLeaves) {
    frame.type = 11;
    frame.AddGroup({Question(1, "大", "小", {"小"}), Question(2, "多", "少", {"少"})});
    ASSERT_TRUE(frame.Start(new LinkTwoInAll(&frame), content));
    engine::ui::Button* big = Key("大");
    engine::ui::Button* small = Key("小");
    ASSERT_TRUE(big && small);
    // The board adds 100 to the tag of a button that gets a question. Two questions and two
    // answers take buttons 1 to 4, so an answer's tag stays at 4 or less.
    EXPECT_GT(big->getTag(), 100);
    EXPECT_LE(small->getTag(), 4) << "the four keys sit on the buttons 1 to 4";
    EXPECT_EQ(big->getTitleFontSize(), 0.0f);
    auto* label = dynamic_cast<engine::ui::Text*>(LabelOf(big));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "大");
    EXPECT_EQ(label->getPosition(), big->getPosition());
    EXPECT_EQ(label->getFontSize(), 24.0f);

    Pair("小", "大");  // the answer first
    EXPECT_EQ(frame.reports, Strings{"answer 1 1 小"});
    for (engine::Node* gone : {static_cast<engine::Node*>(big), static_cast<engine::Node*>(small), LabelOf(big),
                               LabelOf(small)}) {
        EXPECT_FALSE(gone->isVisible()) << gone->getName();
    }
}

TEST_F(PairsBoardTest, AGroupOfThirteenShowsTwelvePairsAndCompletesWithThem) {
    frame.type = 11;
    frame.AddGroup({Opposite(1), Opposite(2), Opposite(3), Opposite(4), Opposite(5), Opposite(6), Opposite(7),
                    Opposite(8), Opposite(9), Opposite(10), Opposite(11), Opposite(12), Opposite(13)});
    ASSERT_TRUE(frame.Start(new LinkTwoInAll(&frame), content));
    EXPECT_EQ(Key("q13"), nullptr);
    for (int id = 1; id <= 12; ++id) {
        Pair("q" + std::to_string(id), "a" + std::to_string(id));
    }
    ASSERT_EQ(frame.reports.size(), 14u);
    EXPECT_EQ(frame.reports[11], "answer 12 1 a12");
    EXPECT_EQ(frame.reports[12], "complete");
}

TEST_F(PairsBoardTest, ASecondGroupFindsAllItsButtonsAgain) {
    frame.type = 11;
    frame.AddGroup({Opposite(1), Opposite(2)});
    frame.AddGroup({Opposite(11), Opposite(12), Opposite(13), Opposite(14), Opposite(15), Opposite(16),
                    Opposite(17), Opposite(18), Opposite(19), Opposite(20), Opposite(21), Opposite(22)});
    ASSERT_TRUE(frame.Start(new LinkTwoInAll(&frame), content));
    Pair("q1", "a1");
    Pair("a2", "q2");
    ASSERT_EQ(frame.reports, (Strings{"answer 1 1 a1", "answer 2 1 a2", "complete"}));
    // The second group needs all 24 buttons, for twelve questions and twelve answers. Those used
    // by the first group must be visible again and without their raised tags.
    std::vector<int> questionTags;
    for (int id = 11; id <= 22; ++id) {
        ASSERT_NE(Key("q" + std::to_string(id)), nullptr) << id;
        ASSERT_NE(Key("a" + std::to_string(id)), nullptr) << id;
        questionTags.push_back(Key("q" + std::to_string(id))->getTag() - 100);
    }
    // Taking off 100 once must give 1 to 24. A tag raised twice would show up here: button 3 would
    // go to 203 and leave 103.
    for (int tag : questionTags) {
        EXPECT_TRUE(tag >= 1 && tag <= 24) << "every button is back on its own tag";
    }
    Pair("q11", "a11");
    EXPECT_EQ(frame.reports.back(), "answer 11 1 a11");
}

TEST_F(PairsBoardTest, AWrongPairOnEitherBoardReportsTheAnswerSideAndStaysUnselected) {
    struct Case {
        int type;
        std::string question;
        std::string wrong;
        std::string report;
    };
    const Case cases[] = {
        {10, "apple", "梨", "answer 1 0 梨"},
        {11, "apple", "梨", "answer 1 0 梨"},
    };
    for (const Case& c : cases) {
        frame = examinetest::ScriptedFrame();
        frame.type = c.type;
        frame.AddGroup({Question(1, "apple", "苹果", {"苹果"}), Question(2, "pear", "梨", {"梨"})});
        // The casts give the conditional operator a common type; pointers to two different derived
        // classes have none.
        ExamineBasic* board = c.type == 11 ? static_cast<ExamineBasic*>(new LinkTwoInAll(&frame))
                                           : static_cast<ExamineBasic*>(new LinkWithSingleLine(&frame));
        ASSERT_TRUE(frame.Start(board, content));
        engine::ui::Widget* q = c.type == 11 ? Key(c.question) : Showing(c.question);
        engine::ui::Widget* a = c.type == 11 ? Key(c.wrong) : Showing(c.wrong);
        ASSERT_TRUE(TapNode(q));
        ASSERT_TRUE(TapNode(a));
        EXPECT_EQ(frame.reports, Strings{c.report}) << c.type;
        EXPECT_TRUE(q->isVisible() && a->isVisible()) << c.type;
        EXPECT_FALSE(q->isHighlighted() || a->isHighlighted()) << c.type;
        // The board was built with a pointer to frame, so it is disposed of before the next round
        // assigns over the frame.
        frame.board->Dispose();
        frame.board = nullptr;
    }
}

}  // namespace
