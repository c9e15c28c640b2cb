// The contest module: its launch text, the way into the choice or the lobby, its port, the sign-in request,
// the signed-in-elsewhere notice in each step, and the room step's replies.
#include <gtest/gtest.h>

#include "ContestTestKit.h"
#include "network/ISocketConnection.h"
#include "../network/NetworkTestSupport.h"
#include "network/NetworkHelperNatives.h"
#include "util/AppSettings.h"
#include "zldbp/ContestCodec.h"
#include "zldbp/Lobby.h"
#include "zldbp/SelectGradeSubject.h"
#include "zldbp/Table.h"

namespace {

using namespace contesttest;
using zldbp::Module;

// Fixture for the module tests. A test calls Make with a launch text, drives the module through
// OnInit, ChangeState or OnPacketArrived, and reads the outcome from the recorders: dialogs
// through Messages, what went up through parent.calls, socket calls through socket. The module is
// shut down before its pointer is cleared, in TearDown or in the test itself.
class ContestModuleTest : public ContestFixture {
protected:
    void SetUp() override {
        ContestFixture::SetUp();
        network::RegisterNetworkHelperNatives();
        // Port 10009 differs from the contest's default 10000, so a connect that took its port
        // from the configuration would show.
        m_transport->Always("mobile_loading.php",
                            httptest::RecordingTransport::Reply(
                                200, R"(<loading><ServerAddr><server ip="127.0.0.1" port="10009"/></ServerAddr></loading>)"));
    }
    void TearDown() override {
        // Some tests never call Make, and others have already shut the module down and cleared the
        // pointer.
        if (module) {
            module->OnShutdown();
            module = nullptr;
        }
        // Anything still queued after the shutdown runs here, before the connection and the base
        // fixture go.
        engine::testing::runPasses(2);
        // Connections are found by name through a static call, so one left under "def" could turn
        // up in the next test.
        ISocketConnection::RemoveConnection("def");
        ContestFixture::TearDown();
    }
    // Assigning drops the previous module without calling its OnShutdown, so a test that makes
    // several shuts each one down first.
    void Make(const std::string& launch) { module = new Module(&parent, launch); }

