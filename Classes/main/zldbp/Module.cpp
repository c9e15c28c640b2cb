/*
 * Drives the contest as a chain of steps held by the module, where a step asks for the next one by
 * name. Connecting starts Login, whose Authen sends the launch user id; "EnterWorld" reads the
 * stored grade and subject to choose between the choice screen and the lobby. A room asks the
 * server for a table entry and leads on to the table or back to "EnterWorld". Dialogs that end the
 * contest carry a SignError pointing at the module, which withdraws it before going away.
 */
#include "zldbp/Module.h"

#include <cstdlib>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "examine/ExamineLoadingUI.h"
#include "network/NetworkManager.h"
#include "network/PacketHandler.h"
#include "public/network/packet/PacketBase.h"
#include "util/AppSettings.h"
#include "util/SimpleTipsUtil.h"
#include "vesk/Vesk.h"
#include "zldbp/ContestCodec.h"
#include "zldbp/Lobby.h"
#include "zldbp/SelectGradeSubject.h"

namespace zldbp {

namespace {

constexpr const char* kLoadingName = "loading_ui";
constexpr const char* kConnectingTitle = "正在连接服务器......";
constexpr const char* kSigningInTitle = "正在登入服务器......";
constexpr int kDefaultPort = 10000;
const engine::Color4F kTipColour(0.0f, 0.0f, 0.0f, 0.6f);

ExamineLoadingUI* MakeOverlay(const char* title) {
    ExamineLoadingUI* overlay = ExamineLoadingUI::CreateUI(nullptr);
    if (overlay) {
        overlay->setName(kLoadingName);
        overlay->UpdateTitle(title);
        overlay->ShowProgressBar(false);
    }
    return overlay;
}

}  // namespace

// With "x|12|pic|Li|3" the items 1 to 4 give user id "12", avatar "pic", name "Li" and grade 3;
// item 0 is not looked at. With fewer than five items the defaults stay, and the empty user id
// then stops Module::OnInit before it connects.
Launch ParseLaunch(const std::string& param) {
    Launch launch;
    const std::vector<std::string> items = Vesk::explode("|", param);
    if (items.size() >= 5) {
        launch.userId = items[1];
        launch.avatar = items[2];
        launch.name = items[3];
        launch.grade = Vesk::atoi(items[4].c_str());
    }
    return launch;
}

bool IsLaunchUserId(const std::string& userId) {
    if (userId.empty() || userId.size() > 10) {
        return false;
    }
    // Signs and spaces fail too: "-5" and " 12" are refused, while "0012" passes.
    for (char c : userId) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// ---- Module

Module::Module(GameState::IDelegate* parent, const std::string& param)
    : game::Module(parent), m_launch(ParseLaunch(param)) {}

Module::~Module() { WithdrawSignError(); }

int Module::ContestPort() {
    const std::string text = AppSettings::Get(AppSettings::kContestPort);
    char* end = nullptr;
    const long port = std::strtol(text.c_str(), &end, 10);
    // "8080" passes; "80x" stops short of the terminator and "70000" is past 65535, so both give
    // 10000.
    if (text.empty() || *end != '\0' || port < 1 || port > 65535) {
        Warning("setting %s is not a port: %d is used\n", AppSettings::kContestPort, kDefaultPort);
        return kDefaultPort;
    }
    return static_cast<int>(port);
}

void Module::OnInit() {
    game::Module::OnInit();
    // The module hears the signed-in-elsewhere notice itself while the room or the table is current.
    m_packetHandler->AddHandler(opcode::kLobbyReply, this);
    AddPacketHandler(m_packetHandler);
    if (!IsLaunchUserId(m_launch.userId)) {
        // The server signs in whoever is named: without a proper id there is nobody to sign in as.
        Warning("contest: the launch text names no user id; not connecting\n");
        FailSignIn();
        return;
    }
    // The scene is shown even when the overlay could not be made. Authen later looks for the
    // overlay as a direct child of the running scene, so it has to hang there.
    engine::Scene* scene = engine::Scene::create();
    scene->setName("ExamineLoadingUI");
    if (ExamineLoadingUI* overlay = MakeOverlay(kConnectingTitle)) {
        scene->addChild(overlay);
    }
    ChangeScene(scene, 0);
    FetchServerConfig();
}

void Module::OnShutdown() {
    WithdrawSignError();
    RemovePacketHandler(m_packetHandler);
    game::Module::OnShutdown();
}

void Module::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != opcode::kLobbyReply || packet.GetSubCmd() != sub::kElsewhere) {
        return;
    }
    // The sign-in and the lobby hear it themselves; every other step (the grade choice, the room, the table)
    // would leave the child on an account that is signed in elsewhere.
    GameState* step = GetCurrentStep();
    if (step && !dynamic_cast<Login*>(step) && !dynamic_cast<Lobby*>(step)) {
        OnSignedInElsewhere();
    }
}

