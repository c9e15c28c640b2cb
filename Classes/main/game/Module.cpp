/*
 * Runs a module's socket session and picks its one current child by name. A StartConnect command
 * goes from RunCmd through FetchServerConfig and OnServerConfigInitDone to StartConnecting, and
 * the connection that results is handed to the current sign-in. Losses arrive at OnDisconnected,
 * which may open a dialog whose answer reconnects or leaves. m_network doubles as the sign of
 * life: OnShutdown sets it to null, and calls that need it then do nothing. The step table and the
 * login factory are shared by all modules.
 */
#include "game/Module.h"

#include <tinyxml2.h>

#include <utility>
#include <vector>

#include "base/Spew.h"
#include "classroom/Classroom.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "login/Login.h"
#include "network/ISocketConnection.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"
#include "stage/BasicStage.h"
#include "stage/Dungeon.h"
#include "stage/StageState.h"
#include "stage/World.h"
#include "util/GameConfigUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/NetworkToolUtil.h"

namespace game {

namespace {

constexpr const char* kSource = "Classes/main/game/Module.cpp";

const char* const kConfigRetryText = "请求服务器配置信息失败，将尝试重新请求！";
const char* const kNoNetworkText = "无法连接网络，请退出游戏并检查您的网络状况。";
const char* const kNoNetworkButton = "退出游戏";
const char* const kElsewhereText = "你的账号已经在别的手机上登录了，请检查你的账号再重新登录";
const char* const kLostText = "连接失败，正在检查您的网络状况请稍等！";
const char* const kOK = "好";

// The built-in steps. A row gets its factory when its state is part of the build.
std::vector<Module::StepRow> BuiltInSteps() {
    return {
        {"EnterWorld", "World",
         [](Module& parent, int, int) { return NiPointer<GameState>(new World(&parent)); },
         [](GameState& step, int a, int b) {
             // The cast holds only while this row's make function returns a World; SetStepFactory
             // replaces both functions together for that reason.
             World& world = static_cast<World&>(step);
             // A nonzero a enters that world at once; (0, 0), as sent after OnSelectRoleDone,
             // shows the world list.
             if (a != 0) {
                 world.EnterWorld(a, b);
             } else {
                 world.StartWorldList();
             }
         }},
        {"EnterScene", "StageState",
         [](Module& parent, int, int) { return NiPointer<GameState>(new StageState(&parent)); }, nullptr},
        {"EnterDungeon", "Dungeon",
         [](Module& parent, int a, int b) { return NiPointer<GameState>(new Dungeon(&parent, a, b)); }, nullptr},
        {"Classroom", "Classroom",
         [](Module& parent, int, int) { return NiPointer<GameState>(new Classroom(&parent)); }, nullptr},
    };
}

Module::LoginFactory BuiltInLogin() {
    return [](Module& parent, int mode, const std::string& text) {
        return NiPointer<GameState>(new Login(&parent, mode, text));
    };
}

// One table for the process, built on first use, so a changed row affects every module.
std::vector<Module::StepRow>& Steps() {
    static std::vector<Module::StepRow> steps = BuiltInSteps();
    return steps;
}

Module::LoginFactory& LoginMaker() {
    static Module::LoginFactory maker = BuiltInLogin();
    return maker;
}

bool IsConnectionLost(int code) {
    // -1 not made or lost, -2 lost in the background, -4 kicked through the session channel.
    return code == -1 || code == -2 || code == network::NetworkManager::kCodeKicked;
}

}  // namespace

// A dialog's answer, made for that one dialog; it belongs to the module that opened it.
class Module::Answer : public MessageBoxUtil::OneShotDelegate {
public:
    explicit Answer(Module* module) : m_module(module) {}
    Module* GetModule() const { return m_module; }

protected:
    Module* m_module;
};

// Answers the first configuration failure. The flag is set before the fetch, so a second failure
// finds it set even if it is reported from inside that call.
class Module::MessageBoxServerConfig : public Answer {
public:
    using Answer::Answer;

protected:
    void OnClick(int) override {
        m_module->m_retried = true;
        m_module->FetchServerConfig();
    }
};

class Module::MessageBoxExit : public Answer {
public:
    using Answer::Answer;

protected:
    void OnClick(int) override { m_module->Exit(); }
};

// Answers the lost-connection dialog. Reachability 0 counts as no network and leads to the exit
// dialog; another value reconnects.
class Module::MessageBoxDisconnect : public Answer {
public:
    using Answer::Answer;

protected:
    void OnClick(int) override {
        if (NetworkToolUtil::GetCurrentReachabilityStatus() != 0) {
            m_module->OnReconnect();
        } else {
            m_module->Popup(kNoNetworkText, kNoNetworkButton, new MessageBoxExit(m_module));
        }
    }
};

// Answers the signed-in-elsewhere dialog: it leaves without offering to reconnect.
class Module::MessageBoxReplace : public Answer {
public:
    using Answer::Answer;

protected:
    void OnClick(int) override { m_module->Exit(); }
};

Module::Module(GameState::IDelegate* parent)
    : GameState(parent),
      m_network(new network::NetworkManager(this)),
      m_foreground(true),
      m_retried(false),
      m_player(new Actor(this)),
      m_fetching(false),
      m_closing(false) {
    // The new player session becomes the app's current one at construction, before OnInit connects
    // it to the packet handlers.
    Game::Instance()->SetPlayer(m_player);
}

Module::~Module() {
    // The child holds this module as its parent, so it is shut down while the members it may call
    // still exist. The manager's own destructor would release it without a shutdown.
    m_children.SetGameState(nullptr);
    WithdrawAnswers();
    WithdrawSenders();
    m_player = nullptr;
    m_network = nullptr;
}

void Module::OnInit() {
    GameState::OnInit();
    if (m_network) {
        // The player's handlers go straight to this module's network manager, not through the
        // parent as the module's own handler does.
        m_player->AddToPacketHandlerManager(m_network->GetPacketHandlerManager());
    }
    // The shared look-ups send through the module from the start, so that names can be asked for before
    // any window of the world exists.
    CommonCmdUtil::Instance()->SetDelegate(this);
    RankingCmdUtil::Instance()->SetPacketDelegate(this);
}

void Module::OnShutdown() {
    Msg("================ Module::OnShutdown\n");
    WithdrawAnswers();
    WithdrawSenders();
    // A configuration answer that is still out must not reach a module that has shut down.
    ServerConfig::Instance()->RemoveListener(this);
    m_fetching = false;
    if (m_network) {
        // Needs the manager, so it comes before the pointer is dropped.
        m_player->RemoveFromPacketHandlerManager(m_network->GetPacketHandlerManager());
        m_network->ForceClose();
        // From here on packets are dropped, and steps, sign-ins and connections are refused.
        m_network = nullptr;
    }
    GameState::OnShutdown();
}

void Module::WithdrawAnswers() {
    // The cast gives null for a dialog opened by other code, and the module check spares another
    // module's dialog. An answer of our own left in place would call a module that is gone.
    auto* answer = dynamic_cast<Answer*>(MessageBoxUtil::GetCurrentDelegate());
    if (answer && answer->GetModule() == this) {
        MessageBoxUtil::RemoveDelegate(answer);
    }
}

void Module::WithdrawSenders() {
    CommonCmdUtil::Instance()->RemoveDelegate(this);
    RankingCmdUtil::Instance()->RemovePacketDelegate(this);
}

void Module::OnUpdate() {}

void Module::OnPacketArrived(PacketBase& /*packet*/) {}

// Replaces the base's way up: what children send to their parent leaves through this module's
// socket.
void Module::SendPacket(PacketBase& packet) {
    if (m_network) {
        m_network->SendPacket(packet);
    }
}

void Module::OnAction(const std::string& /*name*/) {}

void Module::AddPacketHandler(NiPointer<PacketHandler> handler) {
    if (m_network) {
        m_network->AddPacketHandler(std::move(handler));
    }
}

void Module::RemovePacketHandler(NiPointer<PacketHandler> handler) {
    if (m_network) {
        m_network->RemovePacketHandler(std::move(handler));
    }
}

void Module::ChangeScene(void* scene, int transition) {
    if (m_delegate) {
        m_delegate->ChangeScene(scene, transition);
    }
}

void Module::StartConnecting(const std::string& host, int port) {
    if (!m_network) {
        return;
    }
    // The close begun by StartLogin belongs to the old connection; left set, the flag would make
    // IsOpen deny the new one.
    m_closing = false;
    m_network->StartConnecting(host, port);
}

// The base leaves a fresh connection to the sign-in that waits for it.
void Module::OnConnected() {
    if (auto* login = dynamic_cast<Login*>(GetCurrentStep())) {
        // Keeps the sign-in alive through the call, during which it may be replaced as the current
        // child.
        NiPointer<GameState> hold(login);
        login->OnConnected();
    }
}

void Module::TellLoginConnected() {
    NiPointer<Module> self(this);
    // The captured pointer keeps the module alive until the call runs. The connection and the
    // current step are looked at again there, since both may have changed by then.
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([self] {
        if (!self->IsOpen()) {
            return;
        }
        if (auto* login = dynamic_cast<Login*>(self->GetCurrentStep())) {
            NiPointer<GameState> hold(login);
            login->OnConnected();
        }
    });
}

// Treats the configuration already loaded as a fresh success, so no fetch is made. If it names no
// server, the failure dialogs follow.
void Module::OnReconnect() { OnServerConfigInitDone(true); }

void Module::FetchServerConfig() {
    // Stays set until an address is found or the module shuts down; StartConnect is ignored
    // meanwhile.
    m_fetching = true;
    ServerConfig::Instance()->Init(this);
}

void Module::OnServerConfigInitDone(bool ok) {
    std::string host;
    int port = 0;
    // A configuration that names no game server leaves nothing to connect to: it counts as a failure.
    if (ok && ServerConfig::Instance()->GetServerAddress(host, port)) {
        m_fetching = false;
        StartConnecting(host, port);
        return;
    }
    OnServerConfigFailed();
}

void Module::OnServerConfigFailed() {
    // The fetch stays counted as out: the second request waits for the user's button, and after it the
    // module waits to be left.
    if (!m_retried) {
        // First failure: this dialog, then a second fetch from its button. If that fails too,
        // m_retried is true and the exit dialog below comes instead.
        Popup(kConfigRetryText, kOK, new MessageBoxServerConfig(this));
        return;
    }
    Popup(kNoNetworkText, kNoNetworkButton, new MessageBoxExit(this));
}

void Module::Popup(const std::string& message, const char* button, Answer* answer) {
    MessageBoxUtil::PopupDialog(std::string(), message, button, nullptr, answer);
}

void Module::OnDisconnected(int code) {
    // The close that StartLogin waited for has come. This is cleared even in the background,
    // before the early return.
    m_closing = false;
    if (!m_foreground) {
        // The network manager keeps the code; it is shown on return.
        return;
    }
    Msg("%s, %d, %d\n", kSource, __LINE__, code);
    // An open dialog is closed even when no new one follows, as with code 1.
    MessageBoxUtil::CloseDialog();
    if (m_player && m_player->IsKicked()) {
        // Being kicked outranks the code: with code -1 the user still gets the signed-in-elsewhere
        // text. Clearing the flag keeps the next loss from being reported as another kick.
        m_player->SetKicked(false);
        Popup(kElsewhereText, kOK, new MessageBoxReplace(this));
        return;
    }
    // The core's own close (code 1) is no loss of the connection.
    if (IsConnectionLost(code)) {
        Popup(kLostText, kOK, new MessageBoxDisconnect(this));
    }
}

void Module::OnEnterBackground() {
    Msg("==============%s, %d\n", kSource, __LINE__);
    m_foreground = false;
}

void Module::OnEnterForeground() {
    // Set first, or the OnDisconnected call below would stop at its background check and the held
    // code would go unshown.
    m_foreground = true;
    if (!m_network) {
        return;
    }
    const int code = m_network->GetDisconnectCode();
    if (code != 0) {
        // A fresh session follows: there is no token to resume with.
        m_network->Reset();
        OnDisconnected(code);
    }
}

// After StartLogin the socket may still report connected while it closes. m_closing makes a
// StartConnect in that gap fetch again instead of reporting the old connection as ready.
bool Module::IsOpen() const { return m_network && m_network->IsConnected() && !m_closing; }

// Looks at StartLogin first, then the step table, then the parent. A name in the table is handled
// here even if its factory is empty, so it does not travel up.
void Module::ChangeState(const std::string& name, int a, int b) {
    if (name == "StartLogin") {
        StartLogin(a);
        return;
    }
    for (const StepRow& row : Steps()) {
        if (row.name == name) {
            MakeStep(name, a, b);
            return;
        }
    }
    if (m_delegate) {
        m_delegate->ChangeState(name, a, b);
    }
}

void Module::MakeStep(const std::string& name, int a, int b) {
    if (!m_network) {
        return;  // shut down: no step starts below a module that has gone
    }
    // A copy: the step may change the table while it is made.
    StepRow row;
    for (const StepRow& each : Steps()) {
        if (each.name == name) {
            row = each;
        }
    }
    if (!row.make) {
        Msg("state %s is not part of this build\n", row.state.c_str());
        return;
    }
    // Both numbers reach the factory: EnterDungeon with 3 and 7 makes Dungeon(&parent, 3, 7). A
    // null result leaves the current child in place.
    NiPointer<GameState> step = row.make(*this, a, b);
    if (!step) {
        Warning("state %s could not be made\n", row.state.c_str());
        return;
    }
    m_children.SetGameState(step);
    // SetGameState runs the step's OnInit, which may already have moved on to another step; start
    // is then skipped.
    if (row.start && m_children.GetGameState() == step) {
        row.start(*step, a, b);
    }
}

void Module::ChangeState(const std::string& name, const std::string& text, const std::string& extra) {
    // Unlike StartLogin, this form leaves the socket open and uses mode 0. Steps cannot be reached
    // with texts: those names go to the parent.
    if (name == "StartLogin") {
        MakeLogin(0, text);
        return;
    }
    if (m_delegate) {
        m_delegate->ChangeState(name, text, extra);
    }
}

void Module::StartLogin(int mode) {
    if (!m_network) {
        return;
    }
    // Marked before the close and before the new sign-in starts, because that sign-in may ask for
    // a connection during its OnInit.
    if (m_network->IsConnected()) {
        m_closing = true;
    }
    ISocketConnection::Instance(network::NetworkManager::kConnectionName)->Close();
    MakeLogin(mode, std::string());
}

void Module::MakeLogin(int mode, const std::string& text) {
    if (!m_network) {
        return;
    }
    // A copy, so the factory survives being replaced while it runs.
    const LoginFactory maker = LoginMaker();
    if (!maker) {
        Msg("state Login is not part of this build\n");
        return;
    }
    if (NiPointer<GameState> login = maker(*this, mode, text)) {
        m_children.SetGameState(login);
    }
}

void Module::RunCmd(const std::string& name, int value) {
    if (name == "StartConnect") {
        // Once per connection: a sign-in that asks again while connected or on the way gets no second
        // fetch, no second connection.
        if (!m_network || m_fetching || m_network->IsConnecting()) {
            return;
        }
        if (IsOpen()) {
            // Already connected: the sign-in that asked hears of it once its own call has returned.
            TellLoginConnected();
            return;
        }
        FetchServerConfig();
    } else if (name == "RemoveNetwork" || name == "CloseNetwork") {
        if (m_network) {
            // The manager is kept, unlike in OnShutdown, so a later StartConnect can use it again.
            m_network->ForceClose();
            m_network->Reset();
        }
        m_closing = false;
    } else if (name == "Exit") {
        Exit();
    } else if (name == "OnSelectRoleDone") {
        ChangeState("EnterWorld", 0, 0);
    } else if (name == "MapTransmission") {
        MapTransmission(value);
    } else if (m_delegate) {
        m_delegate->RunCmd(name, value);
    }
}

// "Exit" is no step name, so ChangeState passes it to the parent.
void Module::Exit() { ChangeState("Exit", 0, 0); }

// Does nothing without a stage, without a scene entry, or when map_id is absent or 0. With scene
// 205 on map 12, target 0 sends 12 and 205, while target 310 sends 12 and 310.
void Module::MapTransmission(int target) {
    BasicStage* stage = m_player ? m_player->GetStage() : nullptr;
    if (!stage) {
        return;
    }
    const int sceneId = stage->GetSceneId();
    const tinyxml2::XMLElement* scene = GameConfigUtil::GetSceneBySid(sceneId);
    if (!scene) {
        return;
    }
    const int mapId = scene->IntAttribute("map_id", 0);
    if (mapId == 0) {
        return;
    }
    PacketBase packet(network::opcode::kReqMapTransmission, 0);
    packet.GetBody().PutInt(mapId);
    packet.GetBody().PutInt(target != 0 ? target : sceneId);
    SendPacket(packet);
}

const std::vector<Module::StepRow>& Module::GetStepTable() { return Steps(); }

bool Module::SetStepFactory(const std::string& name, StepFactory make, StepStart start) {
    for (StepRow& row : Steps()) {
        if (row.name == name) {
            row.make = std::move(make);
            row.start = std::move(start);
            return true;
        }
    }
    return false;
}

// An empty factory is accepted: MakeLogin then logs and keeps the current child.
void Module::SetLoginFactory(LoginFactory factory) { LoginMaker() = std::move(factory); }

// Affects later steps and sign-ins; the current child stays as it is.
void Module::ResetSteps() {
    Steps() = BuiltInSteps();
    LoginMaker() = BuiltInLogin();
}

}  // namespace game
