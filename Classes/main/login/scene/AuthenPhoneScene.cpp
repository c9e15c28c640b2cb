#include "login/scene/AuthenPhoneScene.h"

#include "engine/base/KeyValueStore.h"
#include "engine/ui/widgets/Button.h"
#include "login/scene/SceneKit.h"
#include "util/UrlUtil.h"

engine::Scene* AuthenPhoneScene::createScene(IDelegate* delegate) {
    AuthenPhoneScene* layer = AuthenPhoneScene::create();
    if (layer) {
        layer->m_pDelegate = delegate;
    }
    return loginscene::WrapInScene(layer, "AuthenPhoneScene");
}

bool AuthenPhoneScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    if (!InitForm("AuthenPhoneScene.csb", "btnComplete", false)) {
        return true;
    }
    if (engine::Node* back = loginscene::Find(m_pRoot, "btnBack")) {
        back->setVisible(false);
    }
    loginscene::OnClick(m_pRoot, "btnBack", [this] {
        if (m_pDelegate) {
            m_pDelegate->OnAuthenPhoneBack();
        }
    });
    loginscene::OnClick(m_pRoot, "btnSkip", [this] { Skip(); });
    if (auto* code = loginscene::Find<engine::ui::Button>(m_pRoot, "btnCode")) {
        code->setSwallowTouches(false);
    }
    SetCodeButton(false, "发送验证码");
    loginscene::OnClick(m_pRoot, "btnCode", [this] { SendCode(); });
    StopCountDown();
    return true;
}

void AuthenPhoneScene::onEnter() {
    engine::Layer::onEnter();
    scheduleOnce(
        [this](float) {
            if (m_strPhone.empty() && m_pPhoneBox) {
                m_pPhoneBox->openKeyboard();
            }
        },
        0.1f, "FocusPhone");
}

std::string AuthenPhoneScene::Uid() const {
    std::string uid;
    if (m_pDelegate) {
        m_pDelegate->GetAuthenPhoneUid(uid);
    }
    return uid;
}

void AuthenPhoneScene::Skip() {
    if (!m_pDelegate) {
        return;
    }
    engine::KeyValueStore::getInstance()->setIntegerForKey(kSkipKeyPrefix + Uid(), 1);
    m_pDelegate->OnAuthenPhoneSkip();
    if (auto* skip = loginscene::Find<engine::ui::Button>(m_pRoot, "btnSkip")) {
        skip->setEnabled(false);
    }
}

void AuthenPhoneScene::SendCodeRequest() {
    Request("AuthenGetRandCode", loginscene::TextParts({{"phone", m_strPhone}, {"userId", Uid()}}), UrlUtil::TYPE_EVENT);
}

void AuthenPhoneScene::SendCheckRequest() {
    Request("AuthenCheckRCodeAndUpPhone",
            loginscene::TextParts({{"phone", m_strPhone}, {"ckcode", m_strCode}, {"userId", Uid()}}), UrlUtil::TYPE_EVENT);
}

void AuthenPhoneScene::OnCheckAccepted(const std::string&) { m_pDelegate->OnAuthenPhoneComplete(); }
