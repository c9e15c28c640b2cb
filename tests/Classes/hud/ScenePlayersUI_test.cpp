#include "stage/ui/ScenePlayersUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"

namespace {

using hudtest::AnswerPlayerInfo;

class ScenePlayersTest : public hudtest::HudTest {
protected:
    // Each row as "name boy|girl|- vip1|vip2|-", in list order.
    static std::vector<std::string> Rows(ScenePlayersUI* window) {
        std::vector<std::string> rows;
        for (engine::ui::Widget* row : window->GetListView()->getItems()) {
            EXPECT_EQ(row->getContentSize().width, ScenePlayersUI::kRowWidth);
            EXPECT_EQ(row->getContentSize().height, ScenePlayersUI::kRowHeight);
            auto shown = [row](const char* name) {
                engine::Node* node = row->findChildByName(name);
                return node && node->isVisible();
            };
            auto* name = dynamic_cast<engine::ui::Text*>(row->findChildByName("txtName"));
            std::string text = name ? name->getString() : "<none>";
            text += shown("imgBoy") ? (shown("imgGirl") ? " both" : " boy") : (shown("imgGirl") ? " girl" : " -");
            const bool vip1 = shown("imgLeftVip1") && shown("imgRightVip1");
            const bool vip2 = shown("imgLeftVip2") && shown("imgRightVip2");
            const bool any = shown("imgLeftVip1") || shown("imgRightVip1") || shown("imgLeftVip2") || shown("imgRightVip2");
            text += vip1 && !vip2 ? " vip1" : vip2 && !vip1 ? " vip2" : any ? " mixed" : " -";
            rows.push_back(text);
        }
        return rows;
    }
};

TEST_F(ScenePlayersTest, NoStageOrNoPlayersSendsNothingAndShowsNothing) {
    SignIn(Account());
    for (bool withStage : {false, true}) {
        SCOPED_TRACE(withStage);
        if (withStage) StageWith({});
        lookups_.sent.clear();
        ScenePlayersUI* window = ScenePlayersUI::createUI();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getParent(), scene_);
        EXPECT_TRUE(lookups_.sent.empty());
        EXPECT_EQ(window->GetRecords().Count(), 0);
        EXPECT_TRUE(window->GetListView()->getItems().empty());
    }
    // Without a signed-in player there is no stage either.
    Game::Instance()->Reset();
    lookups_.sent.clear();
    ASSERT_NE(ScenePlayersUI::createUI(), nullptr);
    EXPECT_TRUE(lookups_.sent.empty());
}

// One request for the list as it was; rows in list order whatever the answer's order, each row with its
// player's gender and the answer's badge, a player the answer lacks still listed.
TEST_F(ScenePlayersTest, RowsFollowTheListWithGenderAndBadges) {
    SignIn(Account());
    StageWith({{20001, 1}, {kUser, 1}, {20002, 0}, {20003, 2}, {20004, 0}});
    ScenePlayersUI* window = ScenePlayersUI::createUI();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(lookups_.sent.size(), 1u);
    EXPECT_EQ(lookups_.sent[0].kind, CommonCmdUtil::KIND_PLAYER_INFO);
    EXPECT_EQ(lookups_.sent[0].ids, (std::vector<int>{20001, kUser, 20002, 20003, 20004}));
    EXPECT_TRUE(window->GetListView()->getItems().empty()) << "rows come with the answer";

    // Who comes after the opening is not listed.
    NiPointer<Player> late = stage_->GetPlayerManager().AllocatePlayer();
    late->SetId(20009);
    stage_->GetPlayerManager().AddPlayer(late);

    AnswerPlayerInfo(lookups_.sent[0].id, {{20004, "丁丁", 3, 0, 0},
                                           {20002, "乐乐", 2, 0, 1},
                                           {kUser, "张伟", 0, 0, 1},
                                           {20001, "小明", 1, 0, 1},
                                           {20009, "迟到", 2, 0, 1}});
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"小明 boy -", "张伟 boy -", "乐乐 girl vip1", " - -",
                                                      "丁丁 girl vip2"}));
    EXPECT_EQ(window->GetRecords()[2].vipKind, 2);
    EXPECT_EQ(window->GetRecords()[2].gender, 1) << "kept, though the row shows the player's own";
}

TEST_F(ScenePlayersTest, ClosingOrLosingTheSceneWithdrawsTheLookup) {
    SignIn(Account());
    StageWith({{kUser, 1}, {20001, 0}});
    for (bool button : {true, false}) {
        SCOPED_TRACE(button);
        lookups_.sent.clear();
        ScenePlayersUI* window = ScenePlayersUI::createUI();
        ASSERT_NE(window, nullptr);
        const int request = lookups_.sent.at(0).id;
        if (button) {
            Tap(window->findChildByName("btnClose"));
            EXPECT_EQ(Window<ScenePlayersUI>(), nullptr);
        } else {
            scene_ = engine::Scene::create();
            engine::Director::getInstance()->replaceScene(scene_);
        }
        engine::testing::runPasses(2);
        EXPECT_EQ(CommonCmdUtil::Instance()->GetCallback(request), nullptr);
        AnswerPlayerInfo(request, {{kUser, "张伟"}});  // reaches nothing
    }
    EXPECT_EQ(stage_->GetPlayerManager().GetPlayerCount(), 2) << "the windows took only references";
}

}  // namespace