void Module::StartConnecting(const std::string& host, int /*port*/) {
    game::Module::StartConnecting(host, ContestPort());
}

void Module::OnConnected() { ChangeState("Login", 0, 0); }

void Module::OnReconnect() {
    if (network::NetworkManager* network = GetNetworkManager()) {
        network->Reset();
    }
    game::Module::OnReconnect();
}

// What the numbers mean depends on the name: grade and subject for "SelectGradeSubject" and
// "StartLobby", the room id in a for "StartRoom"; the other names handled here ignore them.
// Unknown names go to the base class.
void Module::ChangeState(const std::string& name, int a, int b) {
    if (name == "Login") {
        SetCurrentStep(NiPointer<GameState>(new Login(this, m_launch.userId)));
    } else if (name == "EnterWorld") {
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        // Zero means not chosen. A stored grade wins over the launch grade: stored grade 0, launch
        // grade 3 and stored subject 2 open the lobby with 3 and 2, while stored subject 0 opens
        // the choice with 3 and 0.
        int grade = store->getIntegerForKey(kGradeKey, 0);
        if (grade == 0) {
            grade = m_launch.grade;
        }
        const int subject = store->getIntegerForKey(kSubjectKey, 0);
        if (grade != 0 && subject != 0) {
            ChangeState("StartLobby", grade, subject);
        } else {
            ChangeState("SelectGradeSubject", grade, subject);
        }
    } else if (name == "SelectGradeSubject") {
        SetCurrentStep(NiPointer<GameState>(new SelectGradeSubject(this, a, b)));
    } else if (name == "StartLobby") {
        SetCurrentStep(NiPointer<GameState>(new Lobby(this, a, b, m_lastRoom, m_launch.userId)));
    } else if (name == "StartRoom") {
        // Kept by the module because the room step does not last: the next Lobby is built with it.
        m_lastRoom = a;
        SetCurrentStep(NiPointer<GameState>(new Room(this)));
    } else if (name == "StartTable") {
        SetCurrentStep(NiPointer<GameState>(new Table(this, this)));
    } else {
        game::Module::ChangeState(name, a, b);
    }
}

// Text states are not the module's own: they go up to its delegate, or nowhere when there is none.
void Module::ChangeState(const std::string& name, const std::string& text, const std::string& extra) {
    if (m_delegate) {
        m_delegate->ChangeState(name, text, extra);
    }
}

void Module::OnSignedInElsewhere() {
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
        running->stopAllActions();
    }
    RunCmd("CloseNetwork", 0);
    ShowLeaveDialog(kElsewhereText);
}

void Module::FailSignIn() { ShowLeaveDialog(kSignFailedText); }

// The dialog can outlast the module and its SignError keeps a plain pointer, hence
// WithdrawSignError in OnShutdown and in the destructor.
void Module::ShowLeaveDialog(const char* message) {
    MessageBoxUtil::PopupDialog("", message, "好", nullptr, new SignError(this));
}

