#pragma once

#include <string>

#include "engine/2d/Scene.h"
#include "login/scene/PhoneCodeScene.h"

// Binds a mobile phone number to a signed-in account, or lets the user skip it (remembered per account).
// Nothing shows it.
class AuthenPhoneScene : public PhoneCodeScene {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void OnAuthenPhoneBack() = 0;
        virtual void OnAuthenPhoneSkip() = 0;
        virtual void OnAuthenPhoneComplete() = 0;
        virtual void GetAuthenPhoneUid(std::string& uid) = 0;
    };

    // The key-value store key of a skip: this prefix and the user id.
    static constexpr const char* kSkipKeyPrefix = "AuthenPhoneSkip_";

    static engine::Scene* createScene(IDelegate* delegate);
    ENGINE_CREATE_FUNC(AuthenPhoneScene)

    bool init() override;
    void onEnter() override;
    std::string getDescription() const override { return "AuthenPhoneScene"; }

    void SetDelegate(IDelegate* delegate) { m_pDelegate = delegate; }
    // The state lets go of the screen: nothing reaches it from now on.
    void ClearDelegate() { m_pDelegate = nullptr; }

protected:
    AuthenPhoneScene() = default;

private:
    bool HasDelegate() const override { return m_pDelegate != nullptr; }
    std::string Uid() const;
    void SendCodeRequest() override;
    void SendCheckRequest() override;
    void OnCheckAccepted(const std::string& reply) override;
    void Skip();

    IDelegate* m_pDelegate = nullptr;
};
