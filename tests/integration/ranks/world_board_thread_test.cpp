// The world's rank board against the in-process devserver over loopback: both lists and the own place
// over the game socket (network manager, desktop socket helper, the devserver's ranks service), names and
// genders from the player-data service's look-up, for the launch account 10003.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../RankBoardLoopback.h"
#include "PlayerDataModule.h"
#include "RanksModule.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "stage/ui/BlackBoardRank.h"
#include "util/ModalAlertDialog.h"
#include "util/RankingCmdUtil.h"

namespace {

// A null parent, an absent child and a child that is not a Text all give "<missing>", so an
// equality check on a lost label fails with a readable value instead of a null dereference.
std::string TextOf(engine::Node* parent, const std::string& name) {
    auto* text = parent ? dynamic_cast<engine::ui::Text*>(parent->findChildByName(name)) : nullptr;
    return text ? text->getString() : "<missing>";
}

// False stands for an absent child as well as a hidden one.
bool Shown(engine::Node* parent, const std::string& name) {
    engine::Node* node = parent ? parent->findChildByName(name) : nullptr;
    return node && node->isVisible();
}

// Signed in as 10003.
class WorldBoardIntegration : public ranktest::RankBoardLoopback {
protected:
    // This account is twelfth in the first list and absent from the second, so one sign-in covers
    // both forms of the own place.
    WorldBoardIntegration() : RankBoardLoopback(10003) {}

    static std::vector<engine::Node*> Rows(BlackBoardRank* board) {
        std::vector<engine::Node*> rows;
        for (engine::ui::Widget* item : board->GetRankBoard()->getItems()) {
            // The list's items are wrappers; the row with the labels is the child under kRowTag.
            // An item without it adds a null, which TextOf and Shown accept.
            rows.push_back(item->getChildByTag(BlackBoardRank::kRowTag));
        }
        return rows;
    }
    static bool Named(BlackBoardRank* board, size_t count) {
        const auto rows = Rows(board);
        // The size is compared first, so with a count above zero rows.back() is never reached on
        // an empty list.
        return rows.size() == count && TextOf(rows.back(), "nickname") != "";
    }
};

TEST_F(WorldBoardIntegration, TheWenkuiListWithNamesAndTheOwnPlaceThenTheHaoxiaListWithout) {
    ASSERT_TRUE(Connect());

    BlackBoardRank* board = BlackBoardRank::OpenOnRunningScene();
    ASSERT_NE(board, nullptr);
    // The names and the own place come by separate requests, so the wait covers both before
    // anything is compared.
    ASSERT_TRUE(PumpUntil([&] { return Named(board, 50) && TextOf(board->GetRoot(), "Text_my_rank") != ""; }));
    EXPECT_FALSE(ModalAlertDialog::GetNoticeCover());
    // Each entry pairs a user id with a score, in rank order. The expected values come from the
    // server's own list, not from literals.
    const auto& wenkui = server.Find<devserver::RanksModule>()->Lists().at(97);
    const devserver::AccountStore& store = server.Find<devserver::PlayerDataModule>()->Store();
    const auto rows = Rows(board);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const devserver::Account* account = store.Find(wenkui[i].first);
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(TextOf(rows[i], "nickname"), account->name);
        EXPECT_EQ(TextOf(rows[i], "score"), std::to_string(wenkui[i].second));
        EXPECT_TRUE(Shown(rows[i], "profile_icon_" + std::to_string(account->gender)));
        // Rows 0 to 2 show no number; from row 3, the fourth place, it is visible.
        EXPECT_EQ(Shown(rows[i], "rank_num"), i >= 3);
    }
    // Rows count from 0 and places from 1: row 11 is place "12", and its score is
    // wenkui[11].second.
    EXPECT_EQ(TextOf(rows[11], "nickname"), "张伟");
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_my_rank"), "12");
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_my_score"), std::to_string(wenkui[11].second));

    ASSERT_TRUE(engine::testing::tap("haoxia_btn"));
    // The old rows must be gone before the next wait, or its 50 named rows could still be those of
    // the first list.
    EXPECT_TRUE(Rows(board).empty());
    ASSERT_TRUE(PumpUntil([&] { return Named(board, 50) && TextOf(board->GetRoot(), "Text_my_rank") == "未上榜"; }));
    EXPECT_EQ(TextOf(board->GetRoot(), "Text_my_score"), "0");
    // The user data is the user id itself, widened through intptr_t into a pointer value. It is no
    // address and must not be dereferenced.
    EXPECT_EQ(Rows(board)[0]->getUserData(),
              reinterpret_cast<void*>(static_cast<intptr_t>(server.Find<devserver::RanksModule>()->Lists().at(98)[0].first)));

    ASSERT_TRUE(engine::testing::tap("close"));
    engine::testing::runPasses(1);
    EXPECT_EQ(RankingCmdUtil::Instance()->GetDelegate(), nullptr);
}

}  // namespace
