/*
 * These tests drive a StageState through a recording parent: named requests, server packets and
 * dialog buttons go in, and the current child state, the sent packets and the parent's log are
 * read back. The child is either an EnterStage, which queries the server for a scene, or a stage
 * made by the factory registered for a scene id. A reply turns the query into a stage, and a
 * change of scene can turn the stage back into a query. The state needs OnInit before use and
 * OnShutdown before it is released.
 */
#include "stage/StageState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SpewCapture.h"
#include "StageSpineKit.h"
#include "engine/2d/Layer.h"
#include "game/Module.h"
#include "stage/EnterStage.h"
#include "stage/MainStage.h"
#include "util/ModalAlertDialog.h"

namespace {

using stagetest::Ints;
using stagetest::kYard;
using stagetest::Sent;
using stagetest::TestStage;

constexpr uint32_t kQuery = 0x125A01;
// The reply carries its result in the sub command: a scene id when entry is granted, 0 when it is
// refused.
constexpr uint32_t kReply = 0x145A01;

class StageStateTest : public stagetest::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        // The factory captures the fixture, so its table entry must not outlive the test;
        // SpineTest::TearDown resets the table. The stages it makes have no view and write to log.
        StageState::SetStageFactory(kYard, [this](GameState::IDelegate* p, int id) {
            return NiPointer<BasicStage>(new TestStage(p, id, false, &log));
        });
        state = new StageState(&parent);
        // This already sends the first query, so Queries() starts at 1 in every test here.
        state->OnInit();
    }
    void TearDown() override {
        // Tests that shut the state down themselves leave it null. The state goes before the base
        // TearDown, whose pass destroys a stage still waiting for the end of its pass while log,
        // which the stage's destructor writes to, is still there.
        if (state) state->OnShutdown();
        state = nullptr;
        SpineTest::TearDown();
    }
    int Queries() const {
        int n = 0;
        for (const Sent& s : parent.sent) n += s.opcode == kQuery;
        return n;
    }
    // This and Stage() return null when the current child is of the other kind, so they also tell
    // which kind it is. Fetch the pointer again after a state change, since the old child may be
    // gone.
    EnterStage* Entering() const { return dynamic_cast<EnterStage*>(state->GetCurrentState()); }
    TestStage* Stage() const { return dynamic_cast<TestStage*>(state->GetCurrentState()); }

    std::vector<std::string> log;
    NiPointer<StageState> state;
};

TEST_F(StageStateTest, StartsWithTheSceneQuery) {
    ASSERT_NE(Entering(), nullptr);
    EXPECT_EQ(Entering()->GetSceneId(), 0);
    EXPECT_EQ(parent.sent, (std::vector<Sent>{{kQuery, 0, ""}}));
    EXPECT_EQ(parent.dispatcher.Count(), 2);  // the state's handler and the query's
}

