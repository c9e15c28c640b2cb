/*
 * Carries a sign-in from a ready request to the server's answer, with the variants sharing one
 * base. OnConnected lets StartAuthen send the request, at most once per connection, and the reply
 * comes back through OnPacketArrived. The reply handlers decode the body and call a virtual
 * success or failure method, so a variant can decide what the player sees next. Changes of state
 * and connection commands go through m_delegate, which is checked for null before use.
 */
#include "login/Authen.h"

#include "base/Spew.h"
#include "engine/ui/media/MessageBox.h"
#include "game/Game.h"
#include "login/AccountSave.h"
#include "login/scene/AutoAuthenScene.h"
#include "network/BodyRead.h"
#include "network/PacketHandler.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "util/AppSettings.h"
#include "util/ModalAlertDialog.h"
#include "util/StringUtil.h"

namespace {

// Cleared by the first failure of a name-and-password sign-in in this process.
bool s_firstNameAuthenFailure = true;

// Constructing a std::string from a null pointer is undefined, so null becomes empty text.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

// ---- Authen

Authen::Authen(GameState::IDelegate* delegate) : GameState(delegate) {}

void Authen::OnInit() {
    GameState::OnInit();
    m_packetHandler->AddHandler(kCheckAccountReply, this);
    m_packetHandler->AddHandler(kCheckAccountNewReply, this);
}

void Authen::OnShutdown() { GameState::OnShutdown(); }

void Authen::OnPacketArrived(PacketBase& packet) {
    switch (packet.GetOpcode()) {
    case kCheckAccountReply:
        OnCheckAccount(packet);
        break;
    case kCheckAccountNewReply:
        OnCheckAccountNew(packet);
        break;
    default:
        break;
    }
}

void Authen::StartAuthen() {}

void Authen::OnAuthenticateSuccessful(int /*uid*/) {
    if (m_delegate) {
        m_delegate->ChangeState("RoleList", 0, 0);
    }
}

void Authen::OnAuthenticateSuccessful(const std::string& list) {
    if (m_delegate) {
        m_delegate->ChangeState("SelectAccount", StringUtil::DecodeUnicode(list), "");
    }
}

// Forgets both the remembered account and the login token, so neither can repeat the refused
// sign-in, and then drops the connection. Overrides that skip this version keep both.
void Authen::OnAuthenticateFailed(int /*code*/, const std::string& /*text*/) {
    ClearSavedAccount();
    Game::Instance()->SetLoginToken("");
    DropConnection();
}

void Authen::onButtonClick(int /*index*/) {}

void Authen::OnConnected() {
    if (!m_delegate || !IsWaitingForConnection()) {
        return;
    }
    // Set before the call because StartAuthen may fail at once and leave this state, as AutoAuthen
    // does for an empty user id.
    m_sentOnConnection = true;
    StartAuthen();
}

void Authen::DropConnection() {
    // With the flag down, IsWaitingForConnection depends on HasRequest alone, so a step that still
    // has a request sends it on the next connection.
    m_sentOnConnection = false;
    if (m_delegate) {
        m_delegate->RunCmd("RemoveNetwork", 0);
    }
}

void Authen::OnCheckAccount(PacketBase& packet) {
    CUtlBuffer& body = packet.GetBody();
    // The uid comes first in the body; what follows is the log-in record, which the actor reads
    // from the position reached here. Zero and negative values are failures and are handed on as
    // the code.
    const int uid = body.GetInt();
    Log("uid %d\n", uid);
    if (uid > 0) {
        if (Actor* actor = Game::Instance()->GetPlayer()) {
            actor->DeserializeLogInfo(uid, body);
        }
        OnAuthenticateSuccessful(uid);
    } else {
        OnAuthenticateFailed(uid, "");
    }
}

void Authen::OnCheckAccountNew(PacketBase& packet) {
    // The busy note is closed before dispatch: NameAuthen may put up its own notice on failure,
    // and closing afterwards would take that one down.
    ModalAlertDialog::EndNotify();
    CUtlBuffer& body = packet.GetBody();
    const int result = body.GetInt();
    std::string text;
    // Text that cannot be read within kMaxListBytes becomes empty, but the result number alone
    // still chooses between success and failure.
    if (network::ReadUTF(body, text, kMaxListBytes) < 0) {
        text.clear();
    }
    if (result < 1) {
        OnAuthenticateFailed(result, text);
    } else {
        OnAuthenticateSuccessful(text);
    }
}

void Authen::SendCheckAccount(int kind, const std::string& text) {
    PacketBase packet(kCheckAccount, 0);
    packet.GetBody().PutInt(kind);
    packet.GetBody().PutUTF(text);
    SendPacket(packet);
}

// A null password leaves the field out of the packet, while a pointer to an empty string still
// writes an empty field. The order of the Put calls is the order on the wire.
void Authen::SendCheckAccountNew(int kind, const std::string& name, const std::string* password) {
    PacketBase packet(kCheckAccountNew, 0);
    packet.GetBody().PutInt(kind);
    packet.GetBody().PutUTF(name);
    if (password) {
        packet.GetBody().PutUTF(*password);
    }
    SendPacket(packet);
}

// ---- NameAuthen

NameAuthen::NameAuthen(GameState::IDelegate* delegate, int mode) : Authen(delegate), m_mode(mode) {}

void NameAuthen::OnInit() {
    Authen::OnInit();
    Msg("NameAuthen::OnInit\n");
    ResetScene();
}

void NameAuthen::ResetScene() {
    // Modes 1 and 2 share one form; mode 0 has its own.
    engine::Scene* scene = m_mode != 0 ? HeAuthenScene::createScene(this) : AuthenScene::createScene(this);
    m_screen.Show(m_delegate, scene, &AuthenScene::ClearListener);
}

// The form and the reset dialog were both given this object to call back, so both are detached
// before the base shuts down.
void NameAuthen::OnShutdown() {
    m_screen.Release();
    MessageBoxUtil::RemoveDelegate(this);
    Authen::OnShutdown();
}

void NameAuthen::OnAction(const std::string& name) {
    if (name == "key_back") {
        // OnBack counts from 1: mode 0 becomes type 1 and returns to "Start", mode 1 becomes type
        // 2 and returns to "Authen".
        OnBack(m_mode + 1);
    }
}

void NameAuthen::OnStart(const char* name, const char* password, int /*kind*/) {
    if (!m_delegate) {
        return;
    }
    if (m_mode == 2) {
        // The education platform signs in by QR code: a typed name alone proves nothing.
        m_delegate->ChangeState("QRCodeAuthen", 0, 0);
        return;
    }
    m_name = Text(name);
    m_password = Text(password);
    // Must be set before StartConnect is asked for: OnConnected sends nothing while HasRequest is
    // false.
    m_requested = true;
    m_delegate->RunCmd("StartConnect", 0);
}

void NameAuthen::StartAuthen() {
    if (m_mode == 2) {
        return;
    }
    SendCheckAccountNew(m_mode == 0 ? kKindName : kKindPlatform, m_name, &m_password);
    ModalAlertDialog::StartNotify("正在验证账号密码", 0);
}

// Both overloads are overridden because declaring only one here would hide the other from calls
// made through NameAuthen.
void NameAuthen::OnAuthenticateSuccessful(int uid) { Authen::OnAuthenticateSuccessful(uid); }

void NameAuthen::OnAuthenticateSuccessful(const std::string& list) { Authen::OnAuthenticateSuccessful(list); }

void NameAuthen::OnAuthenticateFailed(int code, const std::string& text) {
    Authen::OnAuthenticateFailed(code, text);
    // Without this the next connection would send the refused name and password again before the
    // player had pressed start.
    m_requested = false;
    if (s_firstNameAuthenFailure) {
        s_firstNameAuthenFailure = false;
        ModalAlertDialog::StartNotify("账号或密码错误", 2);
        // The qualified call registers the reply handlers again without running
        // NameAuthen::OnInit, which would also rebuild the form.
        Authen::OnInit();
    } else {
        MessageBoxUtil::PopupDialog("提示", "账号或密码错误，如忘记密码，可尝试重置密码", "不，谢谢", "重置密码", this);
    }
}

// Answers the dialog from OnAuthenticateFailed: 1 goes on to the password reset, 0 declines and
// stays on the form.
void NameAuthen::onButtonClick(int index) {
    if (index == 1) {
        if (m_delegate) {
            m_delegate->ChangeState("Forgot", m_mode + 1, 0);
        }
    } else if (index == 0) {
        Authen::OnInit();
    }
}

void NameAuthen::OnRegister() {
    if (m_delegate) {
        m_delegate->ChangeState("Register", 0, 0);
    }
}

void NameAuthen::OnForgotPassword(int mode) {
    if (m_delegate) {
        m_delegate->ChangeState("Forgot", mode, 0);
    }
}

bool NameAuthen::GetSaveAccount(std::string& name, std::string& password) {
    std::string savedName;
    std::string savedPassword;
    std::string type;
    // The type is stored as the mode's digit, so mode 0 accepts only "0". A file holding just a
    // name reads with an empty type and matches no mode.
    if (!GetSavedAccount(savedName, savedPassword, type) || type != std::to_string(m_mode)) {
        return false;
    }
    name = savedName;
    password = savedPassword;
    return true;
}

void NameAuthen::SetSaveAccount(bool save) {
    // Only a change from on to off clears the file. The flag starts as true, so a first call with
    // false clears it as well.
    if (m_saveAccount && !save) {
        ClearSavedAccount();
    }
    m_saveAccount = save;
}

void NameAuthen::OnBack(int type) {
    if (!m_delegate) {
        return;
    }
    if (type == 1) {
        m_delegate->ChangeState("Start", 0, 0);
    } else if (type == 2) {
        m_delegate->ChangeState("Authen", 0, 0);
    }
}

void NameAuthen::OnShiShengTong() {
    if (m_delegate) {
        m_delegate->ChangeState("Authen", 1, 0);
    }
}

void NameAuthen::OnOther() {
    if (m_delegate) {
        m_delegate->ChangeState("QRCodeAuthen", 0, 0);
    }
}

bool NameAuthen::IsFirstFailure() { return s_firstNameAuthenFailure; }

void NameAuthen::ResetFirstFailure() { s_firstNameAuthenFailure = true; }

// ---- TokenAuthen

TokenAuthen::TokenAuthen(GameState::IDelegate* delegate) : Authen(delegate) {}

void TokenAuthen::OnInit() {
    // The base registers the reply handlers first, so they are in place before a connection is
    // requested.
    Authen::OnInit();
    if (m_delegate) {
        m_delegate->RunCmd("StartConnect", 0);
    }
}

void TokenAuthen::StartAuthen() {
    SendCheckAccount(kKindToken, Game::Instance()->GetLoginToken());
    ModalAlertDialog::StartNotify("正在验证账号", 0);
}

void TokenAuthen::OnAuthenticateFailed(int code, const std::string& text) {
    // The base call clears the token and drops the connection before the state changes below.
    Authen::OnAuthenticateFailed(code, text);
    // The token is gone now: the name-and-password form instead of a busy note that never ends.
    ModalAlertDialog::EndNotify();
    if (m_delegate) {
        m_delegate->ChangeState("Authen", 0, 0);
    }
}

// ---- AutoAuthen

AutoAuthen::AutoAuthen(GameState::IDelegate* delegate, const std::string& name, const std::string& password, int kind)
    : Authen(delegate), m_name(name), m_password(password), m_kind(kind) {}

void AutoAuthen::OnInit() {
    Authen::OnInit();
    InitScene();
}

void AutoAuthen::InitScene() {
    if (!m_delegate) {
        return;
    }
    if (engine::Scene* scene = AutoAuthenScene::createScene()) {
        m_delegate->ChangeScene(scene, 0);
    }
}

void AutoAuthen::StartAuthen() {
    // For kind 2 m_name holds a user id and no password is sent, so an empty id fails here without
    // a packet.
    if (m_kind == 2) {
        if (m_name.empty()) {
            OnAuthenticateFailed(0, "");
            return;
        }
        SendCheckAccount(kKindUserId, m_name);
    } else {
        SendCheckAccountNew(m_kind == 0 ? kKindName : kKindPlatform, m_name, &m_password);
    }
}

// The base version is not called, so the remembered account and the login token stay; m_kind goes
// along to the "Authen" state.
void AutoAuthen::OnAuthenticateFailed(int /*code*/, const std::string& /*text*/) {
    ModalAlertDialog::EndNotify();
    if (m_delegate) {
        m_delegate->ChangeState("Authen", m_kind, 0);
    }
}

// ---- QRCodeAuthen

QRCodeAuthen::QRCodeAuthen(GameState::IDelegate* delegate) : Authen(delegate) {}

void QRCodeAuthen::OnInit() {
    Authen::OnInit();
    ShowHeUsers();
}

void QRCodeAuthen::ShowHeUsers() {
    // m_shown changes only when Show reports success, because OnAction uses it to decide where the
    // back key leads.
    if (m_screen.Show(m_delegate, HeUsersScene::createScene(this), &HeUsersScene::ClearDelegate)) {
        m_shown = 0;
    }
}

void QRCodeAuthen::OnShutdown() {
    m_screen.Release();
    // StartScan gave this object to the scanner, so it is withdrawn before the state ends.
    QRCodeUtil::RemoveDelegate(this);
    Authen::OnShutdown();
}

void QRCodeAuthen::OnHeUsersSelect(const std::string& name) {
    // Stored before the scanning scene is created, since that scene receives this object and
    // GetHeName answers from this field.
    m_heName = name;
    if (m_screen.Show(m_delegate, ScanningScene::createScene(this), &ScanningScene::ClearDelegate)) {
        m_shown = 1;
    }
}

void QRCodeAuthen::OnHeUsersBack() {
    if (m_delegate) {
        m_delegate->ChangeState("Authen", 0, 0);
    }
}

void QRCodeAuthen::GetHeName(std::string& name) { name = m_heName; }

void QRCodeAuthen::OnScanning() { StartScan(); }

void QRCodeAuthen::StartScan() {
    if (m_delegate) {
        QRCodeUtil::StartCameraCapture(this);
    }
}

void QRCodeAuthen::OnScanningBack() { ShowHeUsers(); }

// The rest of the text is taken whole, not cut at a separator: "a?key=AB&x=1" gives "AB&x=1". Text
// ending in "key=" gives an empty key, and one byte outside 0x20 to 0x7E rejects all of it.
std::string QRCodeAuthen::KeyOf(const std::string& text) {
    const std::string::size_type at = text.find("key=");
    if (at == std::string::npos) {
        return std::string();
    }
    std::string key = text.substr(at + 4);
    if (key.empty() || key.size() > kMaxKeyBytes) {
        return std::string();
    }
    for (unsigned char c : key) {
        if (c < 0x20 || c > 0x7E) {
            return std::string();
        }
    }
    return key;
}

void QRCodeAuthen::OnComplete(const std::string& text) {
    if (!m_delegate) {
        return;
    }
    std::string key = KeyOf(text);
    if (key.empty()) {
        // Nothing of the text is logged: it may hold a key.
        Msg("QRCodeAuthen: the scan holds no key, %zu bytes\n", text.size());
        return;
    }
    // HasRequest tests m_key, so the key must be in place before the connection is requested. A
    // scan without a key returns earlier and leaves m_key as it was.
    m_key = std::move(key);
    m_delegate->RunCmd("StartConnect", 0);
}

void QRCodeAuthen::OnAction(const std::string& name) {
    if (name != "key_back") {
        return;
    }
    // Back moves one screen at a time: from the scanning screen to the province list, and from the
    // list out to "Authen".
    if (m_shown == 0) {
        OnHeUsersBack();
    } else if (m_shown == 1) {
        OnScanningBack();
    }
}

void QRCodeAuthen::StartAuthen() {
    // The key travels in the name field, and the null password means no second string follows.
    SendCheckAccountNew(kKindQRCode, m_key, nullptr);
    ModalAlertDialog::StartNotify("正在验证二维码", 0);
}

// Differs from the base only in the last argument, which names this state where the base passes
// empty text.
void QRCodeAuthen::OnAuthenticateSuccessful(const std::string& list) {
    if (m_delegate) {
        m_delegate->ChangeState("SelectAccount", StringUtil::DecodeUnicode(list), "QRCodeAuthen");
    }
}

void QRCodeAuthen::OnAuthenticateFailed(int /*code*/, const std::string& /*text*/) {
    ModalAlertDialog::EndNotify();
    engine::MessageBox("扫码验证失败，如有问题请联系客服" + AppSettings::Get(AppSettings::kCustomerServicePhone), "提示");
    // A key is good for one try; the next connection waits for a new scan.
    m_key.clear();
    DropConnection();
}
