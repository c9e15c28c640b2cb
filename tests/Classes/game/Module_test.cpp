/*
 * Drives Module through fetching its configuration, connecting, losing the connection, changing
 * steps and shutting down. The transport, the socket class and the host activity are recorders, so
 * a test plays the other side: it sets the configuration reply, reports connects and disconnects
 * through the native functions and clicks the dialogs. Settle then lets the results reach the
 * module. Names the module does not handle itself go to its parent, which is RecordingParent, or
 * Game where leaving should close the activity. Much of the state is global, so SetUp and TearDown
 * both reset it.
 */
#include "game/Module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "network/ISocketConnection.h"
#include "../http/HttpTestKit.h"
#include "../network/NetworkTestSupport.h"
#include "SpewCapture.h"
#include "host/AndroidDialog.h"
#include "engine/platform/FileUtils.h"
#include "classroom/Classroom.h"
#include "game/Game.h"
#include "host/EngineJavaHelper.h"
#include "java/JavaCalls.h"
#include "network/ISocketConnection.h"
#include "network/NetworkHelperNatives.h"
#include "network/Opcodes.h"
#include "stage/BasicStage.h"
#include "util/AppSettings.h"
#include "util/CommonCmdUtil.h"
#include "util/GameConfigUtil.h"
#include "util/JniUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/RankingCmdUtil.h"

