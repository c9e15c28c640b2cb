#include "login/Login.h"

#include "base/Spew.h"
#include "engine/base/KeyValueStore.h"
#include "game/Game.h"
#include "login/AccountSave.h"
#include "login/Authen.h"
#include "login/Register.h"
#include "login/scene/SceneKit.h"

// ---- Login

Login::Login(GameState::IDelegate* delegate, int mode, const std::string& param)
    : GameState(delegate), m_mode(mode), m_param(param) {}

Login::~Login() = default;

void Login::OnInit() {
    GameState::OnInit();
    InitState();
}

void Login::InitState() {
    if (m_mode == 1) {
        ChangeState("ReAuthen", 0, 0);
    } else if (!m_param.empty()) {
        ChangeState("AutoAuthen", 2, 0);
    } else if (!CheckAutoAuthen()) {
        ChangeState("Start", 0, 0);
    }
}

bool Login::CheckAutoAuthen() {
    std::string name;
    std::string password;
    std::string type;
    if (!GetSavedAccount(name, password, type)) {
        return false;
    }
    const char* step = nullptr;
    if (type == "0" && !name.empty() && !password.empty()) {
        step = "AutoAuthen";
    } else if (type == "1" && !name.empty() && !password.empty()) {
        step = "AutoAuthenSST";
    } else if (type == "2" && !name.empty()) {
        step = "AutoAuthenHe";
    } else {
        return false;
    }
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    if (store->getBoolForKey(kAutoAuthenKey, false)) {
        ChangeState(step, name, password);
        return true;
    }
    // The first launch after an account was remembered shows the start screen; later ones sign in.
    store->setBoolForKey(kAutoAuthenKey, true);
    return false;
}

void Login::SetState(NiPointer<GameState> next) { m_states.SetGameState(std::move(next)); }

void Login::ChangeState(const std::string& name, int a, int b) {
    if (name == "Start") {
        SetState(new Start(this));
    } else if (name == "Authen") {
        if (!Game::Instance()->GetLoginToken().empty()) {
            SetState(new TokenAuthen(this));
        } else {
            SetState(new NameAuthen(this, a));
        }
    } else if (name == "AutoAuthen") {
        SetState(new AutoAuthen(this, m_param, "", a));
        RunCmd("StartConnect", 0);
    } else if (name == "QRCodeAuthen") {
        SetState(new QRCodeAuthen(this));
    } else if (name == "RoleList") {
        SetState(new RoleList(this));
    } else if (name == "SelectRole") {
        SetState(new SelectRole(this, a));
    } else if (name == "CreateRole") {
        SetState(new CreateRole(this, this));
    } else if (name == "Register") {
        SetState(new Register(this, a));
    } else if (name == "Forgot") {
        SetState(new ForgotPassword(this, a));
    } else if (name == "ReAuthen") {
        SetState(new ReAuthen(this));
    } else if (m_delegate) {
        m_delegate->ChangeState(name, a, b);
    }
}

void Login::ChangeState(const std::string& name, const std::string& text, const std::string& extra) {
    int kind = -1;
    if (name == "AutoAuthen") {
        kind = 0;
    } else if (name == "AutoAuthenSST") {
        kind = 1;
    } else if (name == "AutoAuthenHe") {
        kind = 2;
    } else if (name == "SelectAccount") {
        SetState(new SelectAccount(this, text, extra));
        return;
    } else {
        return;
    }
    SetState(new AutoAuthen(this, text, extra, kind));
    RunCmd("StartConnect", 0);
}

void Login::RunCmd(const std::string& name, int value) {
    if (name == "AutoAuthen") {
        // Only the re-authentication screen asks this; with nothing to sign in with, the start screen.
        if (!CheckAutoAuthen()) {
            ChangeState("Start", 0, 0);
        }
        return;
    }
    if (m_delegate) {
        m_delegate->RunCmd(name, value);
    }
}

void Login::SendPacket(PacketBase& packet) {
    if (m_delegate) {
        m_delegate->SendPacket(packet);
    }
}

void Login::AddPacketHandler(NiPointer<PacketHandler> handler) {
    if (m_delegate) {
        m_delegate->AddPacketHandler(std::move(handler));
    }
}

void Login::RemovePacketHandler(NiPointer<PacketHandler> handler) {
    if (m_delegate) {
        m_delegate->RemovePacketHandler(std::move(handler));
    }
}

void Login::ChangeScene(void* scene, int transition) {
    if (m_delegate) {
        m_delegate->ChangeScene(scene, transition);
    }
}

void Login::OnAction(const std::string& name) {
    if (GameState* current = m_states.GetGameState()) {
        current->OnAction(name);
    }
}

void Login::OnShutdown() {
    m_states.Shutdown();
    GameState::OnShutdown();
}

std::string Login::GetNickName() { return std::string(); }

int Login::GetGender() { return 1; }

int Login::GetIid() { return 0; }

void Login::StartNameAuthen() { ChangeState("Authen", 0, 0); }

void Login::OnConnected() {
    if (Authen* authen = dynamic_cast<Authen*>(m_states.GetGameState())) {
        NiPointer<GameState> hold(authen);
        authen->OnConnected();
    }
}

bool Login::IsWaitingForConnection() const {
    const Authen* authen = dynamic_cast<const Authen*>(m_states.GetGameState());
    return authen && authen->IsWaitingForConnection();
}

// ---- Start

Start::Start(GameState::IDelegate* delegate) : GameState(delegate) {}

void Start::OnInit() {
    GameState::OnInit();
    m_screen.Show(m_delegate, StartScene::createScene(this), &StartScene::ClearListener);
}

void Start::OnShutdown() {
    m_screen.Release();
    GameState::OnShutdown();
}

void Start::OnLogin() {
    if (m_delegate) {
        m_delegate->ChangeState("Authen", 0, 0);
    }
}

void Start::OnRegister() {
    if (m_delegate) {
        m_delegate->ChangeState("Register", 1, 0);
    }
}

void Start::OnStart() {}

void Start::OnLogout() {
    if (m_delegate) {
        ClearSavedAccount();
        m_delegate->ChangeState("Authen", 0, 0);
    }
}

// ---- ReAuthen

ReAuthen::Scene* ReAuthen::Scene::create(ReAuthen* state) {
    Scene* layer = new Scene(state);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ReAuthen::Scene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::Node* root = loginscene::LoadLayout("ReAuthenScene.csb");
    if (!root) {
        return false;
    }
    loginscene::OnClick(root, "btnGo", [this]() { OnClickGo(); });
    loginscene::OnClick(root, "btnChange", [this]() { OnClickChange(); });
    addChild(root);
    return true;
}

void ReAuthen::Scene::OnClickGo() {
    if (m_state && m_state->GetDelegate()) {
        m_state->GetDelegate()->RunCmd("AutoAuthen", 0);
    }
}

void ReAuthen::Scene::OnClickChange() {
    if (m_state && m_state->GetDelegate()) {
        m_state->GetDelegate()->ChangeState("Authen", 0, 0);
    }
}

ReAuthen::ReAuthen(GameState::IDelegate* delegate) : GameState(delegate) {}

void ReAuthen::OnInit() {
    GameState::OnInit();
    Scene* layer = Scene::create(this);
    if (!layer || !m_delegate) {
        Warning("ReAuthen: no re-authentication screen\n");
        return;
    }
    m_screen.Show(m_delegate, loginscene::WrapInScene(layer, "ReAuthenScene"), &Scene::ClearState);
}

void ReAuthen::OnShutdown() {
    m_screen.Release();
    GameState::OnShutdown();
}
