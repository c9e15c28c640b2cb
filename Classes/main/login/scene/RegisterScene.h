#pragma once

#include <string>

#include "base/NiPointer.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "login/scene/RegisterStep.h"
#include "util/SwallowTouchLayerColor.h"

// The scene of the older registration's and forgotten-password's steps: one step at a time, the phone
// number and password they pass on, and the per-frame time for the step shown.
class RegisterStepScene : public engine::Layer, public RegisterStep::IDelegate {
public:
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    void SetPhoneNumber(const std::string& phone) override { m_strPhone = phone; }
    std::string GetPhoneNumber() override { return m_strPhone; }
    void SetPasswd(const std::string& password) override { m_strPasswd = password; }
    std::string GetPasswd() override { return m_strPasswd; }
    RegisterStep* GetStep() const { return m_spStep; }

protected:
    RegisterStepScene() = default;
    // Releases the step shown (its node leaves the scene) and shows the new one's node.
    void ShowStep(RegisterStep* step);
    // A scene holding a new layer of that kind, initialised after prepare.
    template <typename T, typename Prepare>
    static engine::Scene* MakeScene(Prepare prepare) {
        engine::Scene* scene = engine::Scene::create();
        T* layer = new T();
        prepare(layer);
        if (!layer->init()) {
            delete layer;
            return scene;
        }
        layer->autorelease();
        scene->addChild(layer);
        return scene;
    }

    std::string m_strPhone;
    std::string m_strPasswd;
    NiPointer<RegisterStep> m_spStep;
};

// The older registration: three steps on one scene. Nothing in the app opens it.
class RegisterScene : public RegisterStepScene {
public:
    class IListener {
    public:
        virtual ~IListener() = default;
        // -1: left the first step backwards; 0: registered.
        virtual void OnRegister(int result) = 0;
    };

    static engine::Scene* createScene(IListener* listener);

    void ChangeStep(int step) override;
    void menuRegisterCallback(engine::Ref*) {}

protected:
    friend class RegisterStepScene;
    RegisterScene() = default;

    IListener* m_pListener = nullptr;
};

// A small panel of the same generation, closed by "Button_1". Nothing opens it.
class RegiesterPanel : public SwallowTouchLayerColor {
public:
    ENGINE_CREATE_FUNC(RegiesterPanel)
    bool init() override;

protected:
    RegiesterPanel() = default;
};
