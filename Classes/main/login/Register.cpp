#include "login/Register.h"

#include "base/Spew.h"
#include "login/AccountLists.h"
#include "util/ModalAlertDialog.h"

// ---- Register

Register::Register(GameState::IDelegate* delegate, int mode) : GameState(delegate), m_mode(mode) {}

void Register::OnInit() {
    GameState::OnInit();
    ShowVerification();
}

void Register::ShowVerification() {
    if (m_screen.Show(m_delegate, VerifyScene::createScene(this), &VerifyScene::ClearDelegate)) {
        m_step = 0;
    }
}

void Register::OnShutdown() {
    m_screen.Release();
    GameState::OnShutdown();
}

int Register::GetVerificationParam() { return 1; }

int Register::GetSetPasswordParam() { return 1; }

void Register::GetVerificationPhoneAndCode(std::string& phone, std::string& code) {
    phone = m_phone;
    code = m_code;
}

void Register::GetSetPasswordParams(std::string& phone, std::string& code, std::string& /*userId*/, int& /*isbak*/) {
    phone = m_phone;
    code = m_code;
}

void Register::OnVerificationBack() {
    if (m_delegate) {
        m_delegate->ChangeState(m_mode != 0 ? "Start" : "Authen", 0, 0);
    }
}

void Register::OnVerificationNext(const std::string& phone, const std::string& code, const std::string& /*reply*/) {
    m_phone = phone;
    m_code = code;
    if (m_screen.Show(m_delegate, SetPasswordScene::createScene(this), &SetPasswordScene::ClearDelegate)) {
        m_step = 1;
    }
}

void Register::OnVerificationResetPassword() {
    if (m_delegate) {
        m_delegate->ChangeState("Forgot", 1, 0);
    }
}

void Register::OnVerificationRegister() {}

void Register::OnSetPasswordBack() { ShowVerification(); }

void Register::OnSetPasswordNext(const std::string& password) {
    if (m_delegate) {
        m_delegate->ChangeState("AutoAuthen", m_phone, password);
    }
}

void Register::OnAction(const std::string& name) {
    if (name != "key_back") {
        return;
    }
    if (m_step == 0) {
        OnVerificationBack();
    } else if (m_step == 1) {
        OnSetPasswordBack();
    }
}

// ---- ForgotPassword

ForgotPassword::ForgotPassword(GameState::IDelegate* delegate, int mode) : GameState(delegate), m_mode(mode) {}

void ForgotPassword::OnInit() {
    GameState::OnInit();
    ShowVerification();
}

void ForgotPassword::ShowVerification() {
    if (m_screen.Show(m_delegate, VerifyScene::createScene(this), &VerifyScene::ClearDelegate)) {
        m_step = 0;
    }
}

void ForgotPassword::ShowList() {
    if (m_screen.Show(m_delegate, UserListScene::createScene(this, m_accounts), &UserListScene::ClearDelegate)) {
        m_step = 1;
    }
}

void ForgotPassword::ShowPassword() {
    if (m_screen.Show(m_delegate, SetPasswordScene::createScene(this), &SetPasswordScene::ClearDelegate)) {
        m_step = 2;
    }
}

void ForgotPassword::OnShutdown() {
    m_screen.Release();
    GameState::OnShutdown();
}

int ForgotPassword::GetVerificationParam() { return m_mode + 1; }

int ForgotPassword::GetSetPasswordParam() { return m_mode + 1; }

int ForgotPassword::GetUserListParam() { return m_mode * 2; }

void ForgotPassword::GetVerificationPhoneAndCode(std::string& phone, std::string& code) {
    phone = m_phone;
    code = m_code;
}

void ForgotPassword::OnVerificationBack() {
    if (m_delegate) {
        m_delegate->ChangeState("Authen", m_mode - 1, 0);
    }
}

void ForgotPassword::OnVerificationRegister() {
    if (GetVerificationParam() == 2 && m_delegate) {
        m_delegate->ChangeState("Register", 0, 0);
    }
}

void ForgotPassword::OnVerificationResetPassword() {}

void ForgotPassword::OnVerificationNext(const std::string& phone, const std::string& code, const std::string& reply) {
    m_phone = phone;
    m_code = code;
    m_selected = -1;
    if (!ReadVerifiedAccounts(reply, m_mode, m_accounts)) {
        Warning("ForgotPassword: the verified number's account list is unreadable\n");
    }
    if (m_accounts.Count() == 1) {
        m_selected = 0;
        ShowPassword();
    } else if (m_accounts.Count() > 1) {
        ShowList();
    } else {
        ModalAlertDialog::StartNotify("没有学生用户列表", 2);
    }
}

void ForgotPassword::OnUserListSelect(const UserListScene::data_t& account) {
    for (int i = 0; i < m_accounts.Count(); ++i) {
        if (m_accounts[i].userId == account.userId) {
            m_selected = i;
            ShowPassword();
            return;
        }
    }
}

void ForgotPassword::OnUserListBack() { ShowVerification(); }

void ForgotPassword::GetSetPasswordParams(std::string& phone, std::string& code, std::string& userId, int& isbak) {
    phone = m_phone;
    code = m_code;
    if (m_accounts.IsValidIndex(m_selected)) {
        userId = m_accounts[m_selected].userId;
        isbak = m_accounts[m_selected].fromBak;
    }
}

void ForgotPassword::OnSetPasswordBack() {
    if (m_accounts.Count() < 2) {
        OnUserListBack();
    } else {
        ShowList();
    }
}

void ForgotPassword::OnSetPasswordNext(const std::string& password) {
    if (!m_delegate) {
        return;
    }
    if (m_mode == 1) {
        m_delegate->ChangeState("AutoAuthen", m_phone, password);
    } else if (m_mode == 2) {
        m_delegate->ChangeState("AutoAuthenSST", m_phone, password);
    }
}

void ForgotPassword::OnAction(const std::string& name) {
    if (name != "key_back") {
        return;
    }
    if (m_step == 0) {
        OnVerificationBack();
    } else if (m_step == 1) {
        OnUserListBack();
    } else if (m_step == 2) {
        OnSetPasswordBack();
    }
}
