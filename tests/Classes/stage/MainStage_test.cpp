#include "stage/MainStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountStore.h"
#include "AppStageKit.h"
#include "HubPlan.h"
#include "engine/ui/widgets/Button.h"
#include "stage/MainStageUI.h"
#include "stage/Map.h"
#include "util/SoundConfigUtil.h"

namespace {

using stagetest::ChildrenOf;
using stagetest::Sent;

// A parent that, like the socket module, replaces the whole stage state when the stage asks for the dungeon:
// from inside the stage's own touch callback.
class LeavingParent : public stagetest::RecordingParent {
public:
    void ChangeState(const std::string& name, int a, int b) override {
        RecordingParent::ChangeState(name, a, b);
        if (name == "EnterDungeon") children.Shutdown();
    }
    GameStateManager children;
};

// The hub on the app's own resources, under a stage state, entered at the hub's entry point.
class MainStageTest : public stagetest::AppStageTest {
protected:
    void TearDown() override {
        leaving.children.Shutdown();
        engine::testing::runPasses(1);
        SoundConfigUtil::Reset();
        AppStageTest::TearDown();
    }
    void Open(int grade = 3) {
        SetGrade(grade);
        leaving.children.SetGameState(NiPointer<GameState>(new StageState(&leaving)));
        leaving.Deliver(0x145A01, MainStage::kSceneId);
        hub = dynamic_cast<MainStage*>(State()->GetCurrentState());
        ASSERT_NE(hub, nullptr);
        ASSERT_NO_FATAL_FAILURE(EnterAt(leaving, 1136, 1000));
        view = static_cast<MainStageScene*>(hub->GetSceneView());
    }
    StageState* State() const { return static_cast<StageState*>(leaving.children.GetGameState()); }
    // The actor's grade, as world entry would have read it.
    void SetGrade(int grade) {
        devserver::Account account;
        account.userId = stagetest::kLocalUser;
        account.grade = grade;
        CUtlBuffer b;
        devserver::EncodePlayerRecord(account, 1766000000, b);
        actor->InitData(b);
    }
    // A touch at a node's point, given in the node's own space.
    static void TouchAt(engine::Node* node, const engine::Vec2& local, engine::EventTouch::Phase phase) {
        engine::testing::touch(phase, node->convertToWorldSpace(local));
    }
    static engine::Vec2 Middle(engine::Node* node) {
        return engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
    }
    void Click(engine::Node* node) {
        TouchAt(node, Middle(node), engine::EventTouch::Phase::Began);
        TouchAt(node, Middle(node), engine::EventTouch::Phase::Ended);
        engine::testing::runPasses(1);
    }
    engine::Node* Sprite() const {
        return view->GetItemLayer()->getChildByName("nodeMagic")->getChildByName("sprite");
    }

