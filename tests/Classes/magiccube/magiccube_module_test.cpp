// The magic-cube module: its launch text, the meeting of the loading animation and the role choice that
// enters the dungeon once, the hand-over to a stage, the silent sign-in and the rule for a long absence.
#include <gtest/gtest.h>

#include "MagicCubeModuleKit.h"
#include "engine/ui/layout/Timeline.h"
#include "login/Login.h"
#include "stage/BasicStage.h"

namespace {

using namespace cubetest;
using magiccube::LoadingScene;

// These tests drive the module through its launch text, its commands, the host's callbacks and a
// clock moved by hand. They then compare the recorded steps, the packets sent, the dialogs and the
// running scene. A module opened by the fixture starts its loading scene, and the dungeon is
// requested once the intro has played and the role has been chosen. Game, director, connection and
// message box are reached through static calls and shared by the cases, so a test with several
// rounds resets the game before it opens the next module.
constexpr int kRecordingStage = 900100;

// A stage that writes down the commands its state passes to it.
class CommandStage : public BasicStage {
public:
    // The log is borrowed, not owned, so the string list has to outlive the stage that writes to
    // it.
    CommandStage(GameState::IDelegate* parent, int id, Strings* log) : BasicStage(parent, id), m_log(log) {}
    // Does not call the base, so a command ends here and is not passed up again. The value is
    // joined to the name: 7 gives "PlayEnterSceneAnim 7".
    void RunCmd(const std::string& name, int value) override { m_log->push_back(name + " " + std::to_string(value)); }

private:
    Strings* m_log;
};

class CubeModuleTest : public CubeModuleFixture {};

// The text is cut at each '|' and the first piece is only a tag. Fewer than six pieces give
// nothing at all, even when the id among them is readable; pieces after the sixth are ignored.
TEST_F(CubeModuleTest, TheLaunchTextGivesSixItemsOrNothing) {
    struct Case {
        const char* launch;
        const char* userId;
        const char* avatar;
        const char* name;
        int gender;
        const char* command;
    };
    // The second row has five pieces, so even its 10001 is dropped. The third has seven and loses
    // only "more", while its gender "x" reads as 0. In the fifth the text ends in '|', which makes
    // an empty sixth piece, so the other fields still count.
    const Case cases[] = {
        {kLaunch, "10001", "http://a.test/10001.png", "测试同学", 1, "EnterDungeon:1:100013"},
        {"MoFang|10001|a.png|n|2", "", "", "", 0, ""},
        {"MoFang|10001|a.png|n|x|EnterDungeon:1:100013|more", "10001", "a.png", "n", 0, "EnterDungeon:1:100013"},
        // An id that is not a number counts as none.
        {"MoFang|abc|a.png|n|2|EnterDungeon:1:100013", "", "a.png", "n", 2, "EnterDungeon:1:100013"},
        {"MoFang|12a|a.png|n|2|", "", "a.png", "n", 2, ""},
        {"MoFang||||||", "", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        // Built directly instead of through Open, so the getters must already be filled by the
        // constructor, before anything is started.
        NiPointer<magiccube::Module> made = new magiccube::Module(Game::Instance(), c.launch);
        EXPECT_EQ(made->GetUserId(), c.userId) << c.launch;
        EXPECT_EQ(made->GetAvatar(), c.avatar) << c.launch;
        EXPECT_EQ(made->GetMyName(), c.name) << c.launch;
        EXPECT_EQ(made->GetGender(), c.gender) << c.launch;
        EXPECT_EQ(made->GetStartCommand(), c.command) << c.launch;
        EXPECT_EQ(made->GetActor()->GetAvatarUrl(), c.avatar) << "the account screen reads it there";
    }
}

// Each row sets a phase, fires one of the two events and checks both the new phase and the
// recorded step. The first event only marks its half as done. The second enters: from kIntroPlayed
// the role choice leads to kDungeonEntered and records "EnterDungeon 1 100013".
TEST_F(CubeModuleTest, ThePhaseTableEntersTheDungeonOnlyAtTheLaterEvent) {
    struct Case {
        int phase;
        bool introEnds;  // else the role is ready
        int after;
        bool enters;
    };
    const Case cases[] = {
        {LoadingScene::kStarted, true, LoadingScene::kIntroPlayed, false},
        {LoadingScene::kIntroPlayed, true, LoadingScene::kIntroPlayed, false},
        {LoadingScene::kRoleReady, true, LoadingScene::kDungeonEntered, true},
        {LoadingScene::kDungeonEntered, true, LoadingScene::kDungeonEntered, false},
        {LoadingScene::kStarted, false, LoadingScene::kRoleReady, false},
        {LoadingScene::kIntroPlayed, false, LoadingScene::kDungeonEntered, true},
        {LoadingScene::kRoleReady, false, LoadingScene::kRoleReady, false},
        {LoadingScene::kDungeonEntered, false, LoadingScene::kRoleReady, false},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.phase) + (c.introEnds ? " intro" : " role");
        RecordSteps();
        steps.clear();
        ASSERT_NE(Open(), nullptr);
        LoadingScene* loading = module->GetLoadingScene();
        ASSERT_NE(loading, nullptr);
        ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), loading->GetScene()) << where;
        // Forces the phase, so a row needs no earlier events played through. It has to follow
        // Open, because that is what makes the loading scene.
        loading->SetPhase(c.phase);
        if (c.introEnds) {
            // Long enough to pass the end of the intro; the role branch lets no time pass, so
            // there the command alone must cause the change.
            engine::testing::advance(1.6);
        } else {
            module->RunCmd("OnSelectRoleDone", 0);
        }
        EXPECT_EQ(loading->GetPhase(), c.after) << where;
        EXPECT_EQ(steps, c.enters ? Strings{"EnterDungeon 1 100013"} : Strings{}) << where;
        Game::Instance()->Reset();
        engine::testing::runPasses(1);
    }
}

