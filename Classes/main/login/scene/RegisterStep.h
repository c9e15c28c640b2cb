#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "engine/base/Ref.h"
#include "engine/ui/widgets/EditBox.h"
#include "util/CountDownTimer.h"
#include "util/HttpRequestUtil.h"

namespace engine {
class Node;
}

// Two lower-case hex digits per byte, high half first, into out (at least 2 × length + 1 bytes, zeroed
// first); returns out.
char* bin2hex(const unsigned char* data, int length, char* out);

// The reply of the interface service's registration requests: a JSON object with "ResultCode" and
// "ResultMessage". False when the body is no JSON object or its code is not a whole number.
bool ReadRegisterReply(const char* data, std::size_t size, int& code, std::string& message);

// One step of the older registration and forgotten-password flows, shown by its scene. The steps sign
// their requests to "RegisterUser.ashx" with an HMAC-SHA1 token under the setting "register_sign_key".
class RegisterStep : public NiRefObject, public engine::ui::EditBoxDelegate, public HttpRequestUtil::ICallback {
public:
    // The scene of the steps.
    class IDelegate {
    public:
        virtual void ChangeStep(int step) = 0;
        virtual void SetPhoneNumber(const std::string& phone) = 0;
        virtual std::string GetPhoneNumber() = 0;
        virtual void SetPasswd(const std::string& password) = 0;
        virtual std::string GetPasswd() = 0;

    protected:
        ~IDelegate() = default;
    };

    explicit RegisterStep(IDelegate* delegate);
    ~RegisterStep() override;

    // The step's layout, or null.
    virtual engine::Node* InitNode();
    virtual void update(float dt);
    virtual std::string GetToken(const std::string& query);
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;
    void editBoxReturn(engine::ui::EditBox* box) override;

    engine::Node* GetNode() const { return m_pNode; }

    // The service's URL of the query: root + "/gamegroupinterface/RegisterUser.ashx?" + query + "&token=".
    std::string MakeUrl(const std::string& query);

protected:
    // Sends the query. A request that carries a password goes only to an https or loopback root; otherwise
    // "网络异常，请重试" and a warning. False when nothing was sent.
    bool Send(const std::string& query, bool carriesPassword, bool encodeWhole);
    // Unregisters and reads the reply: false (and logged) without a body or when it cannot be read.
    bool TakeReply(const std::vector<char>* body, bool& noBody, int& code, std::string& message);
    // Loads a layout of "login/register" and keeps it as the step's node.
    engine::Node* LoadStepLayout(const std::string& file);
    void Tell(const std::string& message);
    void EnableButton(const std::string& name, bool enabled);

    engine::Node* m_pNode;
    IDelegate* m_pDelegate;
};

// Phone number and SMS code.
// The engine base comes first: the countdown calls its target through an engine pointer.
class RegisterStep1 : public engine::Ref, public RegisterStep {
public:
    enum { kPhoneTag = 1, kCodeTag = 2 };
    static constexpr int kCountDownSeconds = 60;

    explicit RegisterStep1(IDelegate* delegate);

    engine::Node* InitNode() override;
    void update(float dt) override;
    void OnGotData(const std::vector<char>* body) override;
    void editBoxReturn(engine::ui::EditBox* box) override;
    virtual void sendReqCode();
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;

    void CountDownLeft(int seconds);
    void CancelCountDown();
    void ClearCodeEdit();
    bool CheckPhoneNum(bool show);
    bool CheckCode(bool show);

    bool IsCodeRequestPending() const { return m_bCodePending; }
    bool IsCountingDown() const { return m_spCountDown != nullptr; }
    const std::string& GetPhone() const { return m_strPhone; }

protected:
    void SendCode();
    void CheckCodeClick();
    void UpdateNextButton();

    std::string m_strPhone;
    std::string m_strCode;
    NiPointer<CountDownTimer> m_spCountDown;
    bool m_bCodePending;
    // The replies do not say which request they answer, so only one request is out at a time.
    bool m_bCheckPending = false;
    engine::ui::EditBox* m_pPhoneBox;
    engine::ui::EditBox* m_pCodeBox;
};

// The password, twice.
class RegisterStep2 : public RegisterStep {
public:
    explicit RegisterStep2(IDelegate* delegate);

    engine::Node* InitNode() override;
    void editBoxReturn(engine::ui::EditBox* box) override;
    virtual void HandleDoneButon();
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    virtual void menuPwClearCallback(engine::Ref* button);

    // The message for a refused entry, or "" when it is accepted.
    static std::string CheckPasswd(const std::string& password, const std::string& confirmation);

protected:
    engine::ui::EditBox* CreateEdit(const std::string& nodeName, int tag);
    void Done();
    void UpdateButtons(int tag);

    std::string m_strPassword;
    std::string m_strConfirm;
};

// Nickname, gender and grade, then the registration.
class RegisterStep3 : public RegisterStep {
public:
    enum { kNickTag = 2, kFemaleTag = 1000, kMaleTag = 1001, kGradeTagBase = 100 };

    explicit RegisterStep3(IDelegate* delegate);

    engine::Node* InitNode() override;
    void OnGotData(const std::vector<char>* body) override;
    void editBoxReturn(engine::ui::EditBox* box) override;
    void editBoxEditingDidBegin(engine::ui::EditBox* box) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override;
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;

    void updateGender(int g);
    void updateGrade(int g);
    const std::string& GetGender() const { return m_strGender; }
    int GetGrade() const { return m_iGrade; }

protected:
    void Register();

    std::string m_strNick;
    std::string m_strGender;
    int m_iGrade;
    engine::ui::EditBox* m_pNickBox;
};
