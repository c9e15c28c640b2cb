#pragma once

#include <string>

#include "base/NiPointer.h"
#include "game/Module.h"
#include "login/Authen.h"
#include "login/Login.h"
#include "magiccube/LoadingScene.h"

// The magic-cube quiz: a silent sign-in by the launch user id, a looping loading animation, then the quiz
// dungeon that the launch names, whose stages run the quiz. Engine thread.
namespace magiccube {

class Module : public game::Module {
public:
    // Seconds in the background that still count as present.
    static constexpr long kAbsenceSeconds = 5;

    // The launch text "MoFang|<user id>|<avatar>|<name>|<gender>|EnterDungeon:<a>:<b>".
    Module(GameState::IDelegate* parent, const std::string& param);
    ~Module() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnEnterForeground() override;
    void OnEnterBackground() override;
    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void OnConnected() override;
    void OnReconnect() override;

    virtual std::string GetUserId() { return m_userId; }
    virtual std::string GetMyName() { return m_name; }
    virtual std::string GetAvatar() { return m_avatar; }
    virtual int GetGender() { return m_gender; }

    // The dungeon of the start command, when it is one.
    void EnterDungeon();
    // A new loading animation in place of the one before.
    void InitScene();

    LoadingScene* GetLoadingScene() const { return m_loading; }
    const std::string& GetStartCommand() const { return m_startCommand; }
    long GetBackgroundTime() const { return m_backgroundTime; }

private:
    void ShutdownLoading();

    std::string m_userId;
    std::string m_avatar;
    std::string m_name;
    int m_gender;
    long m_backgroundTime;
    std::string m_startCommand;
    NiPointer<LoadingScene> m_loading;
};

// The sign-in with the launch user id: no screen, and the role made from the launch name and gender.
class MyLogin : public ::Login {
public:
    MyLogin(Module* module, int mode, const std::string& userId);

    void ChangeState(const std::string& name, int a, int b) override;
    using ::Login::ChangeState;
    std::string GetNickName() override;
    int GetGender() override;

private:
    Module* m_module;
};

// Sends the sign-in at once on the connection that is already up, behind no screen.
class MyAutoAuthen : public AutoAuthen {
public:
    using AutoAuthen::AutoAuthen;

    void OnInit() override;
    void InitScene() override {}
};

}  // namespace magiccube