    nettest::SocketClassRecorder socket;
    NiPointer<Module> module;
};

// The text is cut at '|' into a head, user id, avatar, name and grade. Four items give an empty
// launch; a sixth is ignored.
TEST_F(ContestModuleTest, TheLaunchTextGivesItsItemsOnlyWhenAllAreThere) {
    struct Case {
        const char* text;
        const char* userId;
        const char* avatar;
        const char* name;
        int grade;
        bool signsIn;
    };
    // Parsing and the user id check are separate: "abc" and the eleven digits are still handed
    // back as the id, but IsLaunchUserId refuses them, while ten digits pass. A grade that is no
    // number reads as 0 and does not stop the sign-in.
    const Case cases[] = {
        {"VevIzOdIzIdi|10001|http://a.test/1.png|测试同学", "", "", "", 0, false},
        {"VevIzOdIzIdi|10001|http://a.test/1.png|测试同学|6", "10001", "http://a.test/1.png", "测试同学", 6, true},
        {"VevIzOdIzIdi|10001|p.png|测试同学|6|more", "10001", "p.png", "测试同学", 6, true},
        {"VevIzOdIzIdi|abc|p.png|n|3", "abc", "p.png", "n", 3, false},
        {"VevIzOdIzIdi|12345678901|p.png|n|3", "12345678901", "p.png", "n", 3, false},
        {"VevIzOdIzIdi|1234567890|p.png|n|3", "1234567890", "p.png", "n", 3, true},
        {"VevIzOdIzIdi|10001|p.png|n|x", "10001", "p.png", "n", 0, true},
        {"VevIzOdIzIdi||p.png|n|3", "", "p.png", "n", 3, false},
    };
    for (const Case& c : cases) {
        const zldbp::Launch launch = zldbp::ParseLaunch(c.text);
        EXPECT_EQ(launch.userId, c.userId) << c.text;
        EXPECT_EQ(launch.avatar, c.avatar) << c.text;
        EXPECT_EQ(launch.name, c.name) << c.text;
        EXPECT_EQ(launch.grade, c.grade) << c.text;
        EXPECT_EQ(zldbp::IsLaunchUserId(launch.userId), c.signsIn) << c.text;
    }
}

// The two texts fail for different reasons: the first has only four items and so gives no id at
// all, the second has all five but an id of letters.
TEST_F(ContestModuleTest, ALaunchWithoutAUserIdShowsTheDialogAndLeavesWithoutConnecting) {
    for (const char* text : {"VevIzOdIzIdi|10001|p.png|n", "VevIzOdIzIdi|abc|p.png|n|6"}) {
        SCOPED_TRACE(text);
        // Dialogs and parent calls are compared as whole lists, so the first round's entries must
        // go before the second.
        host::EngineJavaHelper::Clear();
        parent.calls.clear();
        Make(text);
        module->OnInit();
        engine::testing::runPasses(2);
        EXPECT_EQ(Messages(), Strings{Module::kSignFailedText});
        EXPECT_EQ(m_transport->CallCount(), 0u) << "no configuration fetched";
        EXPECT_TRUE(socket.callsTo("connect").empty());
        Click();
        EXPECT_EQ(parent.calls, Strings{"ChangeState Exit 0 0"});
        module->OnShutdown();
        module = nullptr;
    }
}

// The setting counts only when all of it is a number in the port range. "0", "70000" (above 65535)
// and "10x" fall back to 10000, as does no setting.
TEST_F(ContestModuleTest, TheContestConnectsToItsOwnPortWhateverTheConfigurationSays) {
    struct Case {
        const char* setting;  // nullptr: not set
        int port;
    };
    const Case cases[] = {{nullptr, 10000}, {"10086", 10086}, {"0", 10000}, {"70000", 10000}, {"10x", 10000}};
    for (const Case& c : cases) {
        AppSettings::Reset();
        if (c.setting) AppSettings::Set(AppSettings::kContestPort, c.setting);
        EXPECT_EQ(Module::ContestPort(), c.port) << (c.setting ? c.setting : "default");
    }
    // The last row leaves "10x" set; the connection below is meant to run on no setting at all.
    AppSettings::Reset();
    Make("VevIzOdIzIdi|10001|p.png|n|6");
    module->OnInit();
    // The host comes out of the fetched configuration, so the connect can be seen only after the
    // transfer has ended and the passes have run.
    ASSERT_TRUE(RunUntilTransfersDone());
    engine::testing::runPasses(2);
    const auto connects = socket.callsTo("connect");
    ASSERT_EQ(connects.size(), 1u);
    // Host and port part ways here: the host is the one the configuration named, the port is not.
    EXPECT_EQ(std::get<std::string>(connects[0].args.at(1)), "127.0.0.1");
    EXPECT_EQ(std::get<std::int32_t>(connects[0].args.at(2)), 10000) << "the configuration named 10009";
    EXPECT_TRUE(engine::testing::findNode("loading_ui")) << "the connecting overlay";
}

// The stored grade is used unless it is 0, then the launch grade. The lobby needs both grade and
// subject above 0: 0/2/3 gives grade 3 and subject 2, so the lobby; 4/0/3 lacks a subject, so the
// choice opens with grade 4 already set.
TEST_F(ContestModuleTest, EnterWorldOpensTheLobbyOnlyWithAGradeAndASubject) {
    struct Case {
        int storedGrade;
        int storedSubject;
        int launchGrade;
        bool lobby;
        int grade;
        int subject;
    };
    const Case cases[] = {
        {0, 2, 3, true, 3, 2},   // the launch grade stands in for a stored one
        {4, 0, 3, false, 4, 0},  // the choice, with the stored grade chosen
        {0, 0, 0, false, 0, 0},
        {5, 1, 3, true, 5, 1},   // the stored grade wins
        {0, 3, 0, false, 0, 3},
    };
    for (const Case& c : cases) {
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        // Both keys are written in every round, zeros included, so no row sees the values of the
        // one before.
        store->setIntegerForKey(zldbp::kGradeKey, c.storedGrade);
        store->setIntegerForKey(zldbp::kSubjectKey, c.storedSubject);
        Make("VevIzOdIzIdi|10001|p.png|n|" + std::to_string(c.launchGrade));
        // OnInit is left out on purpose in this test: ChangeState alone builds the step, with no
        // configuration or connection involved.
        module->ChangeState("EnterWorld", 0, 0);
        GameState* step = module->GetCurrentStep();
        const std::string where = std::to_string(c.storedGrade) + "/" + std::to_string(c.storedSubject) + "/" +
                                  std::to_string(c.launchGrade);
        if (c.lobby) {
            // The type of the current step tells which way was taken; the assert guards the calls
            // through the pointer below.
            auto* lobby = dynamic_cast<zldbp::Lobby*>(step);
            ASSERT_NE(lobby, nullptr) << where;
            EXPECT_EQ(lobby->GetGrade(), c.grade) << where;
            EXPECT_EQ(lobby->GetSubject(), c.subject) << where;
        } else {
            auto* choice = dynamic_cast<zldbp::SelectGradeSubject*>(step);
            ASSERT_NE(choice, nullptr) << where;
            EXPECT_EQ(choice->GetGrade(), c.grade) << where;
            EXPECT_EQ(choice->GetSubject(), c.subject) << where;
        }
        module->OnShutdown();
        module = nullptr;
        engine::testing::runPasses(1);
    }
}

TEST_F(ContestModuleTest, TheLobbyReopensOnTheLastRoomEntered) {
    // Subject 2 from the store and grade 6 from the launch text let EnterWorld open the lobby;
    // without the subject it would open the choice.
    engine::KeyValueStore::getInstance()->setIntegerForKey(zldbp::kSubjectKey, 2);
    Make("VevIzOdIzIdi|10001|p.png|n|6");
    module->ChangeState("StartRoom", 607, 0);
    EXPECT_NE(dynamic_cast<zldbp::Room*>(module->GetCurrentStep()), nullptr);
    // The table step comes between, so the room number must be kept by something that outlives the
    // room step.
    module->ChangeState("StartTable", 0, 0);
    EXPECT_NE(dynamic_cast<zldbp::Table*>(module->GetCurrentStep()), nullptr);
    module->ChangeState("EnterWorld", 0, 0);
    auto* lobby = dynamic_cast<zldbp::Lobby*>(module->GetCurrentStep());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->GetLastRoom(), 607);
}

