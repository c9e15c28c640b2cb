#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "stage/ui/MainUI.h"
#include "stage/ui/PlayerInfoUI.h"
#include "stage/ui/ScenePlayersUI.h"
#include "stage/ui/SettingupUI.h"

namespace {

class HudButtonsTest : public hudtest::HudTest {
protected:
    template <typename T>
    int Count() const {
        int n = 0;
        for (engine::Node* child : scene_->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
        return n;
    }
};

// Buttons 1, 2 and 3 of the HUD open the players list, the settings and the player's card on the running
// scene; the rank board is not part of these windows.
TEST_F(HudButtonsTest, ButtonsOneToThreeOpenTheirWindows) {
    SignIn(Account());
    StageWith({{kUser, 1}});
    MainUI* hud = MainUI::createUI(nullptr);
    ASSERT_NE(hud, nullptr);
    scene_->addChild(hud);
    hud->onClickButton(1);
    EXPECT_EQ(Count<ScenePlayersUI>(), 1);
    EXPECT_EQ(lookups_.Last(CommonCmdUtil::KIND_PLAYER_INFO).ids, std::vector<int>{kUser});
    hud->onClickButton(2);
    EXPECT_EQ(Count<SettingupUI>(), 1);
    hud->onClickButton(3);
    EXPECT_EQ(Count<PlayerInfoUI>(), 1);
    EXPECT_EQ(lookups_.Last(CommonCmdUtil::KIND_SITE_NAME).ids, std::vector<int>{kUser});

}

}  // namespace
