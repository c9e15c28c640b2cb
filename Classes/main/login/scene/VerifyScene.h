#pragma once

#include <string>

#include "engine/2d/Scene.h"
#include "login/scene/PhoneCodeScene.h"
#include "util/MessageBoxUtil.h"

// The phone verification of registration (flow 1) and of the password reset (2; 3 for the teacher-student
// platform): the service sends a code by SMS and checks the typed one. When a number turns out registered
// (flow 1) or not registered (flow 2), a dialog offers the other flow and hands the number over to it.
class VerifyScene : public PhoneCodeScene, public MessageBoxUtil::IDelegate {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual int GetVerificationParam() = 0;
        virtual void OnVerificationBack() = 0;
        virtual void OnVerificationNext(const std::string& phone, const std::string& code, const std::string& reply) = 0;
        virtual void OnVerificationResetPassword() = 0;
        virtual void OnVerificationRegister() = 0;
        // The values of an earlier pass; empty when none.
        virtual void GetVerificationPhoneAndCode(std::string& phone, std::string& code) = 0;
    };

    static engine::Scene* createScene(IDelegate* delegate);
    ENGINE_CREATE_FUNC(VerifyScene)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "VerifyScene"; }

    void onButtonClick(int index) override;

    void SetDelegate(IDelegate* delegate) { m_pDelegate = delegate; }
    // The state lets go of the screen: nothing reaches it from now on.
    void ClearDelegate() { m_pDelegate = nullptr; }

    // The number handed over to the next verification screen.
    static void SetPhoneNum(const std::string& phone);
    static void GetPhoneNum(std::string& phone);

    void SetEditNumFocus();

protected:
    VerifyScene() = default;
    ~VerifyScene() override;

private:
    bool HasDelegate() const override { return m_pDelegate != nullptr; }
    int Flow() const { return m_pDelegate ? m_pDelegate->GetVerificationParam() : 0; }
    void SendCodeRequest() override;
    void SendCheckRequest() override;
    bool OnCodeRefused(int code) override;
    void OnCheckAccepted(const std::string& reply) override;

    IDelegate* m_pDelegate = nullptr;
};
