/*
 * Plays the sort-image (type 12), sort-word (13) and classify (14) boards by simulated touches and
 * compares the strings collected in frame.reports with the expected sequence. A test sets
 * frame.type and the groups first, then starts a board, drags items onto targets and reads
 * reports, positions and visibility. Finishing a group loads the next one within the same drop, so
 * checks after the last drop already see the new group. Widgets are found by name through
 * frame.board, which ties those lookups to a started board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BoardTestKit.h"
#include "engine/base/Director.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/widgets/Button.h"
#include "examine/ClassifyUI.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/SortImageUI.h"
#include "examine/SortWordUI.h"

using examinetest::BoardTest;
using examinetest::Question;
using Strings = std::vector<std::string>;

namespace {

// The boards stand in the frame's content area, above its bottom edge, and are dragged through the real
// dispatch: down on the item, moves of at most 20 points, up at the end.
class DragBoardTest : public BoardTest {
protected:
    // The shift comes after the base SetUp, which has to run before content is used. Drags still
    // land correctly because they convert node positions to world space at the moment of the drag.
    void SetUp() override {
        BoardTest::SetUp();
        content->setPosition(engine::Vec2(0, 20));
    }
    engine::ui::Widget* W(const std::string& name) {
        return ExamineBoardUtil::Find<engine::ui::Widget>(frame.board->GetRootNode(), name);
    }
    // Drags the item so that its position ends at `to` in the layout's space.
    void DragTo(engine::Node* item, const engine::Vec2& to) {
        // A failed ASSERT returns from this helper alone; the calling test carries on with its
        // next line.
        ASSERT_NE(item, nullptr);
        engine::testing::dragTo(engine::testing::worldCenter(item), item->getParent()->convertToWorldSpace(to));
    }
    // The target's position is read in its own parent's space but applied in the item's, so both
    // must share a parent. The target must exist, as it is read before DragTo checks the item.
    void DragOnto(engine::Node* item, engine::Node* target) { DragTo(item, target->getPosition()); }
    // Gives an empty string for a null node or one that is not a button, since dynamic_cast yields
    // null for both.
    static std::string Title(engine::Node* node) {
        auto* button = dynamic_cast<engine::ui::Button*>(node);
        return button ? button->getTitleText() : "";
    }
    // The label may be either of two unrelated text classes, so both casts are tried. A missing
    // child also gives an empty string, the same result as an empty label.
    static std::string LabelText(engine::Node* node, const std::string& name) {
        engine::Node* child = ExamineBoardUtil::FindNode(node, name);
        if (auto* text = dynamic_cast<engine::ui::Text*>(child)) {
            return text->getString();
        }
        auto* label = dynamic_cast<engine::Label*>(child);
        return label ? label->getString() : "";
    }
};

TEST_F(DragBoardTest, DropPointsAgainstTheWidenedAndTheCentredRectangles) {
    struct Case {
        int type;
        engine::Vec2 offset;  // from the target's position
        bool hit;
    };
    // SortImage: 170 x 170 targets taking x - 42.5 .. x + 99.2; the others centred: 150 x 60 and 220 x 140.
    const Case cases[] = {
        {12, {0, 0}, true},    {12, {-40, -40}, true}, {12, {-45, 0}, false}, {12, {95, 95}, true},
        {12, {102, 0}, false}, {12, {0, -45}, false},  {13, {74, 0}, true},   {13, {76, 0}, false},
        {13, {-74, 29}, true}, {13, {0, 31}, false},   {14, {109, 0}, true},  {14, {-111, 0}, false},
        {14, {0, -69}, true},  {14, {0, 71}, false},
    };
    // The offsets sit just inside and just outside each edge. For type 13 half the width is 75, so
    // 74 hits and 76 misses; half the height is 30, so 29 hits and 31 misses. For type 12 the low
    // edge at -42.5 separates -40 from -45, and the high edge at 99.2 separates 95 from 102.
    for (const Case& c : cases) {
        // A fresh frame drops the groups and reports of the previous case, so the report count
        // below belongs to this drop alone.
        frame = examinetest::ScriptedFrame();
        frame.type = c.type;
        ExamineBasic* board = nullptr;
        std::string item;
        std::string target;
        // In each branch the item belongs to the first question and the target to the second. A
        // hit is therefore a wrong answer: it adds one report but leaves the item on the board,
        // where its return can be checked.
        if (c.type == 12) {
            frame.AddGroup({Question(1, "一", "1", {"1"}), Question(2, "二", "2", {"2"})});
            board = new SortImageUI(&frame);
            item = "Button_1";
            target = "ButtonA_2";
        } else if (c.type == 13) {
            frame.AddGroup({Question(1, "我", "1", {"1"}), Question(2, "爱", "2", {"2"})});
            board = new SortWordUI(&frame);
            item = "Button_01";
            target = "ButtonA_02";
        } else {
            frame.AddGroup({Question(7, "苹果", "水果", {"水果"}), Question(8, "小猫", "动物", {"动物"})});
            board = new ClassifyUI(&frame);
            item = "Button_0";
            target = "ButtonA_1";
        }
        ASSERT_TRUE(frame.Start(board, content));
        engine::ui::Widget* dragged = W(item);
        const engine::Vec2 home = dragged->getPosition();
        DragTo(dragged, W(target)->getPosition() + c.offset);
        EXPECT_EQ(frame.reports.size(), c.hit ? 1u : 0u) << c.type << " " << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(dragged->getPosition(), home) << "a wrong drop and a miss both go home";
        EXPECT_TRUE(dragged->isVisible());
        // The board was built on the address of frame, whose contents the next pass replaces, so
        // it is disposed and let go first.
        frame.board->Dispose();
        frame.board = nullptr;
    }
}

TEST_F(DragBoardTest, WhileDraggedAnItemIsOnTopAndHighlightsTheTargetsUnderIt) {
    frame.type = 13;
    frame.AddGroup({Question(1, "我", "1", {"1"}), Question(2, "爱", "2", {"2"})});
    ASSERT_TRUE(frame.Start(new SortWordUI(&frame), content));
    engine::ui::Widget* item = W("Button_01");
    engine::ui::Widget* target = W("ButtonA_02");
    const int z = item->getLocalZOrder();
    const engine::Vec2 at = engine::testing::worldCenter(item);
    engine::testing::touch(engine::EventTouch::Phase::Began, at);
    EXPECT_EQ(item->getLocalZOrder(), 100);
    const engine::Vec2 over = item->getParent()->convertToWorldSpace(target->getPosition());
    // The touches are sent one by one instead of through DragTo, so that the state before release
    // can be inspected. Step i covers i/20 of the way; step 20 ends exactly on the target.
    for (int i = 1; i <= 20; ++i) {
        engine::testing::touch(engine::EventTouch::Phase::Moved, at + (over - at) * (i / 20.0f));
    }
    EXPECT_EQ(item->getPosition(), target->getPosition()) << "the item follows the finger";
    EXPECT_EQ(target->getBrightStyle(), engine::ui::Widget::BrightStyle::HIGHLIGHT);
    EXPECT_EQ(W("ButtonA_01")->getBrightStyle(), engine::ui::Widget::BrightStyle::NORMAL);
    engine::testing::touch(engine::EventTouch::Phase::Ended, over);
    // A report reads as question id, 1 or 0 for right or wrong, then the given answer. Here
    // question 1 was dropped on the target with key 2, which is wrong.
    EXPECT_EQ(frame.reports, Strings{"answer 1 0 2"}) << "the target's key is the given answer";
    EXPECT_EQ(item->getLocalZOrder(), z);
    EXPECT_EQ(target->getBrightStyle(), engine::ui::Widget::BrightStyle::NORMAL);
}

TEST_F(DragBoardTest, ASortImageGroupOfThreePlacesItsPicturesAndSendsTheWrongOnesHome) {
    frame.type = 12;
    const std::string apple = CachedPicture("/pic/apple.png");
    frame.AddGroup({Question(1, "一", "first", {"first"}), Question(2, "二", apple, {apple}),
                    Question(3, "三", "third", {"third"})});
    frame.AddGroup({Question(9, "九", "nine", {"nine"})});
    std::vector<engine::Vec2> places;
    {
        // The layout's own places of the five items.
        engine::Node* layout = ExamineBoardUtil::LoadLayout("sort_image.csb");
        // Read from a separately loaded copy of the layout, because the board shuffles its own
        // items when it starts and their original places can no longer be told from it.
        for (int i = 1; i <= 5; ++i) {
            places.push_back(layout->getChildByName("Button_" + std::to_string(i))->getPosition());
        }
    }
    ASSERT_TRUE(frame.Start(new SortImageUI(&frame), content));
    // A set compares the places without regard to order, so the check holds for whatever shuffle
    // comes up. Two items in the same place would leave fewer than three entries and fail.
    std::set<float> xs;
    for (int i = 1; i <= 3; ++i) {
        xs.insert(W("Button_" + std::to_string(i))->getPositionX());
        // Item and target of the same number carry the same title even though the items' places
        // are shuffled, so the drops below can pair them by number.
        EXPECT_EQ(Title(W("ButtonA_" + std::to_string(i))), Title(W("Button_" + std::to_string(i))));
    }
    EXPECT_EQ(xs, (std::set<float>{places[0].x, places[1].x, places[2].x})) << "shuffled among the first three";
    for (const char* hidden : {"Button_4", "Button_5", "ButtonA_4", "ButtonA_5"}) {
        EXPECT_FALSE(W(hidden)->isVisible()) << hidden;
    }
    EXPECT_EQ(W("Button_2")->getChildByName("Sprite")->getChildrenCount(), 1u);

    engine::ui::Widget* second = W("Button_2");
    // Home is the place after the shuffle, so it has to be read once the board has started.
    const engine::Vec2 home = second->getPosition();
    DragOnto(second, W("ButtonA_1"));
    // This board reports the dropped item's own answer, not that of the target under it: the item
    // of question 2 lands on target 1 and the report still names the apple picture.
    EXPECT_EQ(frame.reports, Strings{"answer 2 0 " + apple});
    EXPECT_EQ(second->getPosition(), home);
    DragOnto(second, W("ButtonA_2"));
    EXPECT_FALSE(second->isVisible());
    engine::Node* holder = W("ButtonA_2")->getChildByName("Sprite");
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(holder->getChildrenCount(), 1u) << "the picture shows in its target";
    DragOnto(W("Button_3"), W("ButtonA_3"));
    EXPECT_EQ(LabelText(W("ButtonA_3"), "Text"), "third");
    // The third right drop finishes the group. The one-question second group is loaded straight
    // away, which is why Button_1 is visible again below while Button_2 stays hidden.
    DragOnto(W("Button_1"), W("ButtonA_1"));
    EXPECT_EQ(frame.reports, (Strings{"answer 2 0 " + apple, "answer 2 1 " + apple, "answer 3 1 third",
                                      "answer 1 1 first", "complete"}));
    EXPECT_EQ(LabelText(W("ButtonA_1"), "Text"), "") << "the next group starts with empty targets";
    EXPECT_TRUE(W("Button_1")->isVisible());
    EXPECT_FALSE(W("Button_2")->isVisible());
}

TEST_F(DragBoardTest, ADropBetweenTargetsReportsNothingAndDraggingStaysOn) {
    frame.type = 13;
    frame.AddGroup({Question(1, "我", "1", {"1"}), Question(2, "爱", "2", {"2"})});
    ASSERT_TRUE(frame.Start(new SortWordUI(&frame), content));
    engine::ui::Widget* a = W("ButtonA_01");
    engine::ui::Widget* b = W("ButtonA_02");
    // The midpoint misses both targets only if their centres are more than 150 apart across or 60
    // apart in height, the size of one target's rectangle.
    DragTo(W("Button_01"), (a->getPosition() + b->getPosition()) * 0.5f);
    EXPECT_TRUE(frame.reports.empty());
    // Choosing the target by its title keeps the drop right whichever of the two carries key 1.
    DragOnto(W("Button_01"), Title(a) == "1" ? a : b);
    EXPECT_EQ(frame.reports, Strings{"answer 1 1 1"});
}

TEST_F(DragBoardTest, TwoSortWordGroupsPlaceTheirWordsInTheTargetsOfTheirOwnNumbers) {
    frame.type = 13;
    frame.AddGroup({Question(1, "我", "1", {"1"}), Question(2, "爱", "2", {"2"})});
    frame.AddGroup({Question(3, "读", "1", {"1"}), Question(4, "书", "2", {"2"}), Question(5, "了", "3", {"3"})});
    ASSERT_TRUE(frame.Start(new SortWordUI(&frame), content));
    // The words are dropped out of order on purpose: a word is judged by the number of its target,
    // not by the sequence of drops.
    DragOnto(W("Button_02"), W("ButtonA_02"));
    EXPECT_EQ(LabelText(W("ButtonA_02"), "TextA_02"), "爱");
    DragOnto(W("Button_01"), W("ButtonA_01"));
    ASSERT_EQ(frame.reports.back(), "complete");
    // The same widgets serve both groups, so the word placed in target 2 must be cleared before
    // the second group uses it.
    EXPECT_EQ(LabelText(W("ButtonA_02"), "TextA_02"), "");
    EXPECT_EQ(LabelText(W("ButtonX_03"), "TextX_03"), "3");
    DragOnto(W("Button_03"), W("ButtonA_03"));
    DragOnto(W("Button_02"), W("ButtonA_02"));
    EXPECT_EQ(LabelText(W("ButtonA_03"), "TextA_03"), "了");
    EXPECT_EQ(LabelText(W("ButtonA_02"), "TextA_02"), "书");
    EXPECT_EQ(frame.reports, (Strings{"answer 2 1 2", "answer 1 1 1", "complete", "answer 5 1 3", "answer 4 1 2"}));
}

TEST_F(DragBoardTest, ClassifyTargetsSpreadAcrossTheWindowAndASmallerGroupHidesTheRest) {
    frame.type = 14;
    // Four questions but three distinct ids, 10, 20 and 30, so three targets appear. The ids are
    // given out of order to show that the targets are sorted by id and not by first appearance.
    frame.AddGroup({Question(30, "狗", "动物", {"动物"}), Question(10, "苹果", "水果", {"水果"}),
                    Question(20, "白菜", "蔬菜", {"蔬菜"}), Question(10, "香蕉", "水果", {"水果"})});
    frame.AddGroup({Question(40, "红", "颜色", {"颜色"}), Question(40, "绿", "颜色", {"颜色"})});
    ASSERT_TRUE(frame.Start(new ClassifyUI(&frame), content));
    const float width = engine::Director::getInstance()->getWinSize().width;
    const Strings labels{"水果", "蔬菜", "动物"};
    for (int j = 0; j < 3; ++j) {
        engine::ui::Widget* target = W("ButtonA_" + std::to_string(j));
        EXPECT_TRUE(target->isVisible());
        // Three targets split the width into four equal parts. With a width of 1200 they would
        // stand at 300, 600 and 900.
        EXPECT_FLOAT_EQ(target->getPositionX(), width / 4 * (j + 1)) << j;
        EXPECT_EQ(LabelText(target, "txt"), labels[j]) << "in ascending category id";
    }
    EXPECT_FALSE(W("ButtonA_3")->isVisible());
    // Saved now because the second group hides this target, and its old spot is tried again
    // afterwards.
    const engine::Vec2 third = W("ButtonA_2")->getPosition();

    // Button_3 is the fourth question, of category 10, while ButtonA_1 stands for category 20, so
    // the drop is wrong. The report pairs the target's category id with the item's own text.
    DragOnto(W("Button_3"), W("ButtonA_1"));
    EXPECT_EQ(frame.reports, Strings{"answer 20 0 香蕉"}) << "the category of the target dropped on";
    EXPECT_EQ(W("Button_3")->getLocalZOrder(), 100) << "a dropped item stays lifted";
    // Buttons count from 0 in question order, and ButtonA_0 takes two items, the two of category
    // 10. One wrong drop, four right ones and the closing "complete" make the six reports.
    DragOnto(W("Button_0"), W("ButtonA_2"));
    DragOnto(W("Button_1"), W("ButtonA_0"));
    DragOnto(W("Button_2"), W("ButtonA_1"));
    DragOnto(W("Button_3"), W("ButtonA_0"));
    ASSERT_EQ(frame.reports.size(), 6u);
    EXPECT_EQ(frame.reports[4], "answer 10 1 香蕉");
    EXPECT_EQ(frame.reports[5], "complete");

    EXPECT_FALSE(W("ButtonA_1")->isVisible() || W("ButtonA_2")->isVisible()) << "the second group has one category";
    // A single category splits the width into two parts, which puts its target in the middle.
    EXPECT_FLOAT_EQ(W("ButtonA_0")->getPositionX(), width / 2);
    DragTo(W("Button_0"), third);
    EXPECT_EQ(frame.reports.size(), 6u) << "the old third target takes no drop";
    DragOnto(W("Button_0"), W("ButtonA_0"));
    EXPECT_EQ(frame.reports.back(), "answer 40 1 红");
}

TEST_F(DragBoardTest, GroupsLargerThanTheBoardCompleteWithWhatItShows) {
    struct Case {
        int type;
        int questions;
        int placed;  // the items the board shows and counts
    };
    // Classify: the items of a fifth category get no target and are not counted.
    const Case cases[] = {{12, 6, 5}, {13, 11, 10}, {14, 10, 4}};
    for (const Case& c : cases) {
        frame = examinetest::ScriptedFrame();
        frame.type = c.type;
        ExamineGroup group;
        for (int i = 1; i <= c.questions; ++i) {
            // For classify the ten questions get categories 1, 2, 3, 4 and then 5 six times. The
            // first four each have a target, so four drops finish the group.
            const int category = c.type == 14 ? std::min(i, 5) : i;
            group.AddToTail(Question(c.type == 14 ? category : i, "q" + std::to_string(i),
                                     "k" + std::to_string(category), {"k" + std::to_string(category)}));
        }
        // The group is moved from here, so the questions are read back through frame.groups below.
        frame.groups.AddToTail(std::move(group));
        ExamineBasic* board = c.type == 12   ? static_cast<ExamineBasic*>(new SortImageUI(&frame))
                              : c.type == 13 ? static_cast<ExamineBasic*>(new SortWordUI(&frame))
                                             : static_cast<ExamineBasic*>(new ClassifyUI(&frame));
        ASSERT_TRUE(frame.Start(board, content));
        for (int i = 0; i < c.placed; ++i) {
            // The target's key: the question on the sort-image board, the answer on the others.
            const std::string key = c.type == 12 ? frame.groups[0][i]->m_question : frame.groups[0][i]->m_answer;
            // The boards name their items differently. For i = 0 the names are Button_1 for
            // sort-image, Button_01 for sort-word and Button_0 for classify.
            const std::string item = c.type == 12   ? "Button_" + std::to_string(i + 1)
                                     : c.type == 13 ? ExamineBoardUtil::Numbered("Button_%02d", i + 1)
                                                    : "Button_" + std::to_string(i);
            engine::Node* target = nullptr;
            // Tries plain and two-digit names from 0 to 10 so that one search serves the three
            // boards. Names a board lacks give null and are skipped, hidden targets are passed
            // over, and the first title equal to the key ends the search.
            for (const char* format : {"ButtonA_%d", "ButtonA_%02d"}) {
                for (int n = 0; n <= 10 && !target; ++n) {
                    engine::ui::Widget* candidate = W(ExamineBoardUtil::Numbered(format, n));
                    if (candidate && candidate->isVisible() && Title(candidate) == key) {
                        target = candidate;
                    }
                }
            }
            ASSERT_NE(target, nullptr) << c.type << " " << i;
            DragOnto(W(item), target);
        }
        // One answer per placed item plus two closing reports, the last being "end" as there is no
        // further group. Sort-image, for example, gives 5 + 2 = 7.
        EXPECT_EQ(frame.reports.size(), static_cast<size_t>(c.placed + 2)) << c.type;
        EXPECT_EQ(frame.reports.back(), "end") << c.type;
    }
}

TEST_F(DragBoardTest, DropsAfterDisposeDoNothing) {
    for (int type : {12, 13, 14}) {
        frame = examinetest::ScriptedFrame();
        frame.type = type;
        frame.AddGroup({Question(1, "一", "1", {"1"}), Question(2, "二", "2", {"2"})});
        ExamineBasic* board = type == 12   ? static_cast<ExamineBasic*>(new SortImageUI(&frame))
                              : type == 13 ? static_cast<ExamineBasic*>(new SortWordUI(&frame))
                                           : static_cast<ExamineBasic*>(new ClassifyUI(&frame));
        ASSERT_TRUE(frame.Start(board, content));
        engine::Node* root = frame.board->GetRootNode();
        root->retain();  // kept on the screen by someone else
        // Both widgets are looked up before Dispose, since W goes through the board's root node.
        engine::ui::Widget* item = W(type == 13 ? "Button_01" : type == 12 ? "Button_1" : "Button_0");
        engine::ui::Widget* target = W(type == 13 ? "ButtonA_01" : type == 12 ? "ButtonA_1" : "ButtonA_0");
        frame.board->Dispose();
        // Back under content, the root can receive touches again. The parent now holds its own
        // reference, so the one taken above can be released.
        content->addChild(root);
        root->release();
        const engine::Vec2 home = item->getPosition();
        // Item and target belong together, so a live board would report a right answer and hide
        // the item. Silence and an unmoved item show that the board no longer reacts.
        DragOnto(item, target);
        EXPECT_TRUE(frame.reports.empty()) << type;
        EXPECT_EQ(item->getPosition(), home) << type;
        content->removeAllChildren();
        frame.board = nullptr;
    }
}

TEST_F(DragBoardTest, BuiltForAnotherTypeTheyReportItAndShowNothing) {
    for (int type : {12, 13, 14}) {
        frame = examinetest::ScriptedFrame();
        frame.type = 2;
        frame.AddGroup({Question(1, "一", "1", {"1"})});
        // The board is not passed to frame.Start here, so this smart pointer owns it and frees it
        // at the end of each pass.
        NiPointer<ExamineBasic> board = type == 12   ? static_cast<ExamineBasic*>(new SortImageUI(&frame))
                                        : type == 13 ? static_cast<ExamineBasic*>(new SortWordUI(&frame))
                                                     : static_cast<ExamineBasic*>(new ClassifyUI(&frame));
        // Init() returns true even for the wrong type; the mismatch shows in the "error 1" report
        // and the null root node.
        EXPECT_TRUE(board->Init()) << type;
        EXPECT_EQ(board->GetRootNode(), nullptr) << type;
        EXPECT_EQ(frame.reports, Strings{"error 1"}) << type;
    }
}

}  // namespace
