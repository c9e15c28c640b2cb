#include "login/scene/VerifyScene.h"

#include "engine/ui/widgets/Button.h"
#include "login/scene/SceneKit.h"
#include "util/UrlUtil.h"

namespace {

std::string& HandedOverPhone() {
    static std::string phone;
    return phone;
}

using loginscene::TextParts;

}  // namespace

void VerifyScene::SetPhoneNum(const std::string& phone) { HandedOverPhone() = phone; }

void VerifyScene::GetPhoneNum(std::string& phone) { phone = HandedOverPhone(); }

engine::Scene* VerifyScene::createScene(IDelegate* delegate) {
    VerifyScene* layer = VerifyScene::create();
    if (layer) {
        layer->m_pDelegate = delegate;
    }
    return loginscene::WrapInScene(layer, "VerifyScene");
}

VerifyScene::~VerifyScene() { MessageBoxUtil::RemoveDelegate(this); }

bool VerifyScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    if (!InitForm("VerificationScene.csb", "btnNext", true)) {
        return true;
    }
    if (m_pPhoneBox && !HandedOverPhone().empty()) {
        m_pPhoneBox->setText(HandedOverPhone());
        m_strPhone = HandedOverPhone();
    }
    loginscene::OnClick(m_pRoot, "btnBack", [this] {
        if (m_pDelegate) {
            m_pDelegate->OnVerificationBack();
        }
    });
    return true;
}

void VerifyScene::onEnter() {
    engine::Layer::onEnter();
    if (m_pDelegate) {
        std::string phone;
        std::string code;
        m_pDelegate->GetVerificationPhoneAndCode(phone, code);
        if (!phone.empty() && !code.empty()) {
            if (m_pPhoneBox) {
                m_pPhoneBox->setText(phone);
            }
            if (m_pCodeBox) {
                m_pCodeBox->setText(code);
            }
            m_strPhone = phone;
            m_strCode = code;
            SetNextEnabled(true);
            SetCodeButton(true);
        }
    }
    const int flow = Flow();
    if (engine::Node* image = loginscene::Find(m_pRoot, "Image_Register")) {
        image->setVisible(flow == 1);
    }
    if (engine::Node* image = loginscene::Find(m_pRoot, "Image_Forgot")) {
        image->setVisible(flow != 1);
    }
    scheduleOnce([this](float) { SetEditNumFocus(); }, 0.1f, "SetEditNumFocus");
}

void VerifyScene::SetEditNumFocus() {
    auto* button = loginscene::Find<engine::ui::Button>(m_pRoot, "btnCode");
    if (button) {
        button->setSwallowTouches(false);
    }
    // A number handed over by the other flow wins; without one the number of an earlier pass stays.
    if (!HandedOverPhone().empty()) {
        m_strPhone = HandedOverPhone();
    }
    SetCodeButton(!m_strPhone.empty(), "发送验证码");
    loginscene::OnClick(m_pRoot, "btnCode", [this] { SendCode(); });
    StopCountDown();
    HandedOverPhone().clear();
    if (m_strPhone.empty() && m_pPhoneBox) {
        m_pPhoneBox->openKeyboard();
    }
}

void VerifyScene::onExit() {
    MessageBoxUtil::RemoveDelegate(this);
    PhoneCodeScene::onExit();
}

void VerifyScene::SendCodeRequest() {
    switch (Flow()) {
    case 1:
        Request("RegisterSendSms", TextParts({{"phone", m_strPhone}}), UrlUtil::TYPE_EVENT);
        break;
    case 2:
        Request("ForgetPassSendSms", TextParts({{"phone", m_strPhone}}), UrlUtil::TYPE_EVENT);
        break;
    case 3:
        Request("SendVerificationCode", TextParts({{"tel", m_strPhone}, {"from", "vlearner"}}), UrlUtil::TYPE_STATISTICS);
        break;
    default:
        break;
    }
}

void VerifyScene::SendCheckRequest() {
    switch (Flow()) {
    case 1:
        Request("RegisterCheckRandCode", TextParts({{"phone", m_strPhone}, {"code", m_strCode}}), UrlUtil::TYPE_EVENT);
        break;
    case 2:
        Request("ForgetPassCheckRandCode",
                TextParts({{"phone", m_strPhone}, {"code", m_strCode}, {"getuser", "1"}, {"getUserType", "student"}}),
                UrlUtil::TYPE_EVENT);
        break;
    case 3:
        Request("GetVerificationUserList", TextParts({{"tel", m_strPhone}, {"code", m_strCode}, {"from", "vlearner"}}),
                UrlUtil::TYPE_STATISTICS);
        break;
    default:
        break;
    }
}

bool VerifyScene::OnCodeRefused(int code) {
    if (code != -4) {
        return false;
    }
    const int flow = Flow();
    if (flow == 1) {
        MessageBoxUtil::PopupDialog("提示", "该手机号码已被注册，如忘记密码，可尝试重置密码？", "不，谢谢", "重置密码", this);
        return true;
    }
    if (flow == 2) {
        MessageBoxUtil::PopupDialog("提示", "该号码未注册过Tessaly，是否直接去注册？", "不，谢谢", "注册", this);
        return true;
    }
    return false;
}

void VerifyScene::OnCheckAccepted(const std::string& reply) { m_pDelegate->OnVerificationNext(m_strPhone, m_strCode, reply); }

void VerifyScene::onButtonClick(int index) {
    if (index != 1) {
        ResetCodeButton();
        return;
    }
    SetPhoneNum(m_strPhone);
    const int flow = Flow();
    if (flow == 1) {
        m_pDelegate->OnVerificationResetPassword();
    } else if (flow == 2) {
        m_pDelegate->OnVerificationRegister();
    }
}
