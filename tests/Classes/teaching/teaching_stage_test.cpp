/*
 * Runs the teaching hall under a parent that records packets, and checks which boards appear on
 * the view's layers and which commands go out. Open is the common start: it sets the task history,
 * builds and enters the stage, delivers the NPC list and clears the recorded traffic. Scene
 * commands are read from the parent, task reports from the owner. A test that opens the hall more
 * than once shuts the stage down, drops its pointer and empties the parent's scenes in between.
 */
#include "stage/teaching/TeachingStage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../stage/AppStageKit.h"
#include "../stage/StageTestKit.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/KongZiBoardUI.h"
#include "stage/ui/BlackBoardRank.h"
#include "util/RankingCmdUtil.h"
#include "vesk/Vesk.h"

namespace {

using stagetest::ChildrenOf;
using stagetest::Ints;
using stagetest::Sent;

constexpr int kHall = 100016;
constexpr int kEntryX = 568;
constexpr int kEntryY = 560;

// The length is taken from the write position, so zero bytes inside the packet body survive.
std::string BodyOf(const std::function<void(CUtlBuffer&)>& write) {
    CUtlBuffer b;
    write(b);
    return std::string(reinterpret_cast<const char*>(b.Base()), static_cast<size_t>(b.TellPut()));
}

// The hall on the app's own resources under a recording parent, its NPCs as the server lists them.
class TeachingStageTest : public stagetest::AppStageTest {
protected:
    // Shutdown comes before the reference is dropped, and two passes run while the engine is still
    // up. A test that has shut the stage down itself sets the pointer to null, so that it is not
    // done again here.
    void TearDown() override {
        if (stage) stage->OnShutdown();
        stage = nullptr;
        engine::testing::runPasses(2);
        AppStageTest::TearDown();
    }
    // The task history the server sends: these tasks done long ago.
    void SetDoneTasks(const std::vector<int>& done) {
        // After a leading 0 the body holds the count, then an id and a time for each task. An
        // empty list ends at the count 0.
        PacketBase list(0x145700, 0);
        list.GetBody().PutInt(0);
        list.GetBody().PutInt(static_cast<int>(done.size()));
        for (int tid : done) {
            list.GetBody().PutInt(tid);
            list.GetBody().PutInt(1700000000);
        }
        actor->GetTaskManager().OnPacketArrived(list);
    }
    std::vector<int> Completed() const {
        std::vector<int> ids;
        for (const Sent& sent : owner.sent) {
            // A report whose body is not exactly four bytes becomes -1, so it fails the comparison
            // instead of slipping out of the list.
            if (sent.opcode == 0x125700 && sent.sub == 2) ids.push_back(sent.body.size() == 4 ? *reinterpret_cast<const int*>(sent.body.data()) : -1);
        }
        return ids;
    }
    // Initialised, entered at the hall's entry point, its scene running, the NPCs listed.
    void Open(bool guideDone = true) {
        // The history has to arrive before the stage is built, because the guide's appearance
        // depends on whether kGuideTask is in it.
        SetDoneTasks(guideDone ? std::vector<int>{TeachingStage::kGuideTask} : std::vector<int>{});
        stage = new TeachingStage(&parent, kHall);
        stage->OnInit();
        ASSERT_NO_FATAL_FAILURE(EnterAt(parent, kEntryX, kEntryY));
        view = static_cast<TeachingScene*>(stage->GetSceneView());
        ASSERT_NE(view, nullptr);
        parent.Deliver(0x145A08, 1, BodyOf([](CUtlBuffer& b) {
            const stagetest::NpcRecord npcs[] = {{1070, 10610070, 300, 330, "孔老师"},
                                                 {1072, 10610072, 580, 320, "班主任"},
                                                 {1073, 10610073, 900, 300, "小书童"},
                                                 {2001, 10610001, 200, 500, "校长爷爷"}};
            // The count must match the records that follow it.
            b.PutInt(4);
            for (const auto& npc : npcs) npc.Write(b);
        }));
        // Traffic from entering and listing is dropped, so tests can compare the whole of
        // parent.sent with what they caused themselves.
        parent.sent.clear();
    }
    // A missing NPC is recorded as a failure but ends just this helper, not the calling test. The
    // pass after the touch lets deferred work finish before the test looks.
    void Touch(int npcId) {
        NiPointer<Npc> npc = stage->GetNpcManager().GetNpc(npcId);
        ASSERT_TRUE(npc);
        npc->OnTouchBegan();
        engine::testing::runPasses(1);
    }
    template <class T>
    std::vector<T*> OnUi() const {
        return ChildrenOf<T>(view->GetUiLayer());
    }