namespace {

using game::Module;
using host::EngineJavaHelper;
using Journal = std::vector<std::string>;

const char* const kRetryText = "请求服务器配置信息失败，将尝试重新请求！";
const char* const kNoNetworkText = "无法连接网络，请退出游戏并检查您的网络状况。";
const char* const kElsewhereText = "你的账号已经在别的手机上登录了，请检查你的账号再重新登录";
const char* const kLostText = "连接失败，正在检查您的网络状况请稍等！";

const char* const kOneServer = R"(<loading><ServerAddr><server ip="127.0.0.1" port="10009"/></ServerAddr></loading>)";
// A well-formed reply without a server: the transfer succeeds, but there is nothing to connect to.
const char* const kNoServer = R"(<loading><ServerAddr/></loading>)";

// The parent of the module under test: writes down every name that reaches it.
class RecordingParent : public GameState::IDelegate {
public:
    void ChangeState(const std::string& name, int a, int b) override {
        calls.push_back("ChangeState " + name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override {
        calls.push_back("ChangeState " + name + " '" + text + "' '" + extra + "'");
    }
    void RunCmd(const std::string& name, int value) override {
        calls.push_back("RunCmd " + name + " " + std::to_string(value));
    }
    void SendPacket(PacketBase&) override { calls.push_back("SendPacket"); }
    // Handlers are not written down, so init and shutdown of the module leave calls empty.
    void AddPacketHandler(NiPointer<PacketHandler>) override {}
    void RemovePacketHandler(NiPointer<PacketHandler>) override {}
    void ChangeScene(void*, int transition) override { calls.push_back("ChangeScene " + std::to_string(transition)); }
    Journal calls;
};

// A step of the online world that writes down its life and what its parent asked of it.
class FakeStep : public GameState {
public:
    FakeStep(IDelegate* parent, std::string name, Journal& journal)
        : GameState(parent), m_name(std::move(name)), m_journal(journal) {}
    void OnInit() override {
        GameState::OnInit();
        m_journal.push_back(m_name + ".OnInit");
    }
    void OnShutdown() override {
        m_journal.push_back(m_name + ".OnShutdown");
        GameState::OnShutdown();
    }

private:
    std::string m_name;
    Journal& m_journal;
};

// The configuration, the socket class, the host's activity and its dialogs, all recorded; the module under
// a recording parent (or under Game, for the runs that end the activity).
class ModuleTest : public httptest::HttpFixture {
public:
    void SetUp() override {
        HttpFixture::SetUp();
        EngineJavaHelper::Clear();
        EngineJavaHelper::Register();
        engine::android::registerNatives();
        network::RegisterNetworkHelperNatives();
        // Only recorded, so a test can read the exit code while the process goes on.
        host.record(GetHostActivityClass(), "closeActivity", "(I)V");
        // The network counts as reachable unless a test changes this answer to 0.
        host.record(GetHostActivityClass(), "getReachableStatus", "()I", java::JavaValue(std::int32_t{1}));
        Game::Instance()->Reset();
        Module::ResetSteps();
        engine::FileUtils::getInstance()->setSearchPaths({"tests/fixtures/module", "res"});
        // Comes after the search paths change, so that tables read through earlier paths are not
        // used again.
        GameConfigUtil::Clear();
    }
    void TearDown() override {
        // Shuts down only a module that still has the recording parent. One that a test has
        // already shut down has no delegate any more, and one opened under Game is left to Game's
        // reset below.
        if (module && module->GetDelegate() == &parent) {
            module->OnShutdown();
        }
        module = nullptr;
        Game::Instance()->Reset();
        // Runs what shutdown and reset put off to a later pass, while the recorders are still in
        // place.
        engine::testing::runPasses(2);
        // The factories set by FillSteps capture this fixture, so they must be gone before it is
        // destroyed.
        Module::ResetSteps();
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        // Connections are listed by name outside the module, so "def" would otherwise still be
        // there for the next test.
        ISocketConnection::RemoveConnection("def");
        EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        GameConfigUtil::Clear();
        AppSettings::Reset();
        HttpFixture::TearDown();
    }

    void Open() {
        module = new Module(&parent);
        module->OnInit();
    }
    // The module as Game's current module, so that leaving it ends the activity.
    void OpenUnderGame() {
        Game::Instance()->AddModuleRow({"TestOnline",
                                        [this](GameState::IDelegate* game, const std::string&) {
                                            // Keeps a reference in the fixture besides the one
                                            // handed to Game, so that tests can reach the module.
                                            module = new Module(game);
                                            return NiPointer<GameState>(module);
                                        },
                                        false});
        // The part before the bar selects the row added above.
        Game::Instance()->ChangeStateByParam("TestOnline|");
        ASSERT_NE(module, nullptr);
    }

    // The configuration answers every fetch with this document, or fails.
    void ConfigAnswers(const std::string& document) {
        m_transport->Always("mobile_loading.php", httptest::RecordingTransport::Reply(200, document));
    }
    void ConfigFails() { m_transport->Always("mobile_loading.php", httptest::RecordingTransport::Failure("down")); }
    size_t ConfigRequests() const {
        size_t n = 0;
        for (const auto& call : m_transport->Calls()) {
            // Adds 1 for each matching address. Every attempt counts, so one fetch that fails and
            // is repeated shows up as 3.
            n += call.url.find("mobile_loading.php") != std::string::npos;
        }
        return n;
    }
    void Settle() {
        // On failure this leaves only the helper, not the test that called it.
        ASSERT_TRUE(RunUntilTransfersDone());
        // Connection events are queued and drained at an interval; each pass is one interval long,
        // so what the natives reported has reached the module afterwards.
        engine::testing::runPasses(2, network::NetworkManager::kDrainInterval);
    }

    // Fetched and connected: the socket class connected "def" and told the core so.
    void Connect() {
        ConfigAnswers(kOneServer);
        module->RunCmd("StartConnect", 0);
        Settle();
        // Counts since the last clear, so Connect expects a recorder that has not yet seen a
        // connection.
        ASSERT_EQ(socket.count("connect"), 1u);
        // The recorder opens no socket, so success has to be reported by hand, as the Java side
        // would do.
        nativeOnConnect("def");
        Settle();
        ASSERT_TRUE(module->GetNetworkManager()->IsConnected());
    }

    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        // Dialogs stay in this list after they are answered, so a test sees the whole sequence and
        // not just the one on screen.
        for (const EngineJavaHelper::Dialog& d : EngineJavaHelper::Shown()) {
            out.push_back(d.message);
        }
        return out;
    }
    static EngineJavaHelper::Dialog LastDialog() {
        const auto shown = EngineJavaHelper::Shown();
        // An empty dialog stands in when none was shown, so its fields can be compared without a
        // check.
        return shown.empty() ? EngineJavaHelper::Dialog{} : shown.back();
    }
    void Click(int index = 0) {
        ASSERT_TRUE(EngineJavaHelper::Click(index));
        // The answer to a click takes effect on the next pass.
        engine::testing::runPasses(1);
    }
    std::vector<int> CloseCodes() const {
        std::vector<int> codes;
        for (const auto& call : host.callsTo("closeActivity")) {
            codes.push_back(std::get<std::int32_t>(call.args.at(0)));
        }
        return codes;
    }
    // The steps made by the table write themselves into the journal.
    void FillSteps() {
        for (const Module::StepRow& row : Module::GetStepTable()) {
            const std::string name = row.name;
            // Each row gets two functions: the first makes the step, the second starts it after
            // its OnInit. The name is captured by value because the loop variable ends with each
            // round.
            ASSERT_TRUE(Module::SetStepFactory(
                name,
                [this, name](Module& parent, int a, int b) {
                    journal.push_back("make " + name + " " + std::to_string(a) + " " + std::to_string(b));
                    return NiPointer<GameState>(new FakeStep(&parent, name, journal));
                },
                [this, name](GameState&, int a, int b) {
                    journal.push_back("start " + name + " " + std::to_string(a) + " " + std::to_string(b));
                }));
        }
        Module::SetLoginFactory([this](Module& parent, int mode, const std::string& text) {
            // Notes how many closes had happened by the time the sign-in was made, which shows
            // whether the old connection was closed first.
            journal.push_back("make Login " + std::to_string(mode) + " '" + text + "' after " +
                              std::to_string(socket.count("close")) + " close");
            return NiPointer<GameState>(new FakeStep(&parent, "Login", journal));
        });
    }

    nettest::SocketClassRecorder socket;
    engine::testing::JavaCallRecorder host;
    RecordingParent parent;
    Journal journal;
    // Declared last and so destroyed first, before the parent and journal that it and its steps
    // refer to.
    NiPointer<Module> module;
};

TEST_F(ModuleTest, ConstructionMakesItsActorGamesPlayerAndInitListsThePlayersHandlers) {
    Open();
    EXPECT_EQ(Game::Instance()->GetPlayer(), module->GetActor());
    // The pointer is first cast to Module and then to the interface, so that both sides compare
    // the address of the same base part.
    EXPECT_EQ(module->GetActor()->GetOwner(), static_cast<Actor::IService*>(static_cast<Module*>(module)));
    EXPECT_TRUE(module->IsForeground());
    EXPECT_FALSE(module->IsRetried());
    // The player's handlers are in the session's list: the module hears their packets.
    NiPointer<network::NetworkManager> network = module->GetNetworkManager();
    auto listed = [&network](const NiPointer<PacketHandler>& handler) {
        PacketHandlerManager& handlers = network->GetPacketHandlerManager();
        for (int i = 0; i < handlers.Count(); ++i) {
            if (handlers.GetHandler(i) == handler) return true;
        }
        return false;
    };
    EXPECT_TRUE(listed(module->GetActor()->GetPacketHandler()));
    EXPECT_TRUE(listed(CommonCmdUtil::Instance()->GetPacketHandler()));
    module->OnShutdown();
    EXPECT_FALSE(listed(module->GetActor()->GetPacketHandler()));
    EXPECT_EQ(module->GetNetworkManager(), nullptr);
}

struct FailureCase {
    const char* why;
    bool listsNoServer;      // answered, but with no game server in it
    size_t requestsPerFetch; // a failed transfer is tried three times
};

class ModuleConfigFailure : public ModuleTest, public ::testing::WithParamInterface<FailureCase> {};

// The first failure shows the retry dialog and its button starts the second fetch. Failing again
// shows the dialog whose button closes the activity. A failed transfer counts 3 requests per
// fetch, so the totals are 3 and then 6; a reply without a server gives 1 and then 2.
TEST_P(ModuleConfigFailure, OneRetryAfterTheButtonThenTheNoNetworkDialogThatLeaves) {
    const FailureCase& c = GetParam();
    c.listsNoServer ? ConfigAnswers(kNoServer) : ConfigFails();
    OpenUnderGame();
    module->RunCmd("StartConnect", 0);
    Settle();
    EXPECT_EQ(ConfigRequests(), c.requestsPerFetch);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kRetryText}));
    EXPECT_EQ(LastDialog().first, "好");
    EXPECT_EQ(LastDialog().title, "");
    // The second request waits for the button.
    engine::testing::runPasses(5, 1.0f);
    EXPECT_EQ(ConfigRequests(), c.requestsPerFetch);

    Click();
    Settle();
    EXPECT_TRUE(module->IsRetried());
    EXPECT_EQ(ConfigRequests(), 2 * c.requestsPerFetch);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kRetryText, kNoNetworkText}));
    EXPECT_EQ(LastDialog().first, "退出游戏");
    // There is no second button, so leaving is the one answer offered.
    EXPECT_EQ(LastDialog().second, "");

    // A sign-in asking again meanwhile gets no third fetch either.
    module->RunCmd("StartConnect", 0);
    Settle();
    EXPECT_EQ(ConfigRequests(), 2 * c.requestsPerFetch);
    EXPECT_EQ(socket.count("connect"), 0u);
    Click();
    EXPECT_EQ(CloseCodes(), (std::vector<int>{0}));
    // Leaving also takes the module out of Game; the fixture's own reference keeps the object
    // itself alive.
    EXPECT_EQ(Game::Instance()->GetGameState(), nullptr);
}

