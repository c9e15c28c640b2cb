#pragma once

#include <string>

#include "game/GameState.h"
#include "game/HeldScreen.h"
#include "login/scene/AuthenScene.h"
#include "login/scene/HeUsersScene.h"
#include "login/scene/ScanningScene.h"
#include "util/MessageBoxUtil.h"
#include "util/QRCodeUtil.h"

class CUtlBuffer;

// The sign-in steps that send the sign-in request to the game server and act on its answer: a user id with
// the log-in record, or a list of accounts to choose from. A step that needs a connection asks its parent for
// "StartConnect"; the request goes out when the sign-in hears of the connection, once per connection.
class Authen : public GameState, public MessageBoxUtil::IDelegate {
public:
    static constexpr int kCheckAccount = 0x121000;     // int kind, string name or token
    static constexpr int kCheckAccountNew = 0x121010;  // int kind, string name, string password (or a key)
    static constexpr int kCheckAccountReply = 0x141000;
    static constexpr int kCheckAccountNewReply = 0x141010;
    static constexpr int kKindToken = 11;
    static constexpr int kKindUserId = 13;
    static constexpr int kKindName = 1;
    static constexpr int kKindPlatform = 2;
    static constexpr int kKindQRCode = 3;
    static constexpr int kMaxListBytes = 61440;

    explicit Authen(GameState::IDelegate* delegate);

    void OnInit() override;
    void OnShutdown() override;
    void OnPacketArrived(PacketBase& packet) override;
    // Sends the request.
    virtual void StartAuthen();
    virtual void OnAuthenticateSuccessful(int uid);
    // The account list as the server sent it.
    virtual void OnAuthenticateSuccessful(const std::string& list);
    virtual void OnAuthenticateFailed(int code, const std::string& text);
    void onButtonClick(int index) override;

    // The connection is up: the request goes out, unless it went out on this connection already or the
    // step has none yet.
    virtual void OnConnected();
    // The step has a request and waits for a connection to send it on.
    bool IsWaitingForConnection() const { return !m_sentOnConnection && HasRequest(); }

protected:
    // Whether the step has a request to send: a typed account, a scanned key. The steps that sign in by
    // themselves always have one.
    virtual bool HasRequest() const { return true; }
    // Asks the module to drop the connection; the next one may carry the request again.
    void DropConnection();

    void OnCheckAccount(PacketBase& packet);
    void OnCheckAccountNew(PacketBase& packet);

    // The two request forms; the password is a socket field of the server's protocol and is never logged.
    void SendCheckAccount(int kind, const std::string& text);
    void SendCheckAccountNew(int kind, const std::string& name, const std::string* password);

private:
    bool m_sentOnConnection = false;
};

// Signs in with a name and password typed on the name-and-password form (mode 0), the teacher-student
// platform's form (mode 1), or the education platform's (mode 2), which signs in by QR code only.
class NameAuthen : public Authen, public AuthenScene::IListener {
public:
    NameAuthen(GameState::IDelegate* delegate, int mode);

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;
    void StartAuthen() override;
    void OnAuthenticateSuccessful(int uid) override;
    void OnAuthenticateSuccessful(const std::string& list) override;
    void OnAuthenticateFailed(int code, const std::string& text) override;
    void onButtonClick(int index) override;

    void OnStart(const char* name, const char* password, int kind) override;
    void OnRegister() override;
    void OnForgotPassword(int mode) override;
    bool GetSaveAccount(std::string& name, std::string& password) override;
    void SetSaveAccount(bool save) override;
    void OnBack(int type) override;
    void OnShiShengTong() override;
    void OnOther() override;

    // Shows the form again.
    void ResetScene();
    int GetMode() const { return m_mode; }

    // The first failure of the process gets a short notice, every later one the dialog that offers a reset.
    static bool IsFirstFailure();
    static void ResetFirstFailure();  // tests

protected:
    bool HasRequest() const override { return m_requested; }

private:
    std::string m_name;
    std::string m_password;
    int m_mode;
    HeldScreen m_screen;
    bool m_saveAccount = true;
    bool m_requested = false;  // the form's start asked for a connection
};

// Signs in with the login token the host gave Game.
class TokenAuthen : public Authen {
public:
    explicit TokenAuthen(GameState::IDelegate* delegate);

    void OnInit() override;
    void StartAuthen() override;
    void OnAuthenticateFailed(int code, const std::string& text) override;
};

// Signs in by itself with a given or remembered account (kind 0 name and password, 1 teacher-student
// platform, 2 education platform by user id), behind a waiting screen.
class AutoAuthen : public Authen {
public:
    AutoAuthen(GameState::IDelegate* delegate, const std::string& name, const std::string& password, int kind);

    void OnInit() override;
    void StartAuthen() override;
    void OnAuthenticateFailed(int code, const std::string& text) override;
    virtual void InitScene();

    int GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
    std::string m_password;
    int m_kind;
};

// Signs in with the key of a QR code that an education platform's web site shows: the province list, the
// scanning instructions, the host's scanner.
class QRCodeAuthen : public QRCodeUtil::IDelegate,
                     public ScanningScene::IDelegate,
                     public HeUsersScene::IDelegate,
                     public Authen {
public:
    static constexpr std::size_t kMaxKeyBytes = 1024;

    explicit QRCodeAuthen(GameState::IDelegate* delegate);

    void OnComplete(const std::string& text) override;
    void OnScanningBack() override;
    void OnScanning() override;
    void GetHeName(std::string& name) override;
    void OnHeUsersBack() override;
    void OnHeUsersSelect(const std::string& name) override;
    virtual void StartScan();

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;
    void StartAuthen() override;
    using Authen::OnAuthenticateSuccessful;
    void OnAuthenticateSuccessful(const std::string& list) override;
    void OnAuthenticateFailed(int code, const std::string& text) override;

    // The key of a scanned text: everything after its first "key=", when that is 1 to 1,024 printable ASCII
    // bytes; otherwise empty.
    static std::string KeyOf(const std::string& text);
    // 0 the province list, 1 the scanning screen.
    int GetShownScreen() const { return m_shown; }

protected:
    bool HasRequest() const override { return !m_key.empty(); }

private:
    void ShowHeUsers();

    std::string m_key;
    std::string m_heName;
    int m_shown = 0;
    HeldScreen m_screen;
};
