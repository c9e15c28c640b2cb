#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/EditBox.h"
#include "engine/ui/widgets/TextField.h"

namespace engine {
class Touch;
class Event;
}  // namespace engine

// The account name and password form. It collects the two texts and forwards the user's choices; the
// state signs in and keeps the remembered account.
class AuthenScene : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    class IListener {
    public:
        virtual ~IListener() = default;
        // kind: 1 from this form, 2 from the teacher-student platform's form.
        virtual void OnStart(const char* name, const char* password, int kind) = 0;
        virtual void OnRegister() = 0;
        virtual void OnForgotPassword(int kind) = 0;
        // True, with both filled, when a remembered account of this form's kind exists.
        virtual bool GetSaveAccount(std::string& name, std::string& password) = 0;
        virtual void SetSaveAccount(bool save) = 0;
        virtual void OnBack(int kind) = 0;
        virtual void OnShiShengTong() = 0;
        virtual void OnOther() = 0;
    };

    enum { kNameTag = 1, kPasswordTag = 2 };

    static engine::Scene* createScene(IListener* listener);
    ENGINE_CREATE_FUNC(AuthenScene)

    void onEnter() override;
    void onExit() override;
    bool init() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override;

    std::string getDescription() const override { return "AuthenScene"; }

    virtual engine::Node* CreateRootNode();
    virtual void OnStart();
    virtual void OnForgot();
    virtual void OnBack();

    void SetListener(IListener* listener) { m_pListener = listener; }
    // The state lets go of the screen: nothing reaches it from now on.
    void ClearListener() { m_pListener = nullptr; }

    void SetAccount();
    void SetSaveAccount(bool save);
    void SetButtonDeleteNameVisible(bool visible);
    void SetButtonDeletePasswordVisible(bool visible);

    // Handlers that nothing installs.
    void txtNameEvent(engine::Ref* sender, engine::ui::TextField::EventType type);
    void txtPasswordEvent(engine::Ref* sender, engine::ui::TextField::EventType type);
    void textFieldEvent(engine::Ref* sender, engine::ui::TextField::EventType type);
    void menuCloseCallback(engine::Ref* sender);
    void menuHeJiaoYuCallback(engine::Ref* sender);

    engine::ui::EditBox* GetNameBox() const { return m_pNameBox; }
    engine::ui::EditBox* GetPasswordBox() const { return m_pPasswordBox; }

protected:
    AuthenScene() = default;
    static engine::Scene* Wrap(AuthenScene* layer, IListener* listener, const std::string& name);

    IListener* m_pListener = nullptr;
    std::string m_strAccount;
    std::string m_strPassword;

private:
    void Start();
    void DeleteName();
    void DeletePassword();
    void UpdateLoginButton();
    void SelectCheckBox(const std::string& name, bool selected);

    engine::ui::EditBox* m_pNameBox = nullptr;
    engine::ui::EditBox* m_pPasswordBox = nullptr;
    engine::Node* m_pNameField = nullptr;
    engine::Node* m_pPasswordField = nullptr;
    engine::Node* m_pRoot = nullptr;
    int m_editEndCount = 0;
};

// The same form for an account of the teacher-student platform, on its own layout; it passes kind 2.
class HeAuthenScene : public AuthenScene {
public:
    static engine::Scene* createScene(IListener* listener);
    ENGINE_CREATE_FUNC(HeAuthenScene)

    std::string getDescription() const override { return "HeAuthenScene"; }

    engine::Node* CreateRootNode() override;
    void OnStart() override;
    void OnForgot() override;
    void OnBack() override;

protected:
    HeAuthenScene() = default;
};

// Handler that nothing installs: a check box keeping its screen in its user data.
void CheckBoxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type);