// The suffix is made from listsNoServer, which differs between the two cases; test names must be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, ModuleConfigFailure,
                         ::testing::Values(FailureCase{"the fetch fails", false, 3},
                                           FailureCase{"no game server listed", true, 1}),
                         [](const auto& info) { return info.param.listsNoServer ? "NoServer" : "FetchFails"; });

TEST_F(ModuleTest, AFetchedConfigurationConnectsToItsServer) {
    Open();
    ConfigAnswers(kOneServer);
    module->RunCmd("StartConnect", 0);
    Settle();
    const auto connects = socket.callsTo("connect");
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(std::get<std::string>(connects[0].args[0]), "def");
    EXPECT_EQ(std::get<std::string>(connects[0].args[1]), "127.0.0.1");
    EXPECT_EQ(std::get<std::int32_t>(connects[0].args[2]), 10009);
    EXPECT_TRUE(Messages().empty());
    // The base does nothing with a fresh connection.
    nativeOnConnect("def");
    Settle();
    EXPECT_TRUE(parent.calls.empty());
    EXPECT_EQ(socket.count("sendPacket"), 0u);
}

// A request is ignored in three situations: while the fetch is out, while the socket connects and
// once it is connected. After a removed or failed connection it starts from the beginning, so both
// counts rise together from 1 to 2 and then 3.
TEST_F(ModuleTest, StartConnectWhileFetchingConnectingOrConnectedFetchesAndConnectsNothing) {
    Open();
    ConfigAnswers(kOneServer);
    module->RunCmd("StartConnect", 0);
    module->RunCmd("StartConnect", 0);  // the fetch is out: its reply comes on a later pass
    Settle();
    EXPECT_EQ(ConfigRequests(), 1u);
    ASSERT_EQ(socket.count("connect"), 1u);
    module->RunCmd("StartConnect", 0);  // connecting
    Settle();
    nativeOnConnect("def");
    Settle();
    module->RunCmd("StartConnect", 0);  // connected
    Settle();
    EXPECT_EQ(ConfigRequests(), 1u);
    EXPECT_EQ(socket.count("connect"), 1u);

    // Once the sign-in dropped the connection, the next one is fetched and made.
    module->RunCmd("RemoveNetwork", 0);
    module->RunCmd("StartConnect", 0);
    Settle();
    EXPECT_EQ(ConfigRequests(), 2u);
    EXPECT_EQ(socket.count("connect"), 2u);
    // So is one after a failed connection.
    nativeOnDisconnect("def", -1);
    Settle();
    // The command fetches the configuration again, unlike the button of the connection-lost
    // dialog, which uses the one already loaded.
    module->RunCmd("StartConnect", 0);
    Settle();
    EXPECT_EQ(ConfigRequests(), 3u);
    EXPECT_EQ(socket.count("connect"), 3u);
}

