#pragma once

#include <string>

#include "game/GameState.h"
#include "game/HeldScreen.h"
#include "login/scene/AuthenPhoneScene.h"
#include "login/scene/UserListScene.h"
#include "util/CUtlVector.h"

// A step after the sign-in that the server may refuse. A refusal ends the sign-in attempt: the notice
// "登录失败，请重试" for 2 s, the connection dropped, then the start screen.
class SignInStep : public GameState {
public:
    static constexpr float kFailureSeconds = 2.0f;

    explicit SignInStep(GameState::IDelegate* delegate) : GameState(delegate) {}
    void OnShutdown() override;

protected:
    void FailSignIn();
};

// Chooses one account of those a sign-in leads to and tells the server; after a QR-code sign-in the account
// is remembered.
class SelectAccount : public SignInStep, public UserListScene::IDelegate, public AuthenPhoneScene::IDelegate {
public:
    static constexpr int kSelectAccount = 0x121011;  // sub-command: the account's gid
    static constexpr int kSelectAccountReply = 0x141011;

    SelectAccount(GameState::IDelegate* delegate, const std::string& list, const std::string& source);

    int GetUserListParam() override;
    void OnUserListBack() override;
    void OnUserListSelect(const UserListScene::data_t& account) override;
    void OnAuthenPhoneBack() override;
    void OnAuthenPhoneSkip() override;
    void OnAuthenPhoneComplete() override;
    void GetAuthenPhoneUid(std::string& uid) override;

    void OnInit() override;
    void OnShutdown() override;
    void OnPacketArrived(PacketBase& packet) override;
    void OnAction(const std::string& name) override;

    const CUtlVector<UserListScene::data_t>& GetAccounts() const { return m_accounts; }

private:
    void ShowList();
    void SendSelectAccount(const UserListScene::data_t& account);

    std::string m_list;
    std::string m_source;
    int m_listFlag = 0;
    CUtlVector<UserListScene::data_t> m_accounts;
    int m_selected = -1;
    std::string m_chosenUserId;
    HeldScreen m_screen;
};

// Asks whether the signed-in account has a game role.
class RoleList : public SignInStep {
public:
    static constexpr int kRoleList = 0x121001;
    static constexpr int kRoleListReply = 0x141001;

    explicit RoleList(GameState::IDelegate* delegate);
    void OnInit() override;
    void OnPacketArrived(PacketBase& packet) override;
};

// Creates the account's role with the look, gender and nickname its delegate gives.
class CreateRole : public SignInStep {
public:
    class IDelegate {
    public:
        virtual std::string GetNickName() = 0;
        virtual int GetGender() = 0;
        // The item id of the role's look.
        virtual int GetIid() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kCreateRole = 0x121003;  // int item id, int gender, string nickname
    static constexpr int kCreateRoleReply = 0x141003;

    CreateRole(GameState::IDelegate* delegate, IDelegate* roleDelegate);
    void OnInit() override;
    void OnPacketArrived(PacketBase& packet) override;
    virtual void OnCreateRoleFailed();

private:
    IDelegate* m_roleDelegate;
};

// Selects the role; its success ends the sign-in.
class SelectRole : public SignInStep {
public:
    static constexpr int kSelectRole = 0x121002;  // int role index
    static constexpr int kSelectRoleReply = 0x141002;

    SelectRole(GameState::IDelegate* delegate, int index);
    void OnInit() override;
    void OnPacketArrived(PacketBase& packet) override;

private:
    int m_index;
};
