// The magic-cube module against the in-process devserver over loopback, through its own network manager and
// the desktop socket helper: the configuration, the silent sign-in with a role made from the launch name
// and gender, the dungeon, the quiz stage 100013 with its view, an answer walked into the right area and
// judged right by the server, and the results with the players' names.
#include <gtest/gtest.h>

#include <string>

#include "../ModuleLoopback.h"
#include "MagicCubeModule.h"
#include "StageModule.h"
#include "engine/ui/testing/UiTestKit.h"
#include "game/Game.h"
#include "magiccube/MagicCubeStage.h"
#include "magiccube/Module.h"
#include "stage/StageState.h"

namespace {

class MagicCubeLoopbackTest : public moduletest::ModuleLoopbackTest {
protected:
    // Quick games: the start in 1 s, 2 s to answer, short pauses.
    void BeforeStart() override { server_.Find<devserver::MagicCubeModule>()->SetTimes(1, 2, 100); }
    // The module is the game's state: it goes first.
    void TearDown() override {
        Game::Instance()->Reset();
        ModuleLoopbackTest::TearDown();
    }

    MagicCubeStage* Stage() const {
        auto* stages = module_ ? dynamic_cast<StageState*>(module_->GetCurrentStep()) : nullptr;
        return stages ? dynamic_cast<MagicCubeStage*>(stages->GetCurrentState()) : nullptr;
    }

    magiccube::Module* module_ = nullptr;
};

TEST_F(MagicCubeLoopbackTest, SignsInSilentlyEntersTheQuizAnswersRightAndSeesTheResultsWithNames) {
    Game::Instance()->ChangeStateByParam("MoFang|10002|a.png|小红|0|EnterDungeon:1:100013");
    module_ = dynamic_cast<magiccube::Module*>(Game::Instance()->GetGameState());
    ASSERT_NE(module_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Recorded("sign-in: user id 10002 -> account 10002"); }));
    ASSERT_TRUE(PumpUntil([&] { return Recorded("sign-in: role of account 10002 gender 0 created"); }));
    ASSERT_TRUE(PumpUntil([&] { return Recorded("dungeon 1 scene 100013 accepted"); }));
    ASSERT_TRUE(PumpUntil([&] { return Stage() && Stage()->GetCubeView() && Recorded("user 10002 entered scene 100013"); }));

    ASSERT_TRUE(PumpUntil([&] { return RecordedStart("magic-cube: question 1 of 3 to 10002"); }));
    // The first question's right answer is the third: the child walks into its area.
    ASSERT_TRUE(PumpUntil([&] { return Stage()->GetCubeView()->GetQuestionSn() == 1; }));
    Stage()->OnOptionSelected(3);
    devserver::StageModule::Point target;
    ASSERT_TRUE(PumpUntil([&] { return server_.Find<devserver::StageModule>()->LastTargetOfUser(10002, &target); }));
    EXPECT_GE(target.x, 195.0f);
    EXPECT_LE(target.x, 345.0f);
    EXPECT_GE(target.y, 470.0f);
    EXPECT_LE(target.y, 570.0f);
    ASSERT_TRUE(PumpUntil([&] { return Recorded("magic-cube: question 1 by 10002: right"); }));
    ASSERT_TRUE(PumpUntil([&] { return RecordedStart("magic-cube: results to 10002: 30 + 10"); }));
    // The result window asks for the names; its rows show them.
    ASSERT_TRUE(PumpUntil([&] {
        return engine::testing::findNode("text:张小刚") != nullptr && engine::testing::findNode("text:刘小丽") != nullptr;
    })) << "the residents' names";
}

}  // namespace