// With the role first, the command comes at 0.5 s and nothing is recorded until the further 1.2 s
// carry the intro past its end. With the intro first, the step must be there as soon as RunCmd
// returns, since no pass runs before the count is checked.
TEST_F(CubeModuleTest, TheDungeonIsAskedForOnceWhicheverEventComesFirst) {
    for (const bool roleFirst : {true, false}) {
        SCOPED_TRACE(roleFirst ? "role first" : "intro first");
        RecordSteps();
        steps.clear();
        ASSERT_NE(Open(), nullptr);
        engine::testing::advance(roleFirst ? 0.5 : 1.6);
        module->RunCmd("OnSelectRoleDone", 0);
        EXPECT_EQ(steps.size(), roleFirst ? 0u : 1u);
        engine::testing::advance(1.2);
        EXPECT_EQ(steps, Strings{"EnterDungeon 1 100013"});
        // "animation1" goes round and round until a stage takes over; no second request.
        engine::testing::advance(5.0);
        EXPECT_EQ(steps.size(), 1u);
        EXPECT_TRUE(module->GetLoadingScene()->GetTimeline()->isPlaying());
        Game::Instance()->Reset();
        engine::testing::runPasses(1);
    }
}

// The search path is changed before Open because the layout is looked for while the module starts.
// The loading object still exists but has no scene, so no intro end will ever arrive and the role
// choice has to be enough by itself.
TEST_F(CubeModuleTest, WithoutTheAnimationsLayoutTheRoleEntersTheDungeonAtOnce) {
    RecordSteps();
    ResourceUtil::setFileNamePath("tests/fixtures/module/");
    engine::FileUtils::getInstance()->setSearchPaths({"tests/fixtures/module"});
    ASSERT_NE(Open(), nullptr);
    ASSERT_NE(module->GetLoadingScene(), nullptr);
    EXPECT_EQ(module->GetLoadingScene()->GetScene(), nullptr);
    module->RunCmd("OnSelectRoleDone", 0);
    EXPECT_EQ(steps, Strings{"EnterDungeon 1 100013"});
}

// The command needs the exact name, upper and lower case included, and both numbers. The phase
// still reaches kDungeonEntered, because both events took place, so that phase alone does not
// prove that a dungeon step was made.
TEST_F(CubeModuleTest, AStartCommandThatIsNoDungeonLeavesTheLoadingLooping) {
    for (const char* command : {"EnterDungeon:1", "Enter:1:100013", "", "EnterDungeon", "enterdungeon:1:100013"}) {
        SCOPED_TRACE(command);
        RecordSteps();
        steps.clear();
        ASSERT_NE(Open(std::string("MoFang|10001|a.png|n|1|") + command), nullptr);
        module->RunCmd("OnSelectRoleDone", 0);
        engine::testing::advance(4.0);
        EXPECT_TRUE(steps.empty());
        EXPECT_EQ(module->GetLoadingScene()->GetPhase(), LoadingScene::kDungeonEntered);
        EXPECT_TRUE(module->GetLoadingScene()->GetTimeline()->isPlaying());
        Game::Instance()->Reset();
        engine::testing::runPasses(1);
    }
}