// Authen gets its own recording parent, which keeps the commands it sends up apart from what the
// module tells the fixture's parent.
TEST_F(ContestModuleTest, TheSignInSendsTheUserIdAndARefusalLeadsOut) {
    Make("VevIzOdIzIdi|10001|p.png|n|6");
    RecordingParent login;
    NiPointer<zldbp::Authen> authen = new zldbp::Authen(&login, module, "10001");
    authen->OnInit();
    // In the body "0500" is the length 5, low byte first, and "3130303031" the ASCII digits of
    // 10001.
    EXPECT_EQ(login.packets, Strings{"121000/0 " + IntHex(13) + "0500" + "3130303031"});
    PacketBase refused(0x141000, 0);
    refused.GetBody().PutInt(0);
    authen->OnPacketArrived(refused);
    // A refusal goes two ways: the network is removed through Authen's parent at once, while the
    // module shows the dialog and leaves only when its button is pressed.
    EXPECT_EQ(login.calls, Strings{"RunCmd RemoveNetwork 0"});
    EXPECT_EQ(Messages(), Strings{Module::kSignFailedText}) << "not left behind the overlay";
    Click();
    EXPECT_EQ(parent.calls, Strings{"ChangeState Exit 0 0"});
    authen->OnShutdown();
}

// The same notice must give one dialog whichever step is current. Who answers it differs: Login
// and the lobby do so themselves, and for the other steps the module does.
TEST_F(ContestModuleTest, SignedInElsewhereClosesTheConnectionInEveryStep) {
    const std::string launch = "VevIzOdIzIdi|10001|p.png|n|6";
    // The sign-in: its own handler.
    Make(launch);
    NiPointer<zldbp::Login> login = new zldbp::Login(module, "10001");
    PacketBase notice(zldbp::opcode::kLobbyReply, zldbp::sub::kElsewhere);
    login->OnPacketArrived(notice);
    EXPECT_EQ(Messages(), Strings{Module::kElsewhereText});
    Click();
    EXPECT_EQ(parent.calls, Strings{"ChangeState Exit 0 0"});
    module->OnShutdown();
    module = nullptr;

    // The grade choice, the room step and the table hear nothing themselves: the module does.
    struct Step {
        const char* name;
        int a;
        int b;
    };
    for (const Step& step : {Step{"SelectGradeSubject", 6, 2}, Step{"StartRoom", 601, 0}, Step{"StartTable", 0, 0}}) {
        SCOPED_TRACE(step.name);
        host::EngineJavaHelper::Clear();
        parent.calls.clear();
        // The first round finds no module, as the sign-in part cleared it. The last round's module
        // is left running for the lobby part below.
        if (module) module->OnShutdown();
        Make(launch);
        module->ChangeState(step.name, step.a, step.b);
        module->OnPacketArrived(notice);
        EXPECT_EQ(Messages(), Strings{Module::kElsewhereText});
        Click();
        EXPECT_EQ(parent.calls, Strings{"ChangeState Exit 0 0"});
    }

    // The lobby hears it itself; the module stays out of it.
    host::EngineJavaHelper::Clear();
    parent.calls.clear();
    module->ChangeState("StartLobby", 6, 2);
    // With the lobby current the module must keep silent; otherwise the same notice would be
    // answered twice.
    module->OnPacketArrived(notice);
    EXPECT_TRUE(Messages().empty());
    auto* lobby = dynamic_cast<zldbp::Lobby*>(module->GetCurrentStep());
    ASSERT_NE(lobby, nullptr);
    // Unlike the other steps, the lobby sends Exit without waiting for the button, hence no Click
    // here.
    lobby->OnPacketArrived(notice);
    EXPECT_EQ(Messages(), Strings{Module::kElsewhereText});
    EXPECT_EQ(parent.calls, Strings{"ChangeState Exit 0 0"}) << "at once, behind the dialog";
}

