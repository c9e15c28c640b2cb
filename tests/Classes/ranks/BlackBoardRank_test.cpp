/*
 * Opens the BlackBoardRank window, works it through taps and direct calls, and feeds it answer
 * packets, then checks its widgets, the requests recorded in wire_ and the delegates left in the
 * helpers. A typical test opens the board, answers with ListReply, MyRankReply or InfoReply, and
 * reads the rows back by child name. While the notice stands it takes the touches, so a tap that
 * has to land needs the notice ended first, by a reply, by time or by EndNotify. The ranking and
 * look-up helpers are singletons, so what one test leaves in them would reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RankTestKit.h"
#include "engine/2d/Scene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "stage/ui/BlackBoardRank.h"
#include "stage/ui/MainUI.h"

namespace {

using engine::testing::advance;
using engine::testing::runPasses;
using engine::testing::tap;
using ranktest::Pairs;
using ranktest::Player;
using ranktest::Strings;

class BlackBoardRankTest : public ranktest::RankTest {
protected:
    // Opened as the HUD opens it, its requests taken off the wire.
    BlackBoardRank* Open() {
        // A null board is recorded as a failure here but still returned, since EXPECT does not
        // stop the test; a caller that goes on to use the pointer can assert on it again.
        BlackBoardRank* board = BlackBoardRank::OpenOnRunningScene();
        EXPECT_NE(board, nullptr);
        return board;
    }

    // Each list item is a wrapper, and the texts and icons sit in its child tagged kRowTag, so
    // that inner node is what the tests get. A wrapper without such a child gives a null entry
    // that still counts in size().
    static std::vector<engine::Node*> Rows(BlackBoardRank* board) {
        std::vector<engine::Node*> rows;
        for (engine::ui::Widget* row : board->GetRankBoard()->getItems()) {
            rows.push_back(row->getChildByTag(BlackBoardRank::kRowTag));
        }
        return rows;
    }

    // Null both when no child has the name and when the child is not a Button.
    static engine::ui::Button* Button(BlackBoardRank* board, const char* name) {
        return dynamic_cast<engine::ui::Button*>(board->GetRoot()->findChildByName(name));
    }
    // Each tab button: bright and touchable, or dimmed and untouchable.
    static void ExpectCurrentTab(BlackBoardRank* board, const char* current) {
        for (const char* name : {"wenkui_btn", "haoxia_btn"}) {
            SCOPED_TRACE(name);
            engine::ui::Button* button = Button(board, name);
            // ASSERT leaves only this helper, so the calling test goes on after a failure here.
            ASSERT_NE(button, nullptr);
            // The current tab is the inactive button: with "wenkui_btn" current, haoxia_btn must
            // be bright and touchable and wenkui_btn neither.
            const bool active = std::string(name) != current;
            EXPECT_EQ(button->isBright(), active);
            EXPECT_EQ(button->isTouchEnabled(), active);
        }
        const bool wenkui = std::string(current) == "wenkui_btn";
        EXPECT_EQ(Shown(board->GetRoot(), "Sprite_wenkui"), wenkui);
        EXPECT_EQ(Shown(board->GetRoot(), "Sprite_haoxia"), !wenkui);
    }
};

TEST_F(BlackBoardRankTest, OpeningAsksForTheWenkuiListOnceWithItsTabDimmed) {
    BlackBoardRank* board = Open();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(OnScene(board));
    // One tab costs two requests: sub-command 1 with 97, 0 and 50 for the list, then sub-command 2
    // with 97 for the own place.
    EXPECT_EQ(wire_.ranks, (Strings{"1 97 0 50", "2 97"}));
    EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), board);
    EXPECT_TRUE(NoticeShown());
    ExpectCurrentTab(board, "wenkui_btn");
    // Called directly, because the dimmed button of the current tab takes no touch.
    board->showWenkuiRank();
    EXPECT_EQ(wire_.ranks.size(), 2u) << "the list already shown is not asked for again";
}

TEST_F(BlackBoardRankTest, EachSwitchSendsANewPairAndEmptiesTheListAtOnce) {
    BlackBoardRank* board = Open();
    ListReply(97, Ranked(3));
    ASSERT_EQ(Rows(board).size(), 3u);
    EXPECT_FALSE(NoticeShown());

    // The list reply above has ended the notice; otherwise it would take this tap.
    ASSERT_TRUE(tap("haoxia_btn"));
    EXPECT_EQ(wire_.ranks, (Strings{"1 97 0 50", "2 97", "1 98 0 50", "2 98"}));
    EXPECT_TRUE(Rows(board).empty()) << "emptied before the reply";
    EXPECT_TRUE(NoticeShown());
    ExpectCurrentTab(board, "haoxia_btn");
    ListReply(98, Ranked(2));
    ASSERT_EQ(Rows(board).size(), 2u);

    ASSERT_TRUE(tap("wenkui_btn"));
    // Going back to a tab asks again although its list was shown before: two requests at opening,
    // two for haoxia and two now, so index 4 is the first of the third pair.
    EXPECT_EQ(wire_.ranks.size(), 6u);
    EXPECT_EQ(wire_.ranks[4], "1 97 0 50");
    EXPECT_TRUE(Rows(board).empty());
    ExpectCurrentTab(board, "wenkui_btn");
    tap("wenkui_btn");
    EXPECT_EQ(wire_.ranks.size(), 6u) << "the current tab takes no touch";
}

TEST_F(BlackBoardRankTest, AReplyOfTheListLeftBehindIsDroppedButClosesTheNotice) {
    BlackBoardRank* board = Open();
    board->showHaoxiaRank();
    board->showWenkuiRank();
    ASSERT_TRUE(NoticeShown());
    // The board asked for 97, 98 and 97 again, so a reply of type 98 belongs to a list no longer
    // shown. It adds no rows and starts no look-up, yet it ends the notice, and the 97 reply after
    // it still fills the board.
    ListReply(98, Ranked(5));
    EXPECT_TRUE(Rows(board).empty());
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(wire_.lookups.empty());
    ListReply(97, Ranked(1));
    EXPECT_EQ(Rows(board).size(), 1u);
}

TEST_F(BlackBoardRankTest, TheFirstThreeGetMedalsAndTheRestTheirPlace) {
    // With 3 rows every place has a medal; with 50 the numbered places are covered too.
    for (int n : {3, 50}) {
        SCOPED_TRACE(n);
        BlackBoardRank* board = Open();
        ListReply(97, Ranked(n));
        const std::vector<engine::Node*> rows = Rows(board);
        ASSERT_EQ(rows.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            engine::Node* row = rows[i];
            ASSERT_NE(row, nullptr);
            for (int medal = 1; medal <= 3; ++medal) {
                // Row i = 1 shows rank_2 and no other medal. Row i = 3 shows no medal, and its
                // rank_num reads "4".
                EXPECT_EQ(Shown(row, "rank_" + std::to_string(medal)), medal == i + 1);
            }
            EXPECT_EQ(Shown(row, "rank_num"), i >= 3);
            if (i >= 3) {
                EXPECT_EQ(Text(row, "rank_num"), std::to_string(i + 1));
            }
            // Follows the values made by Ranked: 5000 for the first row, 4980 for the third, 4510
            // for the fiftieth.
            EXPECT_EQ(Text(row, "score"), std::to_string(5000 - 10 * i));
            // No InfoReply is sent in this test, so the name stays blank and both gender icons
            // stay hidden.
            EXPECT_EQ(Text(row, "nickname"), "");
            EXPECT_FALSE(Shown(row, "profile_icon_0"));
            EXPECT_FALSE(Shown(row, "profile_icon_1"));
            // The row's user data is the user id itself stored in the pointer, not an address, so
            // it is cast back and must not be dereferenced. Row 0 carries 20001.
            EXPECT_EQ(static_cast<int>(reinterpret_cast<intptr_t>(row->getUserData())), 20001 + i);
            EXPECT_EQ(row->getParent()->getContentSize(), engine::Size(800, 80));
        }
        // One look-up for all of them.
        ASSERT_FALSE(wire_.lookups.empty());
        // wire_ is not cleared between the rounds, so back() picks this round's look-up; for n =
        // 50 its last id is 20050.
        EXPECT_EQ(wire_.lookups.back().kind, CommonCmdUtil::KIND_PLAYER_INFO);
        EXPECT_EQ(wire_.lookups.back().ids.size(), static_cast<size_t>(n));
        EXPECT_EQ(wire_.lookups.back().ids.back(), 20000 + n);
        ASSERT_TRUE(tap("close"));
        runPasses(1);
    }
}

TEST_F(BlackBoardRankTest, AnOddLastValueIsLeftOut) {
    BlackBoardRank* board = Open();
    CUtlVector<int> values;
    for (int v : {31, 300, 32, 200, 33}) values.AddToTail(v);
    // Called directly, because ListReply can only write whole pairs. The five values give (31,
    // 300) and (32, 200); the trailing 33 becomes neither a row nor an id to look up.
    board->onRankList(97, values, 0, 2);
    const std::vector<engine::Node*> rows = Rows(board);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Text(rows[1], "score"), "200");
    ASSERT_EQ(wire_.lookups.size(), 1u);
    EXPECT_EQ(wire_.lookups[0].ids, (std::vector<int>{31, 32}));
}

TEST_F(BlackBoardRankTest, TheOwnPlace) {
    const struct {
        int type, rank, value;
        const char* shownRank;
        const char* shownScore;
    } cases[] = {
        {97, -1, 0, "未上榜", "0"},
        {97, 12, 2499, "12", "2499"},
        {97, 0, 7, "0", "7"},
        // The type of the reply is not compared with the list shown.
        {98, 3, 40, "3", "40"},
    };
    BlackBoardRank* board = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        MyRankReply(c.type, c.rank, c.value);
        EXPECT_EQ(Text(board->GetRoot(), "Text_my_rank"), c.shownRank);
        EXPECT_EQ(Text(board->GetRoot(), "Text_my_score"), c.shownScore);
    }
}

TEST_F(BlackBoardRankTest, NamesFillTheRowsTheLookUpKnows) {
    BlackBoardRank* board = Open();
    ListReply(97, {{41, 90}, {42, 80}, {43, 70}});
    ASSERT_EQ(wire_.lookups.size(), 1u);
    // The answer is out of order, leaves out 42 and adds 99, which has no row, so names must be
    // matched by user id and not by position. Gender 0 shows profile_icon_0, gender 1 shows
    // profile_icon_1, and the unanswered row shows neither.
    InfoReply(wire_.lookups[0].requestId, {{43, "陈静", 0}, {41, "王小明", 1}, {99, "别人", 1}});
    const std::vector<engine::Node*> rows = Rows(board);
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* name;
        bool girl, boy;
    } expected[] = {{"王小明", false, true}, {"", false, false}, {"陈静", true, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(rows[i], "nickname"), expected[i].name);
        EXPECT_EQ(Shown(rows[i], "profile_icon_0"), expected[i].girl);
        EXPECT_EQ(Shown(rows[i], "profile_icon_1"), expected[i].boy);
    }
}

TEST_F(BlackBoardRankTest, TheNoticeGoesByItselfAndALateReplyStillFillsTheBoard) {
    BlackBoardRank* board = Open();
    ASSERT_TRUE(NoticeShown());
    tap("close");
    EXPECT_TRUE(OnScene(board)) << "the notice takes the touches while it stands";
    // Half a second before the limit and then half a second past it, so the check does not hang on
    // the exact frame in which the notice ends.
    advance(BlackBoardRank::kNoticeSeconds - 0.5);
    EXPECT_TRUE(NoticeShown());
    advance(1.0);
    EXPECT_FALSE(NoticeShown());
    // The timeout ends the notice only; a late reply for the list still shown is accepted as
    // usual.
    ListReply(97, Ranked(4));
    EXPECT_EQ(Rows(board).size(), 4u);
    ASSERT_TRUE(tap("close"));
    EXPECT_FALSE(OnScene(board));
}

TEST_F(BlackBoardRankTest, WithNoModuleToSendTheNoticeEndsAtOnceAndTheBoardSaysNotRanked) {
    // Has to come before Open, because the requests go out while the board opens.
    Connect(false);
    BlackBoardRank* board = Open();
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Text(board->GetRoot(), "Text_my_rank"), "未上榜");
    EXPECT_EQ(Text(board->GetRoot(), "Text_my_score"), "0");
    ExpectCurrentTab(board, "wenkui_btn");
    ASSERT_TRUE(tap("haoxia_btn")) << "the board stays usable";
    ExpectCurrentTab(board, "haoxia_btn");
    EXPECT_FALSE(NoticeShown());
}

TEST_F(BlackBoardRankTest, ALookUpThatCannotGoOutEndsTheNoticeAndSaysNotRanked) {
    BlackBoardRank* board = Open();
    MyRankReply(97, 5, 300);
    // Cuts off the look-up helper only. The rows are built from the list itself and still appear,
    // but the look-up that cannot be sent ends the notice and puts 未上榜 and 0 over the 5 and 300
    // just shown.
    CommonCmdUtil::Instance()->SetDelegate(nullptr);
    ListReply(97, Ranked(2));
    EXPECT_EQ(Rows(board).size(), 2u);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(Text(board->GetRoot(), "Text_my_rank"), "未上榜");
    EXPECT_EQ(Text(board->GetRoot(), "Text_my_score"), "0");
}

// Replies that come after the board went reach nothing (AddressSanitizer watches the freed board).
TEST_F(BlackBoardRankTest, RepliesAfterTheBoardWentReachNothing) {
    const struct {
        const char* how;
        bool replaceScene;
    } cases[] = {{"close button", false}, {"scene replaced", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Without this the second round would count two look-ups and fail the size check below.
        wire_.lookups.clear();
        BlackBoardRank* board = Open();
        ListReply(97, Ranked(3));
        ASSERT_EQ(wire_.lookups.size(), 1u);
        // Left unanswered, so its callback is still registered when the board goes.
        const int pending = wire_.lookups[0].requestId;
        // The second list is asked for; its notice has gone by itself.
        board->showHaoxiaRank();
        // The close button can only be tapped once the notice is out of the way.
        advance(BlackBoardRank::kNoticeSeconds + 0.5);
        if (c.replaceScene) {
            ReplaceScene();
        } else {
            ASSERT_TRUE(tap("close"));
        }
        runPasses(1);
        // The board has to unhook itself from both singletons however it goes, by its button or
        // with its scene. If either pointer stayed, the replies below would call into a board that
        // is gone.
        EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), nullptr);
        EXPECT_EQ(CommonCmdUtil::Instance()->GetCallback(pending), nullptr);
        InfoReply(pending, {{20001, "王小明", 1}});
        ListReply(98, Ranked(2));
        MyRankReply(98, 1, 10);
        ModalAlertDialog::EndNotify();
    }
}

TEST_F(BlackBoardRankTest, ClosingLeavesTheRankDelegateThatIsNoLongerTheBoard) {
    struct Other : RankingCmdUtil::IDelegate {
        void onRankList(int, CUtlVector<int>&, int, int) override { ++lists; }
        void onMyRankInfo(int, int, int) override {}
        void onOtherRankInfo(int, int, int, int) override {}
        int lists = 0;
    } other;
    Open();
    // Another listener takes over while the board is open, so on closing the board may clear the
    // delegate only if it is still the board itself.
    RankingCmdUtil::Instance()->SetDelegate(&other);
    // The opening requests are unanswered, so the notice would otherwise take the close tap.
    ModalAlertDialog::EndNotify();
    ASSERT_TRUE(tap("close"));
    runPasses(1);
    EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), &other);
    ListReply(97, Ranked(1));
    EXPECT_EQ(other.lists, 1);
}

// The HUD's fifth button asks "是否参与排行榜？"; only "同意" opens the board, showing the wenkui list.
TEST_F(BlackBoardRankTest, TheHudsRankQuestionOpensTheBoardWhenAgreed) {
    host::EngineJavaHelper::Clear();
    host::EngineJavaHelper::Register();
    engine::android::registerNatives();
    MainUI::ResetWindowOpeners();
    MainUI* hud = MainUI::createUI(nullptr);
    ASSERT_NE(hud, nullptr);
    scene_->addChild(hud);
    const struct {
        int answer;
        int boards;
    } cases[] = {{0, 0}, {1, 1}};
    // The refusal runs first: it must leave no board and no requests, so the agreed round can
    // count exactly one board and one pair of requests.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Buttons count from 0, so 4 is the fifth.
        hud->onClickButton(4);
        ASSERT_TRUE(host::EngineJavaHelper::IsShowing());
        EXPECT_EQ(host::EngineJavaHelper::Shown().back().title, "是否参与排行榜？");
        ASSERT_TRUE(host::EngineJavaHelper::Click(c.answer));
        runPasses(1);
        int boards = 0;
        // The HUD does not hand the board back, so it is looked for by type among the scene's
        // children.
        for (engine::Node* child : scene_->getChildren()) {
            if (auto* board = dynamic_cast<BlackBoardRank*>(child)) {
                ++boards;
                EXPECT_EQ(board->GetCurrentType(), BlackBoardRank::kWenkui);
            }
        }
        EXPECT_EQ(boards, c.boards);
        EXPECT_EQ(wire_.ranks, c.boards ? (Strings{"1 97 0 50", "2 97"}) : Strings{});
    }
    // Both registrations are held outside the fixture and would stay for later tests, so they are
    // undone here.
    host::EngineJavaHelper::Unregister();
    java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
}

TEST_F(BlackBoardRankTest, WithoutItsLayoutThereIsNoBoard) {
    // Both resource paths now point at the writable folder, where the layout is not found.
    // Creation then gives null instead of a half-built board, and nothing is asked for.
    engine::FileUtils::getInstance()->setSearchPaths({engine_.writablePath()});
    ResourceUtil::setFileNamePath(engine_.writablePath());
    EXPECT_EQ(BlackBoardRank::createIt(), nullptr);
    EXPECT_EQ(BlackBoardRank::OpenOnRunningScene(), nullptr);
    EXPECT_TRUE(wire_.ranks.empty());
}

}  // namespace
