#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/ui/widgets/EditBox.h"
#include "util/HttpRequestUtil.h"

namespace engine {
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

// The new password, typed twice, of registration (flow 1) and of the password reset (2; 3 for the
// teacher-student platform). The screen checks the entries and sends them to the event service; on success
// the delegate signs the account in with the new password.
class SetPasswordScene : public engine::Layer, public engine::ui::EditBoxDelegate, public HttpRequestUtil::ICallback {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual int GetSetPasswordParam() = 0;
        // Registration fills only phone and code.
        virtual void GetSetPasswordParams(std::string& phone, std::string& code, std::string& userId, int& isbak) = 0;
        virtual void OnSetPasswordBack() = 0;
        virtual void OnSetPasswordNext(const std::string& password) = 0;
    };

    enum { kPasswordTag = 1, kConfirmTag = 2 };

    static engine::Scene* createScene(IDelegate* delegate);
    ENGINE_CREATE_FUNC(SetPasswordScene)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch);
    std::string getDescription() const override { return "SetPasswordScene"; }

    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override;

    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    // The message that refuses the entries in this flow, or "" when they are accepted.
    static std::string CheckPassword(int flow, const std::string& password, const std::string& confirmation);
    bool CheckPassword(bool show) const;

    void SetButtonDelete1Visible(bool visible);
    void SetButtonDelete2Visible(bool visible);

    void SetDelegate(IDelegate* delegate) { m_pDelegate = delegate; }
    // The state lets go of the screen: nothing reaches it from now on.
    void ClearDelegate() { m_pDelegate = nullptr; }

    engine::ui::Button* GetConfirmButton() const { return m_pConfirm; }

protected:
    SetPasswordScene() = default;
    ~SetPasswordScene() override;

private:
    int Flow() const { return m_pDelegate ? m_pDelegate->GetSetPasswordParam() : 0; }
    void Confirm();
    // False, sending nothing, when the service root may not carry a password.
    bool SendPassword();
    void Delete(int tag);
    void SetConfirmEnabled(bool enabled);
    // After a failure the screen is usable again.
    void Fail(const std::string& message);

    IDelegate* m_pDelegate = nullptr;
    engine::Node* m_pRoot = nullptr;
    engine::ui::Button* m_pConfirm = nullptr;
    std::string m_strPassword;
    std::string m_strConfirmation;
    engine::ui::EditBox* m_pBox1 = nullptr;
    engine::ui::EditBox* m_pBox2 = nullptr;
    std::string m_lastCommand;
};

// Whether a service root may carry passwords: https, or a loopback address (the devserver).
bool IsPasswordSafeRoot(const std::string& root);