struct DisconnectCase {
    const char* name;
    int code;
    bool kicked;
    const char* dialog;  // nullptr: none
};

class ModuleDisconnect : public ModuleTest, public ::testing::WithParamInterface<DisconnectCase> {};

// The kicked flag is looked at before the code: with it set, both 1 and -1 give the text about the
// other phone. Without it the negative codes give the connection-lost text, and 1, the module's
// own close, gives none.
TEST_P(ModuleDisconnect, TheCodeAndTheKickedFlagChooseTheDialog) {
    const DisconnectCase& c = GetParam();
    Open();
    Connect();
    module->GetActor()->SetKicked(c.kicked);
    const int dismissed = EngineJavaHelper::DismissCount();
    // This code comes from a packet of the server and not from the socket, so the case sends the
    // frame that causes it.
    if (c.code == network::NetworkManager::kCodeKicked) {
        nativeOnDataArrived("def", nettest::Frame(network::opcode::kSession, network::opcode::kSessionKick));
    } else {
        nativeOnDisconnect("def", c.code);
    }
    Settle();
    // Any native dialog still open goes first.
    EXPECT_EQ(EngineJavaHelper::DismissCount(), dismissed + 1);
    EXPECT_EQ(Messages(), c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{});
    // The flag is used up by one disconnect, so a later loss is not taken for a sign-in elsewhere.
    EXPECT_FALSE(module->GetActor()->IsKicked());
}