    NiPointer<TeachingStage> stage;
    // Not owned: it is good for as long as the stage's scene lives, and Open sets it afresh.
    TeachingScene* view = nullptr;
};

TEST_F(TeachingStageTest, NoSceneOfTheAppsTableLeadsHere) {
    for (const auto& row : StageState::GetStageTable()) {
        // Each factory is really run, since the kind of stage is known only from the object it
        // makes.
        NiPointer<BasicStage> made = row.second(&parent, row.first);
        EXPECT_EQ(dynamic_cast<TeachingStage*>(static_cast<BasicStage*>(made)), nullptr) << row.first;
    }
}

TEST_F(TeachingStageTest, TheNpcsStandOnTheirLayersAndTheirTouchesGoTheirWays) {
    Open();
    for (int id : {1070, 1072, 1073, 2001}) {
        NiPointer<Npc> npc = stage->GetNpcManager().GetNpc(id);
        ASSERT_TRUE(npc) << id;
        ASSERT_TRUE(npc->GetAvatar() && npc->GetAvatar()->GetCurrentBody()) << id;
        // 1073 is the one NPC of the four on the background layer; the others share the item
        // layer.
        EXPECT_EQ(npc->GetAvatar()->GetCurrentBody()->GetNode()->getParent(), id == 1073 ? view->GetBgLayer() : view->GetItemLayer()) << id;
    }
    // The contest's board opens at once, with no question and no touch packet.
    Touch(1070);
    EXPECT_EQ(OnUi<KongZiBoardUI>().size(), 1u);
    EXPECT_TRUE(parent.sent.empty());
    EXPECT_TRUE(Dialogs().empty());

    // Each touch of the teacher opens a board of its own.
    Touch(1072);
    Touch(1072);
    EXPECT_EQ(OnUi<MainBoardUI>().size(), 2u);
    for (MainBoardUI* board : OnUi<MainBoardUI>()) EXPECT_EQ(board->GetDelegate(), static_cast<TeachingStage*>(stage));
    EXPECT_TRUE(parent.sent.empty());

    // With no board of its own here, this NPC's touch goes to the server as sub-command 4 carrying
    // its id.
    Touch(2001);
    EXPECT_EQ(parent.sent, (std::vector<Sent>{{0x125A08, 4, Ints({2001})}}));
}

TEST_F(TeachingStageTest, TheFirstVisitGuidePointsAtTheTeacherUntilItsTaskIsDone) {
    Open(true);
    EXPECT_EQ(stage->GetGuide(), nullptr);
    stage->OnShutdown();
    stage = nullptr;
    parent.scenes.clear();

    // The empty history sent now has to replace the one from the first visit, or no guide would
    // appear.
    Open(false);
    TeacherGuideStep* guide = stage->GetGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GetTaskId(), TeachingStage::kGuideTask);
    EXPECT_EQ(guide->getParent(), view->GetUiLayer());
    EXPECT_EQ(guide->GetStep(), 1);
    EXPECT_TRUE(Completed().empty());
    Touch(1072);  // its one step used up: the task is reported and the guide goes
    // The guide is read after it has left the layer, so the stage must still hold it once it is
    // done.
    EXPECT_TRUE(guide->IsDone());
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_EQ(Completed(), std::vector<int>{TeachingStage::kGuideTask});
    // The touch that uses up the guide's step also opens the teacher's board as usual.
    EXPECT_EQ(OnUi<MainBoardUI>().size(), 1u);
}

TEST_F(TeachingStageTest, TheResultsGoOutAsSceneCommands) {
    Open();
    // Arguments travel in call order as plain ints, and a negative value such as -7 passes
    // unchanged. The two cases through a board expect the same packet as a direct call to the
    // stage.
    const struct {
        std::function<void()> send;
        Sent expected;
    } cases[] = {
        {[&] { stage->SendFinishStudy(3); }, {0x125A0D, 10, Ints({3})}},
        {[&] { stage->SendGotFullMarks(-7); }, {0x125A0D, 11, Ints({-7})}},
        {[&] { stage->SendFinishNewStudy(123456); }, {0x125A0D, 12, Ints({123456})}},
        {[&] { stage->SendBeatMonsterNumber(1, 100, 4); }, {0x125A0D, 13, Ints({1, 100, 4})}},
        // Through the teacher board, as the unit picker reports.
        {[&] { static_cast<SelectUnitUI::IDelegate*>(MainBoardUI::CreateUI(static_cast<TeachingStage*>(stage)))->SendFinishStudy(2); },
         {0x125A0D, 10, Ints({2})}},
        {[&] { static_cast<SelectUnitUI::IDelegate*>(MainBoardUI::CreateUI(static_cast<TeachingStage*>(stage)))->SendBeatMonsterNumber(2, 85, 1); },
         {0x125A0D, 13, Ints({2, 85, 1})}},
    };
    for (const auto& c : cases) {
        parent.sent.clear();
        c.send();
        EXPECT_EQ(parent.sent, std::vector<Sent>{c.expected}) << c.expected.sub;
    }
}

