#pragma once

#include <string>

#include "game/Module.h"
#include "login/Authen.h"
#include "login/Login.h"
#include "util/MessageBoxUtil.h"
#include "zldbp/Table.h"

// The live quiz contest: sign-in by the launch user id on the contest's own port, then the grade and subject
// choice or the lobby, a room and its table. Engine thread.
namespace zldbp {

// The launch text "VevIzOdIzIdi|<user id>|<avatar>|<name>|<grade>": the four items only when all are there.
struct Launch {
    std::string userId;
    std::string avatar;
    std::string name;
    int grade = 0;
};
Launch ParseLaunch(const std::string& param);
// A user id the contest signs in with: 1 to 10 decimal digits.
bool IsLaunchUserId(const std::string& userId);

// Key-value store keys of the choice.
constexpr const char* kGradeKey = "VevIzOdIzIdi_Grade";
constexpr const char* kSubjectKey = "VevIzOdIzIdi_Subject";
constexpr const char* kGuideKey = "VevIzOdIzIdi_Guide";

class Login;

class Module : public game::Module, public Table::IMyDelegate {
public:
    static constexpr const char* kSignFailedText = "登录失败，请退出重试。";
    static constexpr const char* kElsewhereText = "该账号已在其他设备登录，请退出重试。";

    Module(GameState::IDelegate* parent, const std::string& param);
    ~Module() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnPacketArrived(PacketBase& packet) override;
    void StartConnecting(const std::string& host, int port) override;
    void OnConnected() override;
    void OnReconnect() override;
    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;

    std::string GetUserId() override { return m_launch.userId; }
    std::string GetMyName() override { return m_launch.name; }
    std::string GetAvatar() override { return m_launch.avatar; }

    // The account signed in on another device: the connection closes at once and a dialog leads out.
    void OnSignedInElsewhere();
    // The sign-in cannot go on: a dialog, whose button leaves the contest.
    void FailSignIn();

    int GetLaunchGrade() const { return m_launch.grade; }
    int GetLastRoom() const { return m_lastRoom; }
    // The contest's port: the setting "contest_port", 10000 when it is not a port.
    static int ContestPort();

private:
    void ShowLeaveDialog(const char* message);
    void WithdrawSignError();

    Launch m_launch;
    int m_lastRoom = 0;
};

// The sign-in of the contest: the launch user id, at once.
class Login : public ::Login {
public:
    Login(Module* module, const std::string& userId);

    void OnInit() override;
    void InitState() override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    using ::Login::ChangeState;
    void OnPacketArrived(PacketBase& packet) override;
    // Leaves the contest (the host activity closes with 0).
    void Exit();

private:
    Module* m_module;
    std::string m_userId;
};

// Sends the sign-in by user id and shows its overlay in place of the connection's.
class Authen : public ::Authen {
public:
    Authen(GameState::IDelegate* login, Module* module, const std::string& userId);

    void OnInit() override;
    void OnAuthenticateFailed(int code, const std::string& text) override;

private:
    Module* m_module;
    std::string m_userId;
};

// The button of a dialog that leaves the contest; made for that one dialog.
class SignError : public MessageBoxUtil::OneShotDelegate {
public:
    explicit SignError(Module* module) : m_module(module) {}
    Module* GetModule() const { return m_module; }

protected:
    void OnClick(int index) override;

private:
    Module* m_module;
};

// Waits for a seat at a table of the room entered; shows nothing of its own (the lobby's screen stays).
class Room : public GameState {
public:
    static constexpr const char* kRefusedTip = "进入房间失败，请重试！";

    explicit Room(GameState::IDelegate* parent);

    void OnInit() override;
    void OnPacketArrived(PacketBase& packet) override;
};

}  // namespace zldbp