INSTANTIATE_TEST_SUITE_P(Codes, ModuleDisconnect,
                         ::testing::Values(DisconnectCase{"NotMade", -1, false, kLostText},
                                           DisconnectCase{"Lost", -2, false, kLostText},
                                           DisconnectCase{"SessionKick", -4, false, kLostText},
                                           DisconnectCase{"OwnClose", 1, false, nullptr},
                                           DisconnectCase{"OwnCloseAfterElsewhere", 1, true, kElsewhereText},
                                           DisconnectCase{"LostAfterElsewhere", -1, true, kElsewhereText}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModuleTest, SignedInElsewhereTheDialogsButtonEndsTheActivityWithZero) {
    OpenUnderGame();
    Connect();
    // The server's notice that the account signed in on another phone: the player closes "def".
    CUtlBuffer none;
    nativeOnDataArrived("def", nettest::Frame(network::opcode::kKickedElsewhere, 0, none));
    Settle();
    EXPECT_EQ(socket.count("close"), 1u);
    // The socket reports the close that the player asked for. Code 1 alone would stay silent; the
    // flag set by the notice brings up the dialog.
    nativeOnDisconnect("def", 1);
    Settle();
    EXPECT_EQ(Messages(), (std::vector<std::string>{kElsewhereText}));
    EXPECT_TRUE(CloseCodes().empty());
    Click();
    EXPECT_EQ(CloseCodes(), (std::vector<int>{0}));
}

TEST_F(ModuleTest, ALossInTheBackgroundIsShownOnReturnAfterAReset) {
    OpenUnderGame();
    Connect();
    Game::Instance()->OnEnterBackground();
    EXPECT_FALSE(module->IsForeground());
    nativeOnDisconnect("def", -2);
    Settle();
    EXPECT_TRUE(Messages().empty());
    // In the background the code is only kept. Returning to the foreground shows the dialog and
    // sets the code back to 0, so a second return finds nothing to report.
    ASSERT_EQ(module->GetNetworkManager()->GetDisconnectCode(), -2);

    Game::Instance()->OnEnterForeground();
    EXPECT_TRUE(module->IsForeground());
    EXPECT_EQ(module->GetNetworkManager()->GetDisconnectCode(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kLostText}));
    // The network is back: the answer connects again, to the server of the configuration already loaded.
    Click();
    Settle();
    EXPECT_EQ(ConfigRequests(), 1u);
    EXPECT_EQ(socket.count("connect"), 2u);
    // Coming back once more shows nothing: that loss was handled.
    Game::Instance()->OnEnterBackground();
    Game::Instance()->OnEnterForeground();
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ModuleTest, ALossWithNoNetworkReachableEndsInTheNoNetworkDialogThatLeaves) {
    OpenUnderGame();
    Connect();
    // Changed only after connecting, so the answer 0 is met when the dialog's button checks the
    // network.
    host.setResult(GetHostActivityClass(), "getReachableStatus", "()I", java::JavaValue(std::int32_t{0}));
    nativeOnDisconnect("def", -1);
    Settle();
    Click();
    Settle();
    EXPECT_EQ(Messages(), (std::vector<std::string>{kLostText, kNoNetworkText}));
    // Still the one connection made by Connect: without a network the button does not try again.
    EXPECT_EQ(socket.count("connect"), 1u);
    Click();
    EXPECT_EQ(CloseCodes(), (std::vector<int>{0}));
}

TEST_F(ModuleTest, IntNamesMakeTheirStepsOrGoToTheParent) {
    struct Case {
        const char* name;
        int a, b;
        Journal journal;
        Journal parentCalls;
    };
    // The order of the rows matters, because each one shuts down the step its predecessor left.
    // EnterWorld asked for twice replaces the step with a new one. In every row the new step is
    // made first, then the old one shuts down, then the new one starts. StartLogin closes the
    // connection before it makes its step, and the last two names go to the parent with their
    // numbers unchanged.
    const Case cases[] = {
        {"EnterWorld", 3, 4, {"make EnterWorld 3 4", "EnterWorld.OnInit", "start EnterWorld 3 4"}, {}},
        {"EnterWorld", 0, 0,
         {"make EnterWorld 0 0", "EnterWorld.OnShutdown", "EnterWorld.OnInit", "start EnterWorld 0 0"}, {}},
        {"EnterScene", 0, 0,
         {"make EnterScene 0 0", "EnterWorld.OnShutdown", "EnterScene.OnInit", "start EnterScene 0 0"}, {}},
        {"EnterDungeon", 5, 6,
         {"make EnterDungeon 5 6", "EnterScene.OnShutdown", "EnterDungeon.OnInit", "start EnterDungeon 5 6"}, {}},
        {"Classroom", 0, 0,
         {"make Classroom 0 0", "EnterDungeon.OnShutdown", "Classroom.OnInit", "start Classroom 0 0"}, {}},
        {"StartLogin", 0, 0, {"make Login 0 '' after 1 close", "Classroom.OnShutdown", "Login.OnInit"}, {}},
        {"Exit", 0, 0, {}, {"ChangeState Exit 0 0"}},
        {"RudaDaZeZevu", 2, 9, {}, {"ChangeState RudaDaZeZevu 2 9"}},
    };
    FillSteps();
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        parent.calls.clear();
        socket.clear();
        GameState* before = module->GetCurrentStep();
        module->ChangeState(c.name, c.a, c.b);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(parent.calls, c.parentCalls);
        // The step changes exactly when the journal has entries. The new step is made while the
        // old one still exists, so the two addresses differ.
        EXPECT_EQ(module->GetCurrentStep() == before, c.journal.empty());
    }
}

