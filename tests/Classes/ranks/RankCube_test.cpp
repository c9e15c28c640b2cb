/*
 * Tests two windows: RankCubeUI, whose two tabs list ranks of type 1 and type 3, and
 * RankCubeRewardUI, which puts reward icons into cells. A tab's rows wait for their names: a list
 * reply starts a look-up for the names not cached yet, and the names reply then shows the whole
 * list. The tests play the server with ListReply, NamesReply and MyRankReply and compare both the
 * widgets and the requests recorded in wire_. A notice stands while names are awaited, and it has
 * to end before a tap can land.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RankTestKit.h"
#include "engine/2d/Scene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "stage/ui/RankUI.h"
#include "util/ItemIcon.h"

namespace {

using engine::testing::advance;
using engine::testing::runPasses;
using engine::testing::tap;
using ranktest::Pairs;
using ranktest::Player;
using ranktest::Strings;

// Tab t is reached by the names panel<t> and btn<t>; tab 0 holds type 1 and tab 1 holds type 3.
class RankCubeTest : public ranktest::RankTest {
protected:
    static engine::Node* Panel(RankCubeUI* window, int tab) {
        return window->GetRoot()->findChildByName("panel" + std::to_string(tab));
    }
    // Each shown row as "place name value".
    static Strings Rows(RankCubeUI* window, int tab) {
        Strings rows;
        // Searched from the panel and not from the root, because both panels have a child named
        // "listview".
        auto* list = dynamic_cast<engine::ui::ListView*>(Panel(window, tab)->findChildByName("listview"));
        for (engine::ui::Widget* row : list->getItems()) {
            EXPECT_EQ(row->getContentSize(), engine::Size(755, 60));
            // A blank name leaves two spaces in the row, as in "2  800", and a text widget that is
            // not there reads "<missing>".
            rows.push_back(Text(row, "txtRank") + " " + Text(row, "txtName") + " " + Text(row, "txtValue"));
        }
        return rows;
    }
    // Tab t: its panel shown, its button dimmed and untouchable; the other the other way round.
    static void ExpectTab(RankCubeUI* window, int t) {
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(Panel(window, p)->isVisible(), p == t);
            auto* button = dynamic_cast<engine::ui::Button*>(window->GetRoot()->findChildByName("btn" + std::to_string(p)));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isBright(), p != t);
            EXPECT_EQ(button->isTouchEnabled(), p != t);
        }
    }
    // The first tab's list answered and named: 31 王小明, 32 李小红, 33 张伟.
    RankCubeUI* OpenNamed() {
        RankCubeUI* window = RankCubeUI::createUI();
        EXPECT_NE(window, nullptr);
        // Besides filling tab 0, this leaves the names of 31, 32 and 33 cached, which the tests of
        // the second tab build on.
        ListReply(1, {{31, 900}, {32, 800}, {33, 700}});
        EXPECT_EQ(wire_.lookups.size(), 1u);
        NamesReply(wire_.lookups.back().requestId, {{31, "王小明", 1}, {32, "李小红", 0}, {33, "张伟", 1}});
        return window;
    }
};

TEST_F(RankCubeTest, OpeningAsksForTheFirstListOnlyAndTheSecondOnItsFirstClick) {
    RankCubeUI* window = RankCubeUI::createUI();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(OnScene(window));
    EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), window);
    EXPECT_EQ(wire_.ranks, (Strings{"1 1 0 50", "2 1"}));
    ExpectTab(window, 0);

    // This tap lands although nothing has been answered yet, so no notice covers the window at
    // this point.
    ASSERT_TRUE(tap("btn1"));
    ExpectTab(window, 1);
    EXPECT_EQ(wire_.ranks, (Strings{"1 1 0 50", "2 1", "1 3 0 50", "2 3"}));
    // The list and its names are both answered so that the second tab counts as loaded. A tab
    // clicked again before its answer sends its requests once more.
    ListReply(3, {{41, 10}});
    NamesReply(wire_.lookups.back().requestId, {{41, "陈静", 0}});
    ASSERT_TRUE(tap("btn0"));
    ExpectTab(window, 0);
    ASSERT_TRUE(tap("btn1"));
    EXPECT_EQ(wire_.ranks.size(), 4u) << "the second list is there already";
}

TEST_F(RankCubeTest, TheFirstListShowsWhenItsNamesArrive) {
    RankCubeUI* window = RankCubeUI::createUI();
    ListReply(1, {{31, 900}, {32, 800}, {33, 700}});
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(Rows(window, 0).empty());
    ASSERT_EQ(wire_.lookups.size(), 1u);
    EXPECT_EQ(wire_.lookups[0].kind, CommonCmdUtil::KIND_PLAYER_NAME);
    EXPECT_EQ(wire_.lookups[0].ids, (std::vector<int>{31, 32, 33}));
    // 32 is left out of the answer, yet its row appears with a blank name: the names reply
    // releases the whole list, not just the players it knows.
    NamesReply(wire_.lookups[0].requestId, {{31, "王小明", 1}, {33, "张伟", 1}});
    EXPECT_EQ(Rows(window, 0), (Strings{"1 王小明 900", "2  800", "3 张伟 700"}));
    EXPECT_FALSE(NoticeShown());
}

TEST_F(RankCubeTest, ASecondListOfCachedNamesShowsAtOnce) {
    RankCubeUI* window = OpenNamed();
    ASSERT_TRUE(tap("btn1"));
    // Both ids were named for the first tab, so there is nothing to wait for and the rows follow
    // from the list reply alone. The places come from the order in this list, not from the first
    // tab's.
    ListReply(3, {{33, 70}, {31, 60}});
    EXPECT_EQ(wire_.lookups.size(), 1u) << "no name request";
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Rows(window, 1), (Strings{"1 张伟 70", "2 王小明 60"}));
}

TEST_F(RankCubeTest, ASecondListAsksOnlyForTheNamesNotCached) {
    RankCubeUI* window = OpenNamed();
    ASSERT_TRUE(tap("btn1"));
    ListReply(3, {{32, 70}, {44, 60}, {45, 50}});
    ASSERT_EQ(wire_.lookups.size(), 2u);
    // 32 is cached already, so only 44 and 45 are asked for, and the notice stands until they are
    // answered.
    EXPECT_EQ(wire_.lookups[1].ids, (std::vector<int>{44, 45}));
    EXPECT_TRUE(NoticeShown());
    NamesReply(wire_.lookups[1].requestId, {{44, "刘洋", 1}, {45, "杨小芳", 0}});
    EXPECT_EQ(Rows(window, 1), (Strings{"1 李小红 70", "2 刘洋 60", "3 杨小芳 50"}));
    EXPECT_FALSE(NoticeShown());
    // Filling the second tab leaves the first tab's three rows as they were.
    EXPECT_EQ(Rows(window, 0).size(), 3u);
}

// A tab clicked again before its answer asks twice; each answer stands for the whole list.
TEST_F(RankCubeTest, TwoAnswersToOneTabShowEachRowOnce) {
    RankCubeUI* window = OpenNamed();
    ASSERT_TRUE(tap("btn1"));
    ASSERT_TRUE(tap("btn0"));
    ASSERT_TRUE(tap("btn1"));
    // Two requests at opening and two for each of the two unanswered clicks on btn1; the click on
    // btn0 adds none, as its list is there.
    EXPECT_EQ(wire_.ranks.size(), 6u);
    // Each answer has to replace the rows and not add to them, or the second round would leave
    // four. By then 50 is cached, so back() can still be the look-up of the first round.
    for (int answer = 0; answer < 2; ++answer) {
        ListReply(3, {{31, 70}, {50, 60}});
        NamesReply(wire_.lookups.back().requestId, {{50, "黄小华", 1}});
    }
    EXPECT_EQ(Rows(window, 1), (Strings{"1 王小明 70", "2 黄小华 60"}));
}

TEST_F(RankCubeTest, AnOddLastValueIsLeftOut) {
    RankCubeUI* window = RankCubeUI::createUI();
    CUtlVector<int> values;
    for (int v : {31, 300, 32, 200, 33}) values.AddToTail(v);
    // Called directly, because ListReply can only write whole pairs; the 33 without a value is
    // neither looked up nor shown.
    window->onRankList(1, values, 0, 2);
    ASSERT_EQ(wire_.lookups.size(), 1u);
    EXPECT_EQ(wire_.lookups[0].ids, (std::vector<int>{31, 32}));
    // Even an answer without a single name releases the list, and both rows show with blank names.
    NamesReply(wire_.lookups[0].requestId, {});
    EXPECT_EQ(Rows(window, 0), (Strings{"1  300", "2  200"}));
}

TEST_F(RankCubeTest, ListsOfOtherTypesChangeNothing) {
    RankCubeUI* window = RankCubeUI::createUI();
    // Type 5 belongs to neither tab, so it fills no list and looks up no names. The notice is up
    // all the same, and as no names reply will come, time alone ends it.
    ListReply(5, Ranked(3));
    EXPECT_TRUE(wire_.lookups.empty());
    EXPECT_TRUE(Rows(window, 0).empty());
    EXPECT_TRUE(Rows(window, 1).empty());
    EXPECT_TRUE(NoticeShown());
    advance(RankCubeUI::kNoticeSeconds + 0.5);
    EXPECT_FALSE(NoticeShown()) << "it does not hold the screen";
}

TEST_F(RankCubeTest, AnEmptyListShowsAtOnce) {
    RankCubeUI* window = RankCubeUI::createUI();
    // With no ids there are no names to wait for, so the list is finished without a look-up.
    ListReply(1, {});
    EXPECT_TRUE(wire_.lookups.empty());
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(Rows(window, 0).empty());
}

TEST_F(RankCubeTest, TheOwnPlaceOfEachTab) {
    // Rank 0 reads 未上榜 just as -1 does, unlike on BlackBoardRank. Type 4 belongs to no tab, so
    // neither panel may change.
    const struct {
        int type, rank, value;
        int panel;  // -1: dropped
        const char* shownRank;
    } cases[] = {
        {1, 0, 0, 0, "未上榜"}, {1, -1, 0, 0, "未上榜"}, {1, 7, 420, 0, "7"}, {3, 1, 9000, 1, "1"}, {4, 2, 5, -1, nullptr},
    };
    RankCubeUI* window = RankCubeUI::createUI();
    for (const auto& c : cases) {
        // Puts type and rank into one trace number: {1, 7} gives 107, {1, -1} gives 99 and {3, 1}
        // gives 301.
        SCOPED_TRACE(c.type * 100 + c.rank);
        // Taken before the reply, so that a panel the reply is not meant for can be compared with
        // its own earlier text.
        const std::string before[2] = {Text(Panel(window, 0), "txtRank"), Text(Panel(window, 1), "txtRank")};
        MyRankReply(c.type, c.rank, c.value);
        // The stored rank follows each reply, even the type 4 one that no panel shows.
        EXPECT_EQ(window->GetMyRank(), c.rank);
        for (int p = 0; p < 2; ++p) {
            if (p == c.panel) {
                EXPECT_EQ(Text(Panel(window, p), "txtRank"), c.shownRank);
                EXPECT_EQ(Text(Panel(window, p), "txtValue"), std::to_string(c.value));
            } else {
                EXPECT_EQ(Text(Panel(window, p), "txtRank"), before[p]);
            }
        }
    }
}

TEST_F(RankCubeTest, WithNoModuleToSendTheOwnPlaceSaysNotRankedAndRowsShowWithoutNames) {
    // Has to come before createUI, because the first tab's requests go out while the window opens.
    Connect(false);
    RankCubeUI* window = RankCubeUI::createUI();
    EXPECT_TRUE(wire_.ranks.empty());
    EXPECT_EQ(Text(Panel(window, 0), "txtRank"), "未上榜");
    EXPECT_EQ(Text(Panel(window, 0), "txtValue"), "0");
    ASSERT_TRUE(tap("btn1"));
    // The click tries to send for the second tab and fails in the same way, so this panel gets its
    // own not-ranked text.
    EXPECT_EQ(Text(Panel(window, 1), "txtRank"), "未上榜");
    // A list that still reaches the window shows its rows at once.
    ListReply(3, {{60, 5}});
    // The look-up for 60 cannot be sent, so the row shows with a blank name instead of waiting for
    // a reply that cannot come.
    EXPECT_EQ(Rows(window, 1), (Strings{"1  5"}));
    EXPECT_FALSE(NoticeShown());
}

TEST_F(RankCubeTest, AfterClosingNamesAndRanksReachNothing) {
    RankCubeUI* window = RankCubeUI::createUI();
    ListReply(1, Ranked(2));
    ASSERT_EQ(wire_.lookups.size(), 1u);
    const int pending = wire_.lookups[0].requestId;
    // The unanswered name look-up keeps a notice up, and btnClose takes no tap until it has gone.
    advance(RankCubeUI::kNoticeSeconds + 0.5);
    ASSERT_TRUE(tap("btnClose"));
    EXPECT_FALSE(OnScene(window));
    runPasses(1);
    // The pending callback and the rank delegate must both be gone, or the three replies below
    // would call into the closed window.
    EXPECT_EQ(CommonCmdUtil::Instance()->GetCallback(pending), nullptr);
    EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), nullptr);
    NamesReply(pending, {{20001, "王小明", 1}});
    ListReply(3, Ranked(2));
    MyRankReply(1, 4, 4);
}

class RankCubeRewardTest : public ranktest::RankTest {
protected:
    struct Cell {
        std::string picture;
        std::string count;
    };
    // Visits item0 up to item<kCells - 1> and adds one entry for each ItemIcon found. Empty cells
    // add nothing, so size() is the number of filled cells, in cell order.
    static std::vector<Cell> Cells(RankCubeRewardUI* window) {
        std::vector<Cell> cells;
        for (int i = 0; i < RankCubeRewardUI::kCells; ++i) {
            engine::Node* cell = window->GetRoot()->findChildByName("item" + std::to_string(i));
            EXPECT_NE(cell, nullptr);
            for (engine::Node* child : cell->getChildren()) {
                if (auto* icon = dynamic_cast<ItemIcon*>(child)) {
                    EXPECT_EQ(icon->getPosition(), engine::Vec2(27.5f, 27.5f));
                    std::string picture;
                    for (engine::Node* part : icon->getChildren()) {
                        // With several sprites in an icon, the last one gives the picture.
                        if (auto* sprite = dynamic_cast<engine::Sprite*>(part)) picture = sprite->getTextureFile();
                    }
                    cells.push_back({picture, icon->GetCountLabel()->getString()});
                }
            }
        }
        return cells;
    }
};

TEST_F(RankCubeRewardTest, TheKindPicksTheTableAndKindOneFillsTenCells) {
    const struct {
        int kind;
        bool first;   // imgRank0 and imgTitle0
        bool second;  // imgRank1 and imgTitle1
        size_t cells;
    } cases[] = {{1, false, true, 10}, {0, true, false, 0}, {7, true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        RankCubeRewardUI* window = RankCubeRewardUI::createUI(c.kind);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(OnScene(window));
        EXPECT_EQ(window->GetKind(), c.kind);
        EXPECT_EQ(Shown(window->GetRoot(), "imgRank0"), c.first);
        EXPECT_EQ(Shown(window->GetRoot(), "imgTitle0"), c.first);
        EXPECT_EQ(Shown(window->GetRoot(), "imgRank1"), c.second);
        EXPECT_EQ(Shown(window->GetRoot(), "imgTitle1"), c.second);
        const std::vector<Cell> cells = Cells(window);
        ASSERT_EQ(cells.size(), c.cells);
        for (size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            // The two pictures alternate while the count falls by 10: cell 0 holds 10405001 with
            // 100, cell 9 holds 10405002 with 10.
            EXPECT_EQ(cells[i].picture, i % 2 == 0 ? "item/icon/10405001.png" : "item/icon/10405002.png");
            EXPECT_EQ(cells[i].count, std::to_string(100 - 10 * static_cast<int>(i)));
        }
        ASSERT_TRUE(tap("btnClose"));
        EXPECT_FALSE(OnScene(window));
    }
}

TEST_F(RankCubeRewardTest, AShortRewardListFillsTheCellsItHolds) {
    // Kind 0 starts without icons, so whatever Cells finds comes from SetReward.
    RankCubeRewardUI* window = RankCubeRewardUI::createUI(0);
    CUtlVector<int> list;
    // The values are (item, count) pairs: 10405002 with 5 and 10405001 with 6. The last item has
    // no count and fills no cell.
    for (int v : {10405002, 5, 10405001, 6, 10405002}) list.AddToTail(v);
    window->SetReward(list);
    const std::vector<Cell> cells = Cells(window);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].count, "6");
}

}  // namespace
