#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"
#include "game/HeldScreen.h"
#include "login/SelectAccount.h"
#include "login/scene/StartScene.h"

// The sign-in of a socket module: one current step at a time, chosen by name (the start screen, the
// authenticators, the account and role choice, registration and reset, re-authentication). A selected role
// ends it with the parent's "OnSelectRoleDone"; a failed authentication asks the parent for
// "RemoveNetwork". Engine thread.
class Login : public GameState, public GameState::IDelegate, public CreateRole::IDelegate {
public:
    // The key-value store's switch of the remembered account's automatic sign-in.
    static constexpr const char* kAutoAuthenKey = "autoauthen";

    // mode 1 re-authenticates, any other is an ordinary sign-in; param is a user id to sign in with, or "".
    Login(GameState::IDelegate* delegate, int mode, const std::string& param);
    ~Login() override;

    void OnInit() override;
    void OnShutdown() override;
    void SendPacket(PacketBase& packet) override;
    void OnAction(const std::string& name) override;
    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;
    void RunCmd(const std::string& name, int value) override;
    virtual void InitState();
    std::string GetNickName() override;
    int GetGender() override;
    int GetIid() override;

    // The module's connection is up: the current authenticator sends its request, once per connection.
    virtual void OnConnected();

    // True when an automatic sign-in with the remembered account was started.
    bool CheckAutoAuthen();
    void StartNameAuthen();

    // The current authenticator has a request and waits for a connection to send it on.
    bool IsWaitingForConnection() const;
    GameState* GetCurrentState() const { return m_states.GetGameState(); }
    int GetMode() const { return m_mode; }
    const std::string& GetParam() const { return m_param; }

protected:
    // The next step becomes current; the old one is shut down first.
    void SetState(NiPointer<GameState> next);

private:
    GameStateManager m_states;
    int m_mode;
    std::string m_param;
};

// The start screen's step: sign in or register.
class Start : public GameState, public StartScene::IListener {
public:
    explicit Start(GameState::IDelegate* delegate);

    void OnInit() override;
    void OnShutdown() override;
    virtual void OnStart();
    virtual void OnLogout();
    void OnLogin() override;
    void OnRegister() override;

private:
    HeldScreen m_screen;
};

// Signs in again after the settings asked for it: with the remembered account, or with another one.
class ReAuthen : public GameState {
public:
    class Scene : public engine::Layer {
    public:
        static Scene* create(ReAuthen* state);

        bool init() override;
        std::string getDescription() const override { return "ReAuthenScene"; }

        void OnClickGo();
        void OnClickChange();
        // The state lets go of the screen: its buttons do nothing from now on.
        void ClearState() { m_state = nullptr; }

    protected:
        explicit Scene(ReAuthen* state) : m_state(state) {}

    private:
        ReAuthen* m_state;
    };

    explicit ReAuthen(GameState::IDelegate* delegate);

    void OnInit() override;
    void OnShutdown() override;

private:
    HeldScreen m_screen;
};