TEST_F(ModuleTest, EmptyFactoriesSayTheirStateIsNotBuiltAndChangeNothing) {
    Open();
    // Whatever the build has: every row empty but the classroom's.
    for (const Module::StepRow& row : Module::GetStepTable()) {
        const std::string name = row.name;
        Module::SetStepFactory(name, nullptr);
    }
    // Given without a start function, so making this step writes only its OnInit into the journal.
    ASSERT_TRUE(Module::SetStepFactory("Classroom", [this](Module& parent, int, int) {
        return NiPointer<GameState>(new FakeStep(&parent, "Classroom", journal));
    }));
    module->ChangeState("Classroom", 0, 0);
    GameState* classroom = module->GetCurrentStep();
    ASSERT_NE(classroom, nullptr);
    Module::SetLoginFactory(nullptr);
    // The second name is the one in the message, and it need not match the name of the request:
    // EnterScene reports StageState.
    const std::pair<const char*, const char*> empty[] = {
        {"EnterWorld", "World"}, {"EnterScene", "StageState"}, {"EnterDungeon", "Dungeon"}, {"StartLogin", "Login"}};
    for (const auto& row : empty) {
        SCOPED_TRACE(row.first);
        testsupport::SpewCapture spew;
        module->ChangeState(row.first, 1, 2);
        bool said = false;
        for (const std::string& text : spew.Texts(SPEW_MESSAGE)) {
            said |= text == std::string("state ") + row.second + " is not part of this build\n";
        }
        EXPECT_TRUE(said);
        EXPECT_EQ(module->GetCurrentStep(), classroom);
    }
    // One entry in total: the classroom was not shut down by any of the four refused changes.
    EXPECT_EQ(journal, (Journal{"Classroom.OnInit"}));
    EXPECT_TRUE(parent.calls.empty());
    // A name that is not in the table is refused and adds no row.
    EXPECT_FALSE(Module::SetStepFactory("Unknown", nullptr));
}

TEST_F(ModuleTest, TheBuiltInClassroomRowMakesTheClassroomRouter) {
    Open();
    for (const Module::StepRow& row : Module::GetStepTable()) {
        if (row.name != "Classroom") continue;
        ASSERT_TRUE(row.make);
        // Calls the row's function directly, so the module's current step stays out of it and only
        // the object made is checked.
        NiPointer<GameState> step = row.make(*module, 0, 0);
        auto* router = dynamic_cast<Classroom*>(static_cast<GameState*>(step));
        ASSERT_NE(router, nullptr);
        EXPECT_EQ(router->GetDelegate(), static_cast<GameState::IDelegate*>(static_cast<Module*>(module)));
        // Ends the test at the matching row; the failure after the loop is reached only when there
        // is none.
        return;
    }
    FAIL() << "no Classroom row";
}

TEST_F(ModuleTest, TextNamesStartTheSignInWithTheTextOrGoToTheParent) {
    FillSteps();
    Open();
    // The text form passes its text on with mode 0 and closes no connection, whereas the form with
    // numbers closes first. The third argument does not reach the sign-in.
    module->ChangeState("StartLogin", std::string("10003"), std::string("x"));
    EXPECT_EQ(journal, (Journal{"make Login 0 '10003' after 0 close", "Login.OnInit"}));
    module->ChangeState("Tolvane", std::string("Tolvane|1"), std::string("e"));
    EXPECT_EQ(parent.calls, (Journal{"ChangeState Tolvane 'Tolvane|1' 'e'"}));
}