TEST_F(StageStateTest, RequestsByName) {
    struct Case {
        const char* name;
        std::function<void(StageState&)> call;
        const char* child;  // "enter N", "stage N" or "same"
        std::vector<std::string> parentLog;
        std::vector<std::string> stageLog;
    };
    // Names the state handles itself leave no trace in the parent's log: "EnterScene" with 7 and 9
    // just starts a query for scene 7. Unknown names go up with both numbers intact. A text
    // request is neither handled nor passed up, and a stage id without a factory keeps the current
    // child.
    const std::vector<Case> cases = {
        {"EnterScene: a new query", [](StageState& s) { s.ChangeState("EnterScene", 7, 9); }, "enter 7", {}, {}},
        {"enter_stage", [](StageState& s) { s.ChangeState("enter_stage", 8, 0); }, "enter 8", {}, {}},
        {"stage of a registered id", [](StageState& s) { s.ChangeState("stage", kYard, 0); }, "stage", {}, {}},
        {"stage of an unknown id", [](StageState& s) { s.ChangeState("stage", 100016, 0); }, "same", {}, {}},
        {"other names go up unchanged",
         [](StageState& s) {
             s.ChangeState("EnterWorld", 3, 100006);
             s.ChangeState("EnterDungeon", 12, 100009);
             s.ChangeState("Exit", 0, 0);
         },
         "same", {"change EnterWorld 3 100006", "change EnterDungeon 12 100009", "change Exit 0 0"}, {}},
        {"a text request is dropped", [](StageState& s) { s.ChangeState("EnterScene", "a", "b"); }, "same", {}, {}},
        {"the enter animation without a stage goes up",
         [](StageState& s) { s.RunCmd("PlayEnterSceneAnim", 1); }, "same", {"cmd PlayEnterSceneAnim 1"}, {}},
        {"the enter animation reaches the stage",
         [](StageState& s) {
             s.ChangeState("stage", kYard, 0);
             s.RunCmd("PlayEnterSceneAnim", 2);
         },
         "stage", {}, {"stage cmd PlayEnterSceneAnim 2"}},
        {"other commands go up past the stage",
         [](StageState& s) {
             s.ChangeState("stage", kYard, 0);
             s.RunCmd("MapTransmission", 407);
         },
         "stage", {"cmd MapTransmission 407"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent.log.clear();
        log.clear();
        // Each case starts from a fresh query for scene 0, whatever child the previous case left
        // behind.
        state->ChangeState("enter_stage", 0, 0);
        GameState* before = state->GetCurrentState();
        c.call(*state);
        // Made a std::string so that the comparisons below look at the text and not at pointers.
        const std::string child = c.child;
        if (child == "same") {
            EXPECT_EQ(state->GetCurrentState(), before);
        } else if (child == "stage") {
            ASSERT_NE(Stage(), nullptr);
            EXPECT_EQ(Stage()->GetSceneId(), kYard);
        } else {
            ASSERT_NE(Entering(), nullptr);
            // A new query object is required even though a query was already current.
            EXPECT_NE(state->GetCurrentState(), before);
            EXPECT_EQ("enter " + std::to_string(Entering()->GetSceneId()), child);
        }
        EXPECT_EQ(parent.log, c.parentLog);
        std::vector<std::string> stageLog;
        for (const std::string& line : log) {
            // The stage also logs its destruction and its scene commands here, so only lines that
            // begin with "stage cmd" are compared.
            if (line.rfind("stage cmd", 0) == 0) stageLog.push_back(line);
        }
        EXPECT_EQ(stageLog, c.stageLog);
    }
}

TEST_F(StageStateTest, AnIdWithoutAStageKeepsTheQueryAndSaysSo) {
    // Has to exist before the reply is delivered, or the message would be missed.
    testsupport::SpewCapture spew;
    GameState* entering = state->GetCurrentState();
    parent.Deliver(kReply, 100016);
    EXPECT_EQ(state->GetCurrentState(), entering);
    bool said = false;
    for (const auto& e : spew.Entries()) said |= e.text.find("scene 100016 has no stage in this build") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_TRUE(Dialogs().empty());
}

// The reply is handled inside a call on the query, which is replaced before that call returns. The
// second half does the same to a stage, so in both directions the old child must survive until the
// call has unwound.
TEST_F(StageStateTest, TheReplyReplacesTheQueryFromInsideItsOwnCall) {
    parent.Deliver(kReply, kYard);
    ASSERT_NE(Stage(), nullptr);
    // The stage asked to enter; the query's handler is gone from the module.
    EXPECT_EQ(parent.sent.back(), (Sent{0x125A02, 0, ""}));
    // The state's own handler stays, and the stage's handler has taken the place of the query's.
    EXPECT_EQ(parent.dispatcher.Count(), 2);
    engine::testing::runPasses(1);

    // The stage is replaced from inside its own change-scene packet (a scene of the same type): it lives
    // to the end of the pass.
    parent.Deliver(0x145A0C, stagetest::kBare);
    ASSERT_NE(Entering(), nullptr);
    EXPECT_EQ(Entering()->GetSceneId(), stagetest::kBare);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stage 900001 destroyed"), 0);
    engine::testing::runPasses(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stage 900001 destroyed"), 1);
    // One query from OnInit and one from the EnterStage that replaced the stage.
    EXPECT_EQ(Queries(), 2);
}

TEST_F(StageStateTest, ActionsReachTheChild) {
    struct Acting : TestStage {
        using TestStage::TestStage;
        void OnAction(const std::string& name) override { actions.push_back(name); }
        std::vector<std::string> actions;
    };
    Acting* acting = nullptr;
    // Registering the same id again replaces the factory from SetUp. The raw pointer is only
    // borrowed: the state owns the stage, which is still its current child when the actions are
    // read.
    StageState::SetStageFactory(kYard, [&acting](GameState::IDelegate* p, int id) {
        acting = new Acting(p, id, false, nullptr);
        return NiPointer<BasicStage>(acting);
    });
    state->OnAction("key_back");  // the query ignores it
    state->ChangeState("stage", kYard, 0);
    state->OnAction("key_back");
    ASSERT_NE(acting, nullptr);
    // Exactly one entry, so the action sent during the query was not kept and replayed to the
    // stage.
    EXPECT_EQ(acting->actions, (std::vector<std::string>{"key_back"}));
}

// The busy note of a world entry, on a running scene.
void ShowBusyNote() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Layer::create());
    engine::Director::getInstance()->runWithScene(scene);
    // Lets the director take up the scene before the note is started on it.
    engine::testing::runPasses(1);
    ModalAlertDialog::StartNotify("正在进入场景", 0);
}

TEST_F(StageStateTest, ARefusedQueryOffersARetryTwiceThenOnlyLeaving) {
    ShowBusyNote();
    ASSERT_NE(ModalAlertDialog::GetNoticeCover(), nullptr);
    // The first two refusals offer a retry as button 0 and leaving as button 1. The third has
    // leaving as its only button, so the same Press(0) now sends "Exit" to the parent instead of
    // another query.
    for (int failure = 1; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        parent.Deliver(kReply, 0);
        EXPECT_EQ(ModalAlertDialog::GetNoticeCover(), nullptr);
        // Answered dialogs stay in the list, so its size equals the number of refusals so far.
        ASSERT_EQ(Dialogs().size(), static_cast<size_t>(failure));
        const auto shown = Dialogs().back();
        EXPECT_EQ(shown.title, "错误");
        EXPECT_EQ(shown.message, "请求进入场景失败");
        EXPECT_EQ(shown.first, failure < 3 ? "重试" : "退出");
        EXPECT_EQ(shown.second, failure < 3 ? "退出" : "");
        Press(0);
        // The query from OnInit counts too: 2 after the first retry, 3 after the second, and still
        // 3 after the last dialog.
        EXPECT_EQ(Queries(), failure < 3 ? failure + 1 : 3);
    }
    EXPECT_EQ(parent.log, (std::vector<std::string>{"cmd Exit 0"}));
    // Leaving is only requested from the parent; the state keeps its query until the parent acts.
    EXPECT_NE(Entering(), nullptr);
}

TEST_F(StageStateTest, LeavingFromTheFirstDialogAndNoAnswerAfterTheStateWent) {
    parent.Deliver(kReply, 0);
    Press(1);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"cmd Exit 0"}));

    // The recording parent merely logged the exit, so the state is still alive and can be refused
    // again. This leaves a dialog open while the state goes away.
    parent.Deliver(kReply, 0);
    state->OnShutdown();
    state = nullptr;
    parent.log.clear();
    // The dialog still accepts the click, but its answer must reach neither the parent nor a new
    // query.
    Press(0);
    EXPECT_TRUE(parent.log.empty());
    EXPECT_EQ(Queries(), 1);
}