void Module::WithdrawSignError() {
    auto* answer = dynamic_cast<SignError*>(MessageBoxUtil::GetCurrentDelegate());
    // A dialog of another owner, or of another Module, keeps its answer; with no delegate the cast
    // gives null.
    if (answer && answer->GetModule() == this) {
        MessageBoxUtil::RemoveDelegate(answer);
    }
}

void SignError::OnClick(int) {
    if (m_module) {
        m_module->Exit();
    }
}

// ---- Login

Login::Login(Module* module, const std::string& userId) : ::Login(module, 0, userId), m_module(module), m_userId(userId) {}

void Login::OnInit() {
    ::Login::OnInit();
    m_packetHandler->AddHandler(opcode::kLobbyReply, this);
}

void Login::InitState() { ChangeState("Authen", m_userId, ""); }

// Inside this namespace Authen names the class below, not ::Authen, so this one state is replaced
// and the others stay with the base class.
void Login::ChangeState(const std::string& name, const std::string& text, const std::string& extra) {
    if (name == "Authen") {
        SetState(NiPointer<GameState>(new Authen(this, m_module, text)));
        return;
    }
    ::Login::ChangeState(name, text, extra);
}

void Login::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() == opcode::kLobbyReply && packet.GetSubCmd() == sub::kElsewhere && m_module) {
        m_module->OnSignedInElsewhere();
    }
}

void Login::Exit() { RunCmd("Exit", 0); }

// ---- Authen

Authen::Authen(GameState::IDelegate* login, Module* module, const std::string& userId)
    : ::Authen(login), m_module(module), m_userId(userId) {}

void Authen::OnInit() {
    ::Authen::OnInit();
    SendCheckAccount(kSignInByUserId, m_userId);
    ExamineLoadingUI* overlay = MakeOverlay(kSigningInTitle);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Looked up before the new overlay is added, since both carry the same name. The new one takes
    // over the old one's z-order, and the swap happens only when both exist.
    engine::Node* old = running ? running->getChildByName(kLoadingName) : nullptr;
    if (overlay && old) {
        running->addChild(overlay, old->getLocalZOrder());
        old->removeFromParent();
    }
}

void Authen::OnAuthenticateFailed(int code, const std::string& text) {
    ::Authen::OnAuthenticateFailed(code, text);
    // Refused: nothing else would ever take the overlay away.
    if (m_module) {
        m_module->FailSignIn();
    }
}

// ---- Room

Room::Room(GameState::IDelegate* parent) : GameState(parent) {}

void Room::OnInit() {
    GameState::OnInit();
    // Listens before asking, so the reply finds its handler.
    m_packetHandler->AddHandler(opcode::kTableReply, this);
    PacketBase packet(opcode::kTable, sub::kEnterTable);
    WriteEnterTable(packet);
    SendPacket(packet);
}

void Room::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != opcode::kTableReply || packet.GetSubCmd() != sub::kEnterTable) {
        return;
    }
    // Starts as a refusal, since only 1 opens the table; an unreadable reply is logged and goes
    // through the same test.
    int result = 0;
    if (!ReadTableEntry(packet.GetBody(), result)) {
        Warning("contest: table entry reply %X/%u without a result\n", packet.GetOpcode(), packet.GetSubCmd());
    }
    if (!m_delegate) {
        return;
    }
    if (result == 1) {
        m_delegate->ChangeState("StartTable", 0, 0);
        return;
    }
    // Refused: back to the lobby rather than a screen whose buttons no longer act.
    SimpleTipsUtil::CreateTips(kRefusedTip, 0, nullptr, kTipColour);
    // "EnterWorld" reads the stored choice again, and the module already holds the refused room in
    // m_lastRoom: after room 7 is refused, a new lobby gets 7.
    m_delegate->ChangeState("EnterWorld", 0, 0);
}

}  // namespace zldbp