    LeavingParent leaving;
    MainStage* hub = nullptr;
    MainStageScene* view = nullptr;
};

TEST(HubMap, TheWalkMapIsItsPlan) {
    engine::testing::EngineScope engine;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
    engine::FileUtils::getInstance()->setSearchPaths({"res/stage/100006"});
    NiPointer<stage::Map> map = new stage::Map;
    ASSERT_TRUE(map->Init("map.jpg"));
    ASSERT_EQ(map->GetColumnCount(), 227);
    ASSERT_EQ(map->GetRowCount(), 128);
    // A pixel of the plan: open ground is white; beyond the picture nothing is.
    auto white = [](int x, int y) {
        if (x < 0 || x >= 2272 || y < 0 || y >= 1280) return false;
        return stagetest::kHubPlan[y / stagetest::kHubPlanPixels][x / stagetest::kHubPlanPixels] == '.';
    };
    int mismatches = 0;
    int walkable = 0;
    for (int row = 0; row < map->GetRowCount(); ++row) {
        for (int column = 0; column < map->GetColumnCount(); ++column) {
            // A cell is walkable when its middle and its four corners are.
            const int x = column * 10;
            const int y = row * 10;
            const bool expected = white(x + 5, y + 5) && white(x, y) && white(x + 10, y) && white(x, y + 10) &&
                                  white(x + 10, y + 10);
            walkable += expected ? 1 : 0;
            if (map->IsWalkable(x + 5, y + 5) != expected) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(walkable, 20000);
}

TEST_F(MainStageTest, TheMagicCubeEntersTheGradesRoomOnce) {
    const struct {
        int grade;
        std::string request;
    } cases[] = {{0, "change EnterDungeon 10 100007"},
                 {1, "change EnterDungeon 10 100007"},
                 {6, "change EnterDungeon 15 100012"},
                 {7, "change EnterDungeon 10 100007"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        NewActor();
        leaving.log.clear();
        Open(c.grade);
        ASSERT_EQ(actor->GetGrade(), c.grade);
        Click(Sprite());
        // The stage state went from inside the touch; the stage lives to the end of the pass.
        EXPECT_EQ(leaving.log, (std::vector<std::string>{"scene 0", c.request}));
        EXPECT_EQ(leaving.children.GetGameState(), nullptr);
        Click(Sprite());
        EXPECT_EQ(leaving.log.size(), 2u);
        engine::testing::runPasses(1);
    }
    EXPECT_EQ(MainStage::MagicCubeScene(0), 100013);
}

TEST_F(MainStageTest, ATouchThatLeavesTheSpriteEntersNothingAndDoesNotWalk) {
    Open();
    leaving.log.clear();
    owner.sent.clear();
    TouchAt(Sprite(), Middle(Sprite()), engine::EventTouch::Phase::Began);
    TouchAt(Sprite(), Middle(Sprite()) + engine::Vec2(400, 0), engine::EventTouch::Phase::Ended);
    engine::testing::runPasses(1);
    EXPECT_TRUE(leaving.log.empty());
    EXPECT_TRUE(owner.sent.empty());  // the sprite kept the touch from the ground
}

TEST_F(MainStageTest, OnlyTheTeachingBuildingsButtonWorksAndOnlyOnce) {
    Open();
    leaving.log.clear();
    engine::Node* bg = view->GetBgLayer();
    for (int i : {1, 2, 4, 5, 6}) {
        SCOPED_TRACE(i);
        auto* button = static_cast<engine::ui::Button*>(bg->getChildByName("btn" + std::to_string(i)));
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(button->isBright());
        Click(button);
    }
    EXPECT_TRUE(leaving.log.empty());
    engine::Node* door = bg->getChildByName("btn3");
    Click(door);
    Click(door);
    EXPECT_EQ(leaving.log, (std::vector<std::string>{"cmd MapTransmission 407"}));
}

TEST_F(MainStageTest, HudButtonZeroOpensTheHelpWhichClosesAlone) {
    Open();
    HelpUI* help = stagetest::PressOnHud<HelpUI, MainStageUI>(view, MainStageUI::kHelpButton);
    ASSERT_NE(help, nullptr);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    EXPECT_FLOAT_EQ(help->GetRoot()->getPosition().y, HelpUI::kSlideFrom);
    engine::testing::advance(0.6);
    EXPECT_FLOAT_EQ(help->GetRoot()->getPosition().y, 0);
    Click(help->GetRoot()->findChildByName("btnClose"));
    EXPECT_TRUE(ChildrenOf<HelpUI>(running).empty());
    EXPECT_EQ(view->getParent(), running);
}

TEST_F(MainStageTest, TheHubsMusicPlaysOnceAndStopsWithTheStage) {
    Open();
    ASSERT_NE(SoundConfigUtil::GetChannel(MainStageScene::kMusic), nullptr);
    // Entering the hub again, as a change of scene does: the old stage goes, the new one plays.
    State()->ChangeState("stage", MainStage::kSceneId, 0);
    EXPECT_NE(SoundConfigUtil::GetChannel(MainStageScene::kMusic), nullptr);
    leaving.children.Shutdown();
    EXPECT_EQ(SoundConfigUtil::GetChannel(MainStageScene::kMusic), nullptr);
}

}  // namespace