TEST_F(TeachingStageTest, EnteringWalksTheChildEightyToAHundredPointsUpAndLeft) {
    for (uint32_t seed : {1u, 7u, 20240611u, 99u}) {
        SCOPED_TRACE(seed);
        Vesk::SeedRandomEngines(seed);
        const int u = Vesk::RandomLong(TeachingStage::kWalkLow, TeachingStage::kWalkHigh);
        const int v = Vesk::RandomLong(TeachingStage::kWalkLow, TeachingStage::kWalkHigh);
        // Seeding again makes the stage draw the same two numbers as u and v. This holds while the
        // walk's x and then y are the first draws inside Open; an earlier draw there would shift
        // both.
        Vesk::SeedRandomEngines(seed);
        Open();
        NiPointer<Player> me = stage->GetPlayerManager().GetPlayer(stagetest::kLocalUser);
        ASSERT_TRUE(me);
        // The draws are negative and count double: u = -45 would give 568 - 90 = 478. The limits
        // of 80 to 100 points therefore stand for draws from -50 to -40.
        EXPECT_EQ(me->GetTargetX(), kEntryX + 2 * u);
        EXPECT_EQ(me->GetTargetY(), kEntryY + 2 * v);
        EXPECT_GE(kEntryX - me->GetTargetX(), 80);
        EXPECT_LE(kEntryX - me->GetTargetX(), 100);
        EXPECT_GE(kEntryY - me->GetTargetY(), 80);
        EXPECT_LE(kEntryY - me->GetTargetY(), 100);
        EXPECT_TRUE(me->IsMoving()) << "the hall's floor leads there";
        stage->OnShutdown();
        stage = nullptr;
        parent.scenes.clear();
    }
}

TEST_F(TeachingStageTest, TheHudsFirstButtonOpensTheHelperWhoseAnimationLoops) {
    Open();
    BaiShiTongUI* helper =
        stagetest::PressOnHud<BaiShiTongUI, MainButtonTeachingUI>(view, MainButtonTeachingUI::kHelperButton);
    ASSERT_NE(helper, nullptr);
    // The helper is looked for on the running scene after closing, not on the view's UI layer.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    engine::Node* anim = helper->GetRoot()->findChildByName("FileNode_2");
    ASSERT_NE(anim, nullptr);
    // The timeline is found among the node's actions by the node's own tag, so it must be started
    // under that tag.
    auto* timeline = dynamic_cast<engine::ui::Timeline*>(anim->getActionByTag(anim->getTag()));
    ASSERT_NE(timeline, nullptr);
    // Time passes first, because a timeline that has just started would count as playing even if
    // it ran once.
    engine::testing::advance(2.5);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
    ASSERT_TRUE(engine::testing::tap("Button_1"));
    engine::testing::runPasses(1);
    EXPECT_TRUE(ChildrenOf<BaiShiTongUI>(running).empty());
}

TEST_F(TeachingStageTest, TheRankQuestionAgreedPutsTheBlackboardRankOnTheUiLayer) {
    Open();
    auto* blackboard = dynamic_cast<engine::ui::Widget*>(view->GetBgLayer()->getChildByName("btn1"));
    ASSERT_NE(blackboard, nullptr);
    EXPECT_FALSE(blackboard->isTouchEnabled());
    // The button takes no touches itself, so the handlers are called directly, the stage's first
    // and the view's later. Both must raise the question.
    stage->onClickBlackboardButton();
    ASSERT_EQ(Dialogs().size(), 1u);
    // Answer 0 declines and leaves the layer empty; answer 1 below agrees.
    Press(0);
    EXPECT_TRUE(OnUi<BlackBoardRank>().empty());
    view->onClickBlackboard(nullptr);
    Press(1);
    ASSERT_EQ(OnUi<BlackBoardRank>().size(), 1u);
    EXPECT_EQ(OnUi<BlackBoardRank>()[0]->GetCurrentType(), BlackBoardRank::kWenkui);
    // The singleton outlives this test, so its delegate is cleared before the rank board goes
    // away.
    RankingCmdUtil::Instance()->SetDelegate(nullptr);
}

TEST_F(TeachingStageTest, LeavingClosesTheBoardsThatReportToTheStage) {
    Open();
    Touch(1070);
    Touch(1072);
    MainBoardUI* board = OnUi<MainBoardUI>().at(0);
    // Retained so that it can still be examined, and still report, after the shutdown has taken it
    // off the layer.
    board->retain();
    stage->OnShutdown();
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_EQ(board->GetDelegate(), nullptr);
    EXPECT_TRUE(OnUi<KongZiBoardUI>().empty());
    parent.sent.clear();
    // With its delegate gone, a late report from the picker has to end at the board without a
    // packet.
    static_cast<SelectUnitUI::IDelegate*>(board)->SendFinishStudy(1);
    EXPECT_TRUE(parent.sent.empty());
    board->release();
    stage = nullptr;
}

}  // namespace
