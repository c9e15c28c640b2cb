#include "login/scene/ForgotPasswordScene.h"

#include "engine/ui/media/MessageBox.h"
#include "login/scene/SceneKit.h"
#include "vesk/Vesk.h"

namespace {
constexpr const char* kTitle = "找回密码";
}

engine::Scene* ForgotPasswordScene::createScene(IListener* listener) {
    return MakeScene<ForgotPasswordScene>([listener](ForgotPasswordScene* layer) { layer->m_pListener = listener; });
}

void ForgotPasswordScene::ChangeStep(int step) {
    switch (step) {
        case 0:
        case 3:
            if (m_pListener) {
                m_pListener->OnForgotPassword(step == 0 ? -1 : 0);
            }
            break;
        case 1:
            ShowStep(new ForgotStep1(this));
            break;
        case 2:
            ShowStep(new ForgotStep2(this));
            break;
        default:
            break;
    }
}

engine::Node* ForgotStep1::InitNode() {
    engine::Node* node = RegisterStep1::InitNode();
    loginscene::SetText(node, "txtTitle", kTitle);
    return node;
}

void ForgotStep1::sendReqCode() { Send("cmd=PhoneRndomCode&mobile=" + Vesk::UrlEncodeComponent(m_strPhone), false, false); }

engine::Node* ForgotStep2::InitNode() {
    engine::Node* node = RegisterStep2::InitNode();
    loginscene::SetText(node, "txtTitle", kTitle);
    return node;
}

void ForgotStep2::HandleDoneButon() {
    Send("cmd=UpdateMailPass&mobile=" + Vesk::UrlEncodeComponent(m_pDelegate->GetPhoneNumber()) +
             "&oldpass=&newpass=" + Vesk::UrlEncodeComponent(m_strPassword),
         true, false);
}

void ForgotStep2::OnGotData(const std::vector<char>* body) {
    bool noBody = false;
    int code = 0;
    std::string message;
    NiPointer<RegisterStep> keep(this);
    if (!TakeReply(body, noBody, code, message)) {
        return;
    }
    if (code == 1) {
        engine::MessageBox("密码修改成功，请登录", "提示");
        m_pDelegate->ChangeStep(3);
    } else if (code == -3) {
        Tell(message);
    } else if (code == 0) {
        Tell("修改失败");
    }
}
