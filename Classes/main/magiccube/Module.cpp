/*
 * Takes the quiz from the launch text to its dungeon. OnInit shows the loading scene, a connection
 * starts MyLogin with the launch user id, and "OnSelectRoleDone" leads on to EnterDungeon, with
 * the loading scene's phase recording how far things have come. MyLogin and MyAutoAuthen sign in
 * on the existing connection with the name and gender kept by the module. A reconnect puts up a
 * new loading scene.
 */
#include "magiccube/Module.h"

#include <vector>

#include "base/Spew.h"
#include "network/NetworkManager.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"
#include "stage/BasicStage.h"
#include "stage/StageState.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"
#include "zldbp/Module.h"

namespace magiccube {

namespace {

constexpr const char* kSource = "Classes/main/magiccube/Module.cpp";

}  // namespace

// ---- Module

Module::Module(GameState::IDelegate* parent, const std::string& param)
    : game::Module(parent), m_gender(0), m_backgroundTime(0) {
    // "MoFang|123|a.png|Kid|1|EnterDungeon:5:2" gives six items; the first is not used, and the
    // last stays whole because it is split at colons later. With fewer than six, the texts stay
    // empty and the gender 0, and EnterDungeon then only warns.
    const std::vector<std::string> items = Vesk::explode("|", param);
    if (items.size() < 6) {
        return;
    }
    // The server signs in whoever is named: an id that is not a number names nobody, and the sign-in then
    // takes the remembered account or the screens.
    m_userId = zldbp::IsLaunchUserId(items[1]) ? items[1] : std::string();
    m_avatar = items[2];
    m_name = items[3];
    m_gender = Vesk::atoi(items[4].c_str());
    m_startCommand = items[5];
    if (Actor* actor = GetActor()) {
        actor->SetAvatarUrl(m_avatar);
    }
}

Module::~Module() { ShutdownLoading(); }

void Module::OnInit() {
    game::Module::OnInit();
    FetchServerConfig();
    InitScene();
}

void Module::OnShutdown() {
    ShutdownLoading();
    game::Module::OnShutdown();
}

// Called from the destructor, OnShutdown and InitScene. The pointer is cleared after the shutdown,
// so a repeated call does nothing.
void Module::ShutdownLoading() {
    if (m_loading) {
        m_loading->Shutdown();
        m_loading = nullptr;
    }
}

void Module::InitScene() {
    ShutdownLoading();
    m_loading = new LoadingScene(this);
    m_loading->Init();
}

void Module::OnConnected() { ChangeState("StartLogin", m_userId, std::string()); }

void Module::ChangeState(const std::string& name, int a, int b) { game::Module::ChangeState(name, a, b); }

void Module::ChangeState(const std::string& name, const std::string& text, const std::string& extra) {
    // Taken over here so that the sign-in is a MyLogin instead of the base's. Without a network
    // manager the request is dropped.
    if (name == "StartLogin") {
        if (GetNetworkManager()) {
            SetCurrentStep(NiPointer<GameState>(new MyLogin(this, 0, text)));
        }
        return;
    }
    game::Module::ChangeState(name, text, extra);
}

void Module::RunCmd(const std::string& name, int value) {
    if (name == "OnSelectRoleDone" && m_loading) {
        // The dungeon needs both the role and the played intro. If the intro is over, the role was
        // the last thing missing and the dungeon is entered now; otherwise the phase only notes
        // that the role is ready. kDungeonEntered is set before the call, so a repeated command
        // does not enter again by this branch.
        if (m_loading->GetPhase() == LoadingScene::kIntroPlayed) {
            m_loading->SetPhase(LoadingScene::kDungeonEntered);
            EnterDungeon();
        } else {
            m_loading->SetPhase(LoadingScene::kRoleReady);
        }
        return;
    }
    if (name == "WaitForAnim1Done" && m_loading) {
        m_loading->SetWaitForAnimEnd();
        return;
    }
    if (name == "PlayEnterSceneAnim") {
        // Only a stage can take over the loading scene; before one exists the request is dropped.
        NiPointer<StageState> stages(dynamic_cast<StageState*>(GetCurrentStep()));
        // The step pointer is null when the current step is no StageState, and the second cast
        // fails while its state is not a BasicStage.
        if (stages && dynamic_cast<BasicStage*>(stages->GetCurrentState())) {
            stages->RunCmd(name, value);
        }
        return;
    }
    game::Module::RunCmd(name, value);
}

void Module::EnterDungeon() {
    // "EnterDungeon:12:3" becomes ChangeState("EnterDungeon", 12, 3); further fields are ignored.
    // Any other command leaves the module where it is.
    const std::vector<std::string> items = Vesk::explode(":", m_startCommand);
    if (items.size() < 3 || items[0] != "EnterDungeon") {
        Warning("magic cube: start command \"%s\" names no dungeon\n", m_startCommand.c_str());
        return;
    }
    ChangeState("EnterDungeon", Vesk::atoi(items[1].c_str()), Vesk::atoi(items[2].c_str()));
}

void Module::OnReconnect() {
    if (network::NetworkManager* network = GetNetworkManager()) {
        // The old connection's state is cleared before the base reconnects.
        network->Reset();
    }
    game::Module::OnReconnect();
    InitScene();
}

void Module::OnEnterBackground() {
    game::Module::OnEnterBackground();
    m_backgroundTime = TimeUtil::GetUnixTime();
    Msg("==============%s, %d, %ld\n", kSource, __LINE__, m_backgroundTime);
}

void Module::OnEnterForeground() {
    game::Module::OnEnterForeground();
    const long now = TimeUtil::GetUnixTime();
    Msg("==============%s, %d, %ld\n", kSource, __LINE__, now);
    // A time below 1 means that no stay in the background was recorded. Left at 1000, a return at
    // 1005 still counts as present, while one at 1006 goes on to the notice and the disconnect.
    if (m_backgroundTime < 1 || m_backgroundTime + kAbsenceSeconds >= now) {
        return;
    }
    PacketBase notice(network::opcode::kAbsenceNotice, 0);
    // Has to go out before ForceClose, while there may still be a connection to carry it.
    SendPacket(notice);
    network::NetworkManager* network = GetNetworkManager();
    if (network && network->IsConnected()) {
        network->ForceClose();
        // Called directly, so the module deals with the loss now instead of waiting to be told of
        // it.
        OnDisconnected(-2);
    }
}

// ---- MyLogin

MyLogin::MyLogin(Module* module, int mode, const std::string& userId)
    : ::Login(module, mode, userId), m_module(module) {}

void MyLogin::ChangeState(const std::string& name, int a, int b) {
    // Puts MyAutoAuthen in place of the base's state; its empty InitScene shows no screen. Other
    // state names go to the base login.
    if (name == "AutoAuthen") {
        // The connection is up already: no "StartConnect".
        SetState(NiPointer<GameState>(new MyAutoAuthen(this, GetParam(), std::string(), a)));
        return;
    }
    ::Login::ChangeState(name, a, b);
}

// Asks the module at the time of the call, and gives an empty name when there is no module.
std::string MyLogin::GetNickName() { return m_module ? m_module->GetMyName() : std::string(); }

int MyLogin::GetGender() { return m_module ? m_module->GetGender() : 0; }

// ---- MyAutoAuthen

void MyAutoAuthen::OnInit() {
    AutoAuthen::OnInit();
    // Sent as if the connection had just come up, so that a later notice of it sends nothing again.
    Authen::OnConnected();
}

}  // namespace magiccube