// With no loading scene to wait for, the role choice falls back to the world list instead of
// reading the start command, although the launch text holds a valid one.
TEST_F(CubeModuleTest, WithoutALoadingAnimationTheRoleOpensTheWorldList) {
    RecordSteps();
    // Made but not started: no loading animation yet.
    NiPointer<magiccube::Module> made = new magiccube::Module(Game::Instance(), kLaunch);
    ASSERT_EQ(made->GetLoadingScene(), nullptr);
    made->RunCmd("OnSelectRoleDone", 0);
    EXPECT_EQ(steps, Strings{"EnterWorld 0 0"});
}

TEST_F(CubeModuleTest, PlayEnterSceneAnimReachesOnlyAStageOfTheStageState) {
    Strings received;
    // Makes the recording stage for its own id only; the later "stage" change with kRecordingStage
    // goes through this factory.
    StageState::SetStageFactory(kRecordingStage, [&received](GameState::IDelegate* parent, int id) {
        return NiPointer<BasicStage>(new CommandStage(parent, id, &received));
    });
    ASSERT_NE(Open(), nullptr);
    // The sign-in, the dungeon step, a stage state still asking for its scene: dropped.
    module->ChangeState("StartLogin", std::string("10001"), std::string());
    module->RunCmd("PlayEnterSceneAnim", 0);
    module->ChangeState("EnterDungeon", 1, 100013);
    module->RunCmd("PlayEnterSceneAnim", 0);
    module->ChangeState("EnterScene", 0, 0);
    // The cast shows that the current step really is the stage state, so the command below is
    // dropped for lack of a stage and not because of the wrong step.
    auto* stages = dynamic_cast<StageState*>(module->GetCurrentStep());
    ASSERT_NE(stages, nullptr);
    module->RunCmd("PlayEnterSceneAnim", 0);
    EXPECT_TRUE(received.empty());

    stages->ChangeState("stage", kRecordingStage, 0);
    // The 7 tells this command, passed straight through, from the one the loading scene sends
    // itself, which carries 0.
    module->RunCmd("PlayEnterSceneAnim", 7);
    EXPECT_EQ(received, Strings{"PlayEnterSceneAnim 7"});

    // The loading scene hands over at the end of the "animation1" round after the stage asked, once.
    received.clear();
    // Passes the intro first, so that "animation1" is already running when the request comes. The
    // request is only noted; the command follows when the current round ends, within the next 1.1
    // s.
    engine::testing::advance(1.6);
    module->RunCmd("WaitForAnim1Done", 0);
    EXPECT_TRUE(received.empty());
    engine::testing::advance(1.1);
    EXPECT_EQ(received, Strings{"PlayEnterSceneAnim 0"});
    engine::testing::advance(3.0);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_FALSE(module->GetLoadingScene()->GetTimeline()->isPlaying());
}

TEST_F(CubeModuleTest, TheSignInSendsTheUserIdAtOnceAndAnIdThatIsNoNumberShowsTheStartScreen) {
    ASSERT_NE(Open(), nullptr);
    Connect();
    const auto signIns = SentWith(network::opcode::kReqAuthen);
    ASSERT_EQ(signIns.size(), 1u);
    // The id travels as text after a leading integer, and the whole body is compared byte by byte.
    CUtlBuffer expected;
    expected.PutInt(13);
    expected.PutUTF("10001");
    EXPECT_EQ(signIns[0].body, nettest::Bytes(expected));
    auto* login = dynamic_cast<magiccube::MyLogin*>(module->GetCurrentStep());
    ASSERT_NE(login, nullptr);
    EXPECT_NE(dynamic_cast<magiccube::MyAutoAuthen*>(login->GetCurrentState()), nullptr);
    EXPECT_EQ(login->GetNickName(), "测试同学");
    EXPECT_EQ(login->GetGender(), 1);
    EXPECT_EQ(socket.count("connect"), 1u) << "no second connection asked for";
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), module->GetLoadingScene()->GetScene())
        << "no sign-in screen";

    // The second half needs a new connection and an empty record; otherwise the first sign-in
    // would still be found when none is expected.
    Game::Instance()->Reset();
    engine::testing::runPasses(2);
    ISocketConnection::RemoveConnection("def");
    socket.clear();
    ASSERT_NE(Open("MoFang|10x01|a.png|n|1|EnterDungeon:1:100013"), nullptr);
    Connect();
    EXPECT_TRUE(SentWith(network::opcode::kReqAuthen).empty());
    login = dynamic_cast<magiccube::MyLogin*>(module->GetCurrentStep());
    ASSERT_NE(login, nullptr);
    EXPECT_NE(dynamic_cast<Start*>(login->GetCurrentState()), nullptr) << "no remembered account: the start screen";
}