// Only a result of 1 opens the table. Zero, a negative number and a reply with no result in its
// body all count as refusals: the tip shows and EnterWorld leads back.
TEST_F(ContestModuleTest, TheRoomStepAsksForASeatAndGoesBackToTheLobbyWhenRefused) {
    struct Case {
        bool withResult;
        int result;
        const char* next;
        bool tip;
    };
    const Case cases[] = {
        {true, 1, "ChangeState StartTable 0 0", false},
        {true, 0, "ChangeState EnterWorld 0 0", true},
        {true, -3, "ChangeState EnterWorld 0 0", true},
        {false, 0, "ChangeState EnterWorld 0 0", true},
    };
    for (const Case& c : cases) {
        RecordingParent room;
        NiPointer<zldbp::Room> step = new zldbp::Room(&room);
        step->OnInit();
        EXPECT_EQ(room.packets, Strings{"305002/100"});
        PacketBase reply(zldbp::opcode::kTableReply, zldbp::sub::kEnterTable);
        if (c.withResult) reply.GetBody().PutInt(c.result);
        step->OnPacketArrived(reply);
        EXPECT_EQ(room.calls, Strings{c.next}) << c.result;
        EXPECT_EQ(engine::testing::findNode(std::string("text:") + zldbp::Room::kRefusedTip) != nullptr, c.tip)
            << c.result;
        step->OnShutdown();
        // The tip must be gone before the next row looks for it, or a leftover one would pass for
        // a new one.
        engine::testing::advance(3.0);
    }
}

}  // namespace
