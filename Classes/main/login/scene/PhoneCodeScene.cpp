#include "login/scene/PhoneCodeScene.h"

#include "base/Spew.h"
#include "engine/ui/widgets/Button.h"
#include "login/scene/PhoneChecks.h"
#include "login/scene/SceneKit.h"
#include "util/ModalAlertDialog.h"
#include "util/TimeUtil.h"
#include "util/UrlUtil.h"

namespace {

const engine::Color3B kUsable(255, 204, 0);
const engine::Color3B kUnusable(215, 197, 181);

// The problem of an entry, shown as a 2 s notice when asked; true when there is none.
bool Passes(bool show, const char* problem) {
    if (problem && show) {
        ModalAlertDialog::StartNotify(problem, 2);
    }
    return !problem;
}

}  // namespace

PhoneCodeScene::~PhoneCodeScene() {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    if (m_pUpdater) {
        m_pUpdater->Shutdown();
        m_pUpdater->release();
    }
}

bool PhoneCodeScene::InitForm(const std::string& layout, const std::string& nextButton, bool logEdits) {
    m_nextButton = nextButton;
    m_bLogEdits = logEdits;
    m_pRoot = loginscene::LoadLayout(layout);
    if (!m_pRoot) {
        return false;
    }
    addChild(m_pRoot);
    m_pPhoneBox = loginscene::AddEditBox(m_pRoot, "Node_Num",
                                         {"请输入手机号", 28, 11, kPhoneTag, engine::ui::EditBox::InputFlag::SENSITIVE,
                                          engine::ui::EditBox::InputMode::PHONE_NUMBER},
                                         this);
    m_pCodeBox = loginscene::AddEditBox(m_pRoot, "Node_Code",
                                        {"请输入验证码", 28, 6, kCodeTag, engine::ui::EditBox::InputFlag::SENSITIVE,
                                         engine::ui::EditBox::InputMode::NUMERIC},
                                        this);
    if (auto* next = loginscene::Find<engine::ui::Button>(m_pRoot, nextButton)) {
        next->setSwallowTouches(false);
        next->setEnabled(false);
    }
    loginscene::OnClick(m_pRoot, nextButton, [this] { CheckCodeClick(); });
    for (const char* name : {"btnDeleteNum", "btnDeleteCode"}) {
        if (engine::Node* button = loginscene::Find(m_pRoot, name)) {
            button->setVisible(false);
        }
    }
    loginscene::OnClick(m_pRoot, "btnDeleteNum", [this] { DeleteNum(); });
    loginscene::OnClick(m_pRoot, "btnDeleteCode", [this] { DeleteCode(); });
    loginscene::ListenToTouches(this, [this](engine::Touch* touch) { return onTouchBegan(touch); });

    m_pUpdater = new FrameUpdater<PhoneCodeScene>();
    m_pUpdater->SetTarget(this);
    ScheduleFrameUpdater(m_pUpdater, 0.1f);
    return true;
}

void PhoneCodeScene::onExit() {
    if (m_pUpdater) {
        m_pUpdater->Shutdown();
    }
    HttpRequestUtil::Instance()->RemoveCallback(this);
    m_bCheckPending = false;
    engine::Layer::onExit();
}

// --- checks -------------------------------------------------------------------------------------------------

bool PhoneCodeScene::CheckPhoneNum(bool show) const { return Passes(show, loginscene::PhoneNumProblem(m_strPhone)); }

bool PhoneCodeScene::CheckCode(bool show) const { return Passes(show, loginscene::CodeProblem(m_strCode)); }

// --- buttons --------------------------------------------------------------------------------------------------

void PhoneCodeScene::SetCodeButton(bool enabled, const char* title) {
    if (auto* button = loginscene::Find<engine::ui::Button>(m_pRoot, "btnCode")) {
        button->setEnabled(enabled);
        button->setTitleColor(enabled ? kUsable : kUnusable);
        if (title) {
            button->setTitleText(title);
        }
    }
}

void PhoneCodeScene::ResetCodeButton() {
    SetCodeButton(true, "发送验证码");
    StopCountDown();
}

void PhoneCodeScene::SetNextEnabled(bool enabled) {
    if (auto* next = loginscene::Find<engine::ui::Button>(m_pRoot, m_nextButton)) {
        next->setEnabled(enabled);
    }
}

void PhoneCodeScene::UpdateNextButton() { SetNextEnabled(CheckPhoneNum(false) && CheckCode(false)); }

void PhoneCodeScene::SetButtonDeleteNumVisible(bool visible) {
    loginscene::ShowDeleteButton(m_pRoot, "btnDeleteNum", "Node_Num", m_pPhoneBox, visible);
}

void PhoneCodeScene::SetButtonDeleteCodeVisible(bool visible) {
    loginscene::ShowDeleteButton(m_pRoot, "btnDeleteCode", "Node_Code", m_pCodeBox, visible);
}

void PhoneCodeScene::DeleteNum() {
    SetButtonDeleteNumVisible(false);
    if (m_pPhoneBox) {
        m_pPhoneBox->setText("");
        m_pPhoneBox->openKeyboard();
    }
    SetCodeButton(false);
    if (m_bLogEdits) {
        Msg("======================= OnClickDeleteNum\n");
    }
    m_strPhone.clear();
    UpdateNextButton();
}

void PhoneCodeScene::DeleteCode() {
    SetButtonDeleteCodeVisible(false);
    if (m_pCodeBox) {
        m_pCodeBox->setText("");
        m_pCodeBox->openKeyboard();
    }
    m_strCode.clear();
    UpdateNextButton();
}