// The limit is strict: exactly 5.0 s away sends nothing, 6.0 s sends one notice and closes the
// connection. A connection lost meanwhile shows its dialog whatever the time, and the long absence
// must not add a second one.
TEST_F(CubeModuleTest, BackAfterMoreThanFiveSecondsSendsTheNoticeAndDropsTheConnection) {
    struct Case {
        double away;
        bool lostMeanwhile;
        size_t notices;
        size_t closes;  // of the socket class, by ForceClose
        Strings dialogs;
    };
    const Case cases[] = {
        {5.0, false, 0, 0, {}},
        {6.0, false, 1, 1, {kLostText}},
        {30.0, false, 1, 1, {kLostText}},
        // The base reports the loss first; the notice still goes, nothing is closed again.
        {6.0, true, 1, 0, {kLostText}},
        {4.0, true, 0, 0, {kLostText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.away) + (c.lostMeanwhile ? " lost" : ""));
        ASSERT_NE(Open(), nullptr);
        Connect();
        host::EngineJavaHelper::Clear();
        Game::Instance()->OnEnterBackground();
        EXPECT_EQ(module->GetBackgroundTime(), TimeUtil::GetUnixTime());
        if (c.lostMeanwhile) {
            nativeOnDisconnect("def", -1);
            Settle();
        }
        Clock().advance(c.away);
        // Counted after the loss has been handled and just before the return, so the difference
        // below holds only the closes made by the return itself.
        const size_t closes = socket.count("close");
        Game::Instance()->OnEnterForeground();
        const auto notices = SentWith(network::opcode::kAbsenceNotice);
        EXPECT_EQ(notices.size(), c.notices);
        for (const auto& notice : notices) {
            EXPECT_EQ(notice.subCmd, 0);
            EXPECT_TRUE(notice.body.empty());
        }
        EXPECT_EQ(socket.count("close") - closes, c.closes);
        EXPECT_EQ(Messages(), c.dialogs);
        EXPECT_EQ(module->GetNetworkManager()->IsConnected(), !c.lostMeanwhile && c.notices == 0);
        Game::Instance()->Reset();
        engine::testing::runPasses(2);
        // The message box keeps its delegate outside the game object, so a dialog left open by
        // this round is removed by hand before the next.
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        ISocketConnection::RemoveConnection("def");
        socket.clear();
    }
}

// The absence is measured from OnEnterBackground. Without that call even 60 s count as no absence,
// and the connection stays up.
TEST_F(CubeModuleTest, NeverInTheBackgroundNothingIsSentOnReturn) {
    ASSERT_NE(Open(), nullptr);
    Connect();
    Clock().advance(60.0);
    Game::Instance()->OnEnterForeground();
    EXPECT_TRUE(SentWith(network::opcode::kAbsenceNotice).empty());
    EXPECT_TRUE(module->GetNetworkManager()->IsConnected());
}

// Pressing the dialog's first button replaces the loading scene at once and asks for a second
// connection. The sign-in waits for the host's nativeOnConnect, which the test has to call itself.
// The counts of 2 include the first connection and its sign-in.
TEST_F(CubeModuleTest, TheReconnectionSignsInAgainBehindAFreshLoadingAnimation) {
    ASSERT_NE(Open(), nullptr);
    Connect();
    Game::Instance()->OnEnterBackground();
    Clock().advance(6.0);
    Game::Instance()->OnEnterForeground();
    ASSERT_EQ(Messages(), Strings{kLostText});
    LoadingScene* before = module->GetLoadingScene();
    ASSERT_TRUE(host::EngineJavaHelper::Click(0));
    engine::testing::runPasses(1);
    EXPECT_NE(module->GetLoadingScene(), before);
    EXPECT_EQ(module->GetLoadingScene()->GetPhase(), LoadingScene::kStarted);
    Settle();
    ASSERT_EQ(socket.count("connect"), 2u);
    nativeOnConnect("def");
    Settle();
    EXPECT_EQ(SentWith(network::opcode::kReqAuthen).size(), 2u);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), module->GetLoadingScene()->GetScene());
}

}  // namespace