TEST_F(ModuleTest, StartLoginClosesDefBeforeTheNewSignInAndItsCloseStaysSilent) {
    FillSteps();
    Open();
    Connect();
    module->StartLogin(1);
    // The socket only: "def" stays listed, so the close is heard and the session goes on being one.
    EXPECT_EQ(journal, (Journal{"make Login 1 '' after 1 close", "Login.OnInit"}));
    EXPECT_EQ(socket.count("remove"), 0u);
    // The late report of the close just asked for: code 1 without the kicked flag, so no dialog
    // appears.
    nativeOnDisconnect("def", 1);
    Settle();
    EXPECT_TRUE(Messages().empty());
    // The new sign-in's request for a connection is not swallowed by the one being closed.
    module->RunCmd("StartConnect", 0);
    Settle();
    EXPECT_EQ(socket.count("connect"), 2u);
}

TEST_F(ModuleTest, TheSignInGetsItsConnectionOnceAndAskingAgainMakesNoSecondRequest) {
    Open();
    ConfigAnswers(kOneServer);
    // Counts only the sign-in requests among the packets sent. The step factories are left as
    // built in here, so the real sign-in does the sending.
    auto signIns = [this] {
        size_t n = 0;
        for (const auto& sent : socket.Sends()) {
            n += sent.opcode == static_cast<int32_t>(network::opcode::kReqAuthen);
        }
        return n;
    };
    // A sign-in by user id asks for the connection before it sends; the fresh connection is handed on.
    module->ChangeState("StartLogin", std::string("10003"), std::string());
    Settle();
    ASSERT_EQ(socket.count("connect"), 1u);
    EXPECT_EQ(signIns(), 0u);
    nativeOnConnect("def");
    Settle();
    EXPECT_EQ(signIns(), 1u);

    // Asking again while connected: no fetch, no connection, and the sign-in sends nothing twice.
    module->RunCmd("StartConnect", 0);
    Settle();
    EXPECT_EQ(signIns(), 1u);
    // A new sign-in on the open connection hears of it on a later pass, and sends its own request once.
    module->ChangeState("StartLogin", std::string("10003"), std::string());
    EXPECT_EQ(signIns(), 1u);
    Settle();
    EXPECT_EQ(signIns(), 2u);
    EXPECT_EQ(ConfigRequests(), 1u);
    EXPECT_EQ(socket.count("connect"), 1u);
}

