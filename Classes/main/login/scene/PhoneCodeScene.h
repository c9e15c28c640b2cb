#pragma once

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "base/NiPointer.h"
#include "engine/2d/Layer.h"
#include "engine/ui/widgets/EditBox.h"
#include "game/FrameUpdater.h"
#include "util/CountDownTimer.h"
#include "util/HttpRequestUtil.h"

namespace engine {
class Touch;
}

// What the phone verification and phone binding screens share: a phone box ("Node_Num", 11 characters) and a
// code box ("Node_Code", 6), their checks and delete buttons, the code button ("btnCode") with its 60 s
// countdown, the next button, and a 0.1 s updater that ends a code request left unanswered for 3 s.
class PhoneCodeScene : public engine::Layer, public engine::ui::EditBoxDelegate, public HttpRequestUtil::ICallback {
public:
    enum { kPhoneTag = 1, kCodeTag = 2 };
    static constexpr float kCodeRequestTimeout = 3.0f;
    static constexpr int kCountDownSeconds = 60;

    bool onTouchBegan(engine::Touch* touch);
    void onExit() override;

    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* box) override;

    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    // Every 0.1 s.
    void Update(float dt);
    void CountDownLeft(int seconds);

    // The checks; with show, the failure's message is a 2 s notice.
    bool CheckPhoneNum(bool show) const;
    bool CheckCode(bool show) const;

    void SetButtonDeleteNumVisible(bool visible);
    void SetButtonDeleteCodeVisible(bool visible);

    engine::ui::EditBox* GetPhoneBox() const { return m_pPhoneBox; }
    engine::ui::EditBox* GetCodeBox() const { return m_pCodeBox; }
    bool IsCodeRequestPending() const { return m_bCodePending; }
    bool IsCountingDown() const { return m_spCountDown != nullptr; }

protected:
    PhoneCodeScene() = default;
    ~PhoneCodeScene() override;

    // Loads the layout and sets up the boxes, delete buttons, touches and the updater; the screen's own
    // buttons are its business. False without a layout.
    bool InitForm(const std::string& layout, const std::string& nextButton, bool logEdits);

    virtual bool HasDelegate() const = 0;
    // The requests of this screen.
    virtual void SendCodeRequest() = 0;
    virtual void SendCheckRequest() = 0;
    // A refused code request; true when the screen handled it (otherwise its message is shown).
    virtual bool OnCodeRefused(int code) { return (void)code, false; }
    // The code was accepted; the reply is the whole text of the check.
    virtual void OnCheckAccepted(const std::string& reply) = 0;

    // Click handlers.
    void SendCode();
    void CheckCodeClick();
    void DeleteNum();
    void DeleteCode();

    // Fetches the service's URL; the command, result code and size are all that is logged.
    void Request(const std::string& cmd, const boost::property_tree::ptree& parts, int type);
    // The code button usable (gold) or not (grey), and its title when given.
    void SetCodeButton(bool enabled, const char* title = nullptr);
    // The code button usable again after a code request ended: "发送验证码", no countdown.
    void ResetCodeButton();
    void SetNextEnabled(bool enabled);
    void UpdateNextButton();
    void StartCountDown();
    void StopCountDown() { m_spCountDown = nullptr; }

    engine::Node* m_pRoot = nullptr;
    FrameUpdater<PhoneCodeScene>* m_pUpdater = nullptr;
    NiPointer<CountDownTimer> m_spCountDown;
    std::string m_strPhone;
    std::string m_strCode;
    float m_fCodeElapsed = 0.0f;
    bool m_bCodePending = false;
    // The replies do not say which request they answer, so only one request is out at a time.
    bool m_bCheckPending = false;
    engine::ui::EditBox* m_pPhoneBox = nullptr;
    engine::ui::EditBox* m_pCodeBox = nullptr;
    std::string m_nextButton;
    std::string m_lastCommand;
    bool m_bLogEdits = true;
};
