#pragma once

#include <string>

#include "game/GameState.h"
#include "game/HeldScreen.h"
#include "login/scene/SetPasswordScene.h"
#include "login/scene/UserListScene.h"
#include "login/scene/VerifyScene.h"
#include "util/CUtlVector.h"

// A new account for a mobile phone number: verify it, set a password, sign in with it. Mode 1 when started
// from the start screen, 0 from the name-and-password form or a reset.
class Register : public GameState, public VerifyScene::IDelegate, public SetPasswordScene::IDelegate {
public:
    Register(GameState::IDelegate* delegate, int mode);

    int GetVerificationParam() override;
    void OnVerificationBack() override;
    void OnVerificationNext(const std::string& phone, const std::string& code, const std::string& reply) override;
    void OnVerificationResetPassword() override;
    void OnVerificationRegister() override;
    void GetVerificationPhoneAndCode(std::string& phone, std::string& code) override;
    int GetSetPasswordParam() override;
    void GetSetPasswordParams(std::string& phone, std::string& code, std::string& userId, int& isbak) override;
    void OnSetPasswordBack() override;
    void OnSetPasswordNext(const std::string& password) override;

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;

    // 0 the verification, 1 the password.
    int GetStep() const { return m_step; }

private:
    void ShowVerification();

    int m_mode;
    std::string m_phone;
    std::string m_code;
    int m_step = 0;
    HeldScreen m_screen;
};

// A new password for one account of a verified number: verify it, choose the account when there are
// several, set the password, sign in with it. Mode 1 the ordinary reset, 2 the teacher-student platform's.
class ForgotPassword : public GameState,
                       public VerifyScene::IDelegate,
                       public UserListScene::IDelegate,
                       public SetPasswordScene::IDelegate {
public:
    ForgotPassword(GameState::IDelegate* delegate, int mode);

    int GetVerificationParam() override;
    void OnVerificationBack() override;
    void OnVerificationNext(const std::string& phone, const std::string& code, const std::string& reply) override;
    void OnVerificationResetPassword() override;
    void OnVerificationRegister() override;
    void GetVerificationPhoneAndCode(std::string& phone, std::string& code) override;
    int GetUserListParam() override;
    void OnUserListBack() override;
    void OnUserListSelect(const UserListScene::data_t& account) override;
    int GetSetPasswordParam() override;
    void GetSetPasswordParams(std::string& phone, std::string& code, std::string& userId, int& isbak) override;
    void OnSetPasswordBack() override;
    void OnSetPasswordNext(const std::string& password) override;

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;

    // 0 the verification, 1 the account list, 2 the password.
    int GetStep() const { return m_step; }
    const CUtlVector<UserListScene::data_t>& GetAccounts() const { return m_accounts; }

private:
    void ShowVerification();
    void ShowList();
    void ShowPassword();

    int m_mode;
    int m_step = 0;
    std::string m_phone;
    std::string m_code;
    CUtlVector<UserListScene::data_t> m_accounts;
    int m_selected = -1;
    HeldScreen m_screen;
};