TEST_F(ModuleTest, CommandsRunTheirEffectOrGoToTheParent) {
    FillSteps();
    Open();
    struct Case {
        const char* name;
        int value;
        Journal journal;
        Journal parentCalls;
        size_t closes;  // a session is open before each command
        size_t removes;
    };
    // Choosing a role enters the world with two zeros, and Exit becomes a state change at the
    // parent. RemoveNetwork and CloseNetwork have the same effect here, and an unknown command
    // goes to the parent with its value.
    const Case cases[] = {
        {"OnSelectRoleDone", 0, {"make EnterWorld 0 0", "EnterWorld.OnInit", "start EnterWorld 0 0"}, {}, 0, 0},
        {"Exit", 0, {}, {"ChangeState Exit 0 0"}, 0, 0},
        {"RemoveNetwork", 0, {}, {}, 1, 1},
        {"CloseNetwork", 0, {}, {}, 1, 1},
        {"webviewclosed", 4, {}, {"RunCmd webviewclosed 4"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Connects straight to an address without fetching a configuration, which gives every row
        // an open session.
        module->StartConnecting("127.0.0.1", 10009);
        nativeOnConnect("def");
        Settle();
        journal.clear();
        parent.calls.clear();
        // Cleared after the connection is made, so that only the command's own calls are counted.
        socket.clear();
        module->RunCmd(c.name, c.value);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(parent.calls, c.parentCalls);
        EXPECT_EQ(socket.count("close"), c.closes);
        EXPECT_EQ(socket.count("remove"), c.removes);
        if (c.removes) {
            // Nothing of the session is left: no connection, no pending code, no token.
            EXPECT_FALSE(module->GetNetworkManager()->IsConnected());
            EXPECT_EQ(module->GetNetworkManager()->GetDisconnectCode(), 0);
            EXPECT_EQ(module->GetNetworkManager()->GetSessionToken(), "");
        }
    }
}

TEST_F(ModuleTest, MapTransmissionSendsTheStagesMapAndTarget) {
    struct Case {
        const char* why;
        int sceneId;  // 0: no stage
        int target;
        std::vector<int> body;  // empty: nothing sent
    };
    // A target of 0 means the stage's own scene: 900101 lies on map 7 and sends 7 and 900101.
    // Without a stage, a scene row or a map other than 0 nothing is sent, even when a target such
    // as 5 is given.
    const Case cases[] = {
        {"no stage", 0, 0, {}},
        {"no scene row", 900199, 0, {}},
        {"map 0", 900102, 0, {}},
        {"no map", 900103, 5, {}},
        {"map 7 to the current scene", 900101, 0, {7, 900101}},
        {"map 7 to a target", 900101, 100006, {7, 100006}},
    };
    // No connection is made; the packets still reach the recorder, which is all these cases look
    // at.
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        socket.clear();
        module->GetActor()->SetStage(c.sceneId ? NiPointer<BasicStage>(new BasicStage(nullptr, c.sceneId)) : nullptr);
        module->RunCmd("MapTransmission", c.target);
        const auto sends = socket.Sends();
        if (c.body.empty()) {
            EXPECT_TRUE(sends.empty());
            continue;
        }
        ASSERT_EQ(sends.size(), 1u);
        EXPECT_EQ(sends[0].opcode, static_cast<int32_t>(network::opcode::kReqMapTransmission));
        EXPECT_EQ(sends[0].subCmd, 0);
        // The body is the two numbers in order, written the way the module's buffer writes them,
        // and is compared byte by byte.
        CUtlBuffer expected;
        for (int v : c.body) expected.PutInt(v);
        EXPECT_EQ(sends[0].body, nettest::Bytes(expected));
    }
    // The player outlives the loop, so the last stage is taken from it before the fixture is torn
    // down.
    module->GetActor()->SetStage(nullptr);
}

TEST_F(ModuleTest, AfterShutdownSendsRegistrationsAndLateClicksAreDropped) {
    Open();
    Connect();
    // Leaves a dialog open on purpose, so that its button can still be clicked after the shutdown.
    nativeOnDisconnect("def", -1);
    Settle();
    ASSERT_EQ(Messages().size(), 1u);
    module->OnShutdown();
    EXPECT_EQ(module->GetNetworkManager(), nullptr);
    socket.clear();

    PacketBase packet(0x125A01, 0);
    module->SendPacket(packet);
    module->GetActor()->MoveTo(3, 4);  // through the module as the player's owner
    NiPointer<PacketHandler> handler = new PacketHandler();
    module->AddPacketHandler(handler);
    module->RemovePacketHandler(handler);
    module->RunCmd("StartConnect", 0);
    // The connection-lost dialog's answer was withdrawn: its button reconnects nothing.
    EXPECT_EQ(MessageBoxUtil::GetCurrentDelegate(), nullptr);
    EngineJavaHelper::Click(0);
    Settle();
    EXPECT_EQ(socket.count("sendPacket"), 0u);
    EXPECT_EQ(socket.count("connect"), 0u);
    // Just the fetch made by Connect; the StartConnect after the shutdown added none.
    EXPECT_EQ(ConfigRequests(), 1u);
    // Only the local pointer is left, so neither call kept a reference to the handler.
    EXPECT_EQ(handler->GetRefCount(), 1);
    EXPECT_TRUE(parent.calls.empty());
}

TEST_F(ModuleTest, TheModuleSendsTheSharedLookupsFromInitToShutdown) {
    struct Case {
        const char* when;
        std::function<void(ModuleTest&)> step;
        bool sends;
    };
    // The rows are steps in the life of one module and must run in this order. Setting the same
    // delegate again changes nothing: the lookups go on being sent.
    const Case cases[] = {
        {"before OnInit", [](ModuleTest& t) { t.module = new Module(&t.parent); }, false},
        {"after OnInit", [](ModuleTest& t) { t.module->OnInit(); }, true},
        {"set again", [](ModuleTest& t) {
             CommonCmdUtil::Instance()->SetDelegate(static_cast<Module*>(t.module));
             RankingCmdUtil::Instance()->SetPacketDelegate(static_cast<Module*>(t.module));
         }, true},
        {"after OnShutdown", [](ModuleTest& t) { t.module->OnShutdown(); }, false},
    };
    CUtlVector<int> ids;
    ids.AddToTail(10001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        c.step(*this);
        // Cleared after the step, so the count covers the two lookups alone: 2 when both go out
        // and 0 otherwise.
        socket.clear();
        // A result of 0 means that the lookup was not sent.
        const int lookup = CommonCmdUtil::Instance()->SendLookupPlayerInfo(ids, nullptr);
        const bool ranks = RankingCmdUtil::Instance()->SendReqRankList(97, 0, 50);
        EXPECT_EQ(lookup != 0, c.sends);
        EXPECT_EQ(ranks, c.sends);
        EXPECT_EQ(socket.count("sendPacket"), c.sends ? 2u : 0u);
    }
}

}  // namespace