bool PhoneCodeScene::onTouchBegan(engine::Touch* touch) {
    loginscene::HideWhenTouchedOutside(m_pRoot, "btnDeleteNum", touch);
    loginscene::HideWhenTouchedOutside(m_pRoot, "btnDeleteCode", touch);
    return true;
}

// --- edit boxes -------------------------------------------------------------------------------------------------

void PhoneCodeScene::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    if (box->getTag() == kPhoneTag) {
        m_strPhone = text;
        if (CheckPhoneNum(false) && !m_spCountDown) {
            SetCodeButton(true);
        } else {
            SetCodeButton(false);
            if (m_bLogEdits) {
                Msg("======================= %d editBoxTextChanged\n", static_cast<int>(text.size()));
            }
        }
        SetButtonDeleteNumVisible(!text.empty());
    } else if (box->getTag() == kCodeTag) {
        m_strCode = text;
        SetButtonDeleteCodeVisible(!text.empty());
    }
    UpdateNextButton();
}

void PhoneCodeScene::editBoxEditingDidBegin(engine::ui::EditBox* box) {
    if (box->getTag() == kPhoneTag) {
        if (!box->getText().empty()) {
            SetButtonDeleteNumVisible(true);
        }
        SetButtonDeleteCodeVisible(false);
    } else if (box->getTag() == kCodeTag) {
        if (!box->getText().empty()) {
            SetButtonDeleteCodeVisible(true);
        }
        SetButtonDeleteNumVisible(false);
    }
}

void PhoneCodeScene::editBoxEditingDidEnd(engine::ui::EditBox*) {}

void PhoneCodeScene::editBoxReturn(engine::ui::EditBox* box) { editBoxEditingDidEnd(box); }

// --- requests ---------------------------------------------------------------------------------------------------

void PhoneCodeScene::SendCode() {
    // A code tap while the code is being checked would be answered in the check's place.
    if (m_bCheckPending || !CheckPhoneNum(true)) {
        return;
    }
    ModalAlertDialog::StartNotify("正在验证数据", 0);
    m_fCodeElapsed = 0.0f;
    m_bCodePending = true;
    SendCodeRequest();
}

void PhoneCodeScene::CheckCodeClick() {
    if (m_bCodePending || m_bCheckPending || !CheckPhoneNum(true) || !CheckCode(true)) {
        return;
    }
    SetNextEnabled(false);
    m_bCheckPending = true;
    SendCheckRequest();
}

void PhoneCodeScene::Request(const std::string& cmd, const boost::property_tree::ptree& parts, int type) {
    m_lastCommand = cmd;
    HttpRequestUtil::Instance()->Req(UrlUtil::MakeUrl(cmd, parts, type), this);
}

void PhoneCodeScene::StartCountDown() {
    m_spCountDown = new CountDownTimer(TimeUtil::GetUnixTime() + kCountDownSeconds, this,
                                       static_cast<SEL_CountDownLeft>(&PhoneCodeScene::CountDownLeft));
}

void PhoneCodeScene::Update(float dt) {
    // The countdown may end itself (and be dropped) inside its own update.
    NiPointer<CountDownTimer> countDown = m_spCountDown;
    if (countDown) {
        countDown->Update(dt);
    }
    if (m_bCodePending) {
        m_fCodeElapsed += dt;
        if (m_fCodeElapsed >= kCodeRequestTimeout) {
            m_bCodePending = false;
            ModalAlertDialog::StartNotify("验证数据失败", 2);
            HttpRequestUtil::Instance()->RemoveCallback(this);
        }
    }
}

void PhoneCodeScene::CountDownLeft(int seconds) {
    if (seconds < 1) {
        SetCodeButton(true, "重新发送");
        StopCountDown();
        return;
    }
    if (auto* button = loginscene::Find<engine::ui::Button>(m_pRoot, "btnCode")) {
        button->setTitleText("剩余" + std::to_string(seconds) + "s");
    }
}

void PhoneCodeScene::OnGotData(const std::vector<char>* body) {
    if (!body || body->empty()) {
        ModalAlertDialog::StartNotify("网络错误，请重试！", 2);
        if (m_bCodePending) {
            m_bCodePending = false;
            ResetCodeButton();
        } else {
            m_bCheckPending = false;
            SetNextEnabled(true);
        }
        return;
    }
    if (!HasDelegate()) {
        return;
    }
    const std::string reply(body->begin(), body->end());
    std::string message;
    boost::property_tree::ptree value;
    const int code = UrlUtil::ParseNetworkReplyValue(reply, message, value);
    // Replies carry phone numbers and accounts: only the command, the code and the size are logged.
    Msg("%s reply %d, %d bytes\n", m_lastCommand.c_str(), code, static_cast<int>(reply.size()));
    if (m_bCodePending) {
        m_bCodePending = false;
        ModalAlertDialog::EndNotify();
        if (code == 1) {
            StartCountDown();
        } else if (!OnCodeRefused(code)) {
            ModalAlertDialog::StartNotify(message, 2);
            ResetCodeButton();
        }
        return;
    }
    m_bCheckPending = false;
    if (code == 1) {
        OnCheckAccepted(reply);
    } else {
        ModalAlertDialog::StartNotify(message, 2);
        SetNextEnabled(true);
    }
}

void PhoneCodeScene::OnHttpRequestError(int) {
    // A check that failed for good leaves the screen usable; a code request ends by the 3 s rule.
    if (!m_bCodePending) {
        m_bCheckPending = false;
        SetNextEnabled(true);
    }
}