TEST_F(StageStateTest, ShutdownEndsTheStageAndLeavesNoHandler) {
    parent.Deliver(kReply, kYard);
    ASSERT_NE(Stage(), nullptr);
    state->OnShutdown();
    state = nullptr;
    EXPECT_EQ(parent.dispatcher.Count(), 0);
    parent.Deliver(0x145A0C, stagetest::kBare);  // reaches nothing
    EXPECT_TRUE(parent.log.empty());
    engine::testing::runPasses(1);
    // Exactly once, and only counted after a pass, since a stage may live to the end of the pass
    // in which it was dropped.
    EXPECT_EQ(std::count(log.begin(), log.end(), "stage 900001 destroyed"), 1);
}

// An id without a factory yields null, and registering a null factory removes the entry. A reset
// also drops the yard that SetUp registered, yet the hub can still be made afterwards.
TEST_F(StageStateTest, TheStageTableTakesAndDropsFactories) {
    EXPECT_EQ(StageState::CreateStage(&parent, 123), nullptr);
    StageState::SetStageFactory(123, [](GameState::IDelegate* p, int id) {
        return NiPointer<BasicStage>(new BasicStage(p, id));
    });
    NiPointer<BasicStage> made = StageState::CreateStage(&parent, 123);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSceneId(), 123);
    StageState::SetStageFactory(123, nullptr);
    EXPECT_EQ(StageState::CreateStage(&parent, 123), nullptr);
    StageState::ResetStageTable();
    EXPECT_EQ(StageState::GetStageTable().count(kYard), 0u);
    // The hub is built in.
    NiPointer<BasicStage> hub = StageState::CreateStage(&parent, 100006);
    EXPECT_NE(dynamic_cast<MainStage*>(static_cast<BasicStage*>(hub)), nullptr);
}

TEST_F(StageStateTest, ASocketModuleMakesItForEnterScene) {
    NiPointer<game::Module> module = new game::Module(&parent);
    NiPointer<GameState> made;
    for (const game::Module::StepRow& row : game::Module::GetStepTable()) {
        // A row may have no make function, hence the check before the call. If no row matches,
        // made stays null and the cast below fails the test.
        if (row.name == "EnterScene" && row.make) made = row.make(*module, 0, 0);
    }
    EXPECT_NE(dynamic_cast<StageState*>(static_cast<GameState*>(made)), nullptr);
}

}  // namespace
