#pragma once

#include <string>

#include "base/NiPointer.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "login/scene/RegisterScene.h"
#include "login/scene/RegisterStep.h"

// The older forgotten-password flow: the phone with its code, then the new password. Nothing opens it.
class ForgotPasswordScene : public RegisterStepScene {
public:
    class IListener {
    public:
        virtual ~IListener() = default;
        // -1: left the first step backwards; 0: the password was changed.
        virtual void OnForgotPassword(int result) = 0;
    };

    static engine::Scene* createScene(IListener* listener);

    void ChangeStep(int step) override;
    void menuForgotPasswordCallback(engine::Ref*) {}

protected:
    friend class RegisterStepScene;
    ForgotPasswordScene() = default;

    IListener* m_pListener = nullptr;
};

class ForgotStep1 : public RegisterStep1 {
public:
    explicit ForgotStep1(IDelegate* delegate) : RegisterStep1(delegate) {}
    engine::Node* InitNode() override;
    void sendReqCode() override;
};

class ForgotStep2 : public RegisterStep2 {
public:
    explicit ForgotStep2(IDelegate* delegate) : RegisterStep2(delegate) {}
    engine::Node* InitNode() override;
    void HandleDoneButon() override;
    void OnGotData(const std::vector<char>* body) override;
};
