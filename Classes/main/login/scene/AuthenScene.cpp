#include "login/scene/AuthenScene.h"

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Button.h"
#include "login/scene/SceneKit.h"
#include "util/VersionUtil.h"

namespace {

const char* const kSourcePath = "Classes/main/login/scene/AuthenScene";

}  // namespace

// --- creation ---------------------------------------------------------------------------------------------

engine::Scene* AuthenScene::Wrap(AuthenScene* layer, IListener* listener, const std::string& name) {
    if (layer) {
        layer->m_pListener = listener;
    }
    return loginscene::WrapInScene(layer, name);
}

engine::Scene* AuthenScene::createScene(IListener* listener) {
    return Wrap(AuthenScene::create(), listener, "AuthenScene");
}

engine::Scene* HeAuthenScene::createScene(IListener* listener) {
    return Wrap(HeAuthenScene::create(), listener, "HeAuthenScene");
}

engine::Node* AuthenScene::CreateRootNode() { return loginscene::LoadLayout("AuthenScene.csb"); }

engine::Node* HeAuthenScene::CreateRootNode() { return loginscene::LoadLayout("teachers.csb"); }

bool AuthenScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::Node* root = CreateRootNode();
    if (!root) {
        return true;
    }
    if (engine::Node* shine = loginscene::Find(root, "login_word_shine")) {
        if (auto* timeline = dynamic_cast<engine::ui::Timeline*>(shine->getActionByTag(shine->getTag()))) {
            timeline->gotoFrameAndPlay(0);
        }
    }
    loginscene::SetText(root, "ver", VersionUtil::GetVersion());
    addChild(root);
    m_pRoot = root;
    Msg("======================%s, %d\n", kSourcePath, __LINE__);

    if (auto* login = loginscene::Find<engine::ui::Button>(root, "btnLogin")) {
        login->setEnabled(false);
        login->setSwallowTouches(false);
    }
    loginscene::OnClick(root, "btnLogin", [this] { Start(); });
    loginscene::OnClick(root, "btnRegister", [this] {
        if (m_pListener) {
            m_pListener->OnRegister();
        }
    });
    loginscene::OnClick(root, "btnForgot", [this] { OnForgot(); });
    loginscene::OnClick(root, "btnBack", [this] { OnBack(); });
    loginscene::OnClick(root, "btnShiShengTong", [this] {
        if (m_pListener) {
            m_pListener->OnShiShengTong();
        }
    });
    loginscene::OnClick(root, "btnOther", [this] {
        if (m_pListener) {
            m_pListener->OnOther();
        }
    });
    for (const char* name : {"btnDeleteName", "btnDeletePassword"}) {
        if (engine::Node* button = loginscene::Find(root, name)) {
            button->setVisible(false);
        }
    }
    loginscene::OnClick(root, "btnDeleteName", [this] { DeleteName(); });
    loginscene::OnClick(root, "btnDeletePassword", [this] { DeletePassword(); });

    m_pNameField = loginscene::Find(root, "txtName");
    m_pPasswordField = loginscene::Find(root, "txtPassword");
    for (engine::Node* field : {m_pNameField, m_pPasswordField}) {
        if (field) {
            field->setVisible(false);
        }
    }

    m_pPasswordBox = loginscene::AddEditBox(
        root, "Node_Password", {"请输入密码", 30, 20, kPasswordTag, engine::ui::EditBox::InputFlag::PASSWORD}, this);
    m_pNameBox = loginscene::AddEditBox(
        root, "Node_Name", {"请输入账号", 30, 20, kNameTag, engine::ui::EditBox::InputFlag::INITIAL_CAPS_SENTENCE}, this);

    loginscene::ListenToTouches(this, [this](engine::Touch* touch) { return onTouchBegan(touch, nullptr); });
    return true;
}

// --- what the form forwards --------------------------------------------------------------------------------

void AuthenScene::OnStart() {
    if (m_pListener) {
        m_pListener->OnStart(m_strAccount.c_str(), m_strPassword.c_str(), 1);
    }
}

void AuthenScene::OnForgot() {
    if (m_pListener) {
        m_pListener->OnForgotPassword(1);
    }
}

void AuthenScene::OnBack() {
    if (m_pListener) {
        m_pListener->OnBack(1);
    }
}

void HeAuthenScene::OnStart() {
    if (m_pListener) {
        m_pListener->OnStart(m_strAccount.c_str(), m_strPassword.c_str(), 2);
    }
}

void HeAuthenScene::OnForgot() {
    if (m_pListener) {
        m_pListener->OnForgotPassword(2);
    }
}

void HeAuthenScene::OnBack() {
    if (m_pListener) {
        m_pListener->OnBack(2);
    }
}

void AuthenScene::Start() {
    if (!m_strAccount.empty() && !m_strPassword.empty()) {
        OnStart();
    } else {
        engine::MessageBox("账号或密码不能为空，请输入完整", "提示");
    }
}

void AuthenScene::onEnter() {
    engine::Layer::onEnter();
    if (m_pListener) {
        m_pListener->SetSaveAccount(true);
    }
}

void AuthenScene::onExit() {
    engine::Layer::onExit();
    for (engine::ui::EditBox** box : {&m_pNameBox, &m_pPasswordBox}) {
        if (*box) {
            (*box)->setDelegate(nullptr);
            (*box)->removeFromParent();
            *box = nullptr;
        }
    }
}

// --- edit boxes ---------------------------------------------------------------------------------------------

void AuthenScene::UpdateLoginButton() {
    if (auto* login = loginscene::Find<engine::ui::Button>(m_pRoot, "btnLogin")) {
        login->setEnabled(!m_strAccount.empty() && !m_strPassword.empty());
    }
}

void AuthenScene::SelectCheckBox(const std::string& name, bool selected) {
    if (auto* check = loginscene::Find<engine::ui::CheckBox>(m_pRoot, name)) {
        check->setSelected(selected);
    }
}

void AuthenScene::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    if (box->getTag() == kNameTag) {
        // Neither the name nor the password is logged.
        Msg("editBox %p TextChanged\n", static_cast<void*>(box));
        m_strAccount = text;
        SetButtonDeleteNameVisible(!text.empty());
    } else if (box->getTag() == kPasswordTag) {
        m_strPassword = text;
        SetButtonDeletePasswordVisible(!text.empty());
    }
    UpdateLoginButton();
    Msg("change test m_strAccount\n");
}

void AuthenScene::editBoxEditingDidBegin(engine::ui::EditBox* box) {
    if (box->getTag() == kNameTag) {
        SelectCheckBox("CheckBox_Name", true);
        if (!box->getText().empty()) {
            SetButtonDeleteNameVisible(true);
        }
        SetButtonDeletePasswordVisible(false);
    } else if (box->getTag() == kPasswordTag) {
        SelectCheckBox("CheckBox_Password", true);
        if (!box->getText().empty()) {
            SetButtonDeletePasswordVisible(true);
        }
        SetButtonDeleteNameVisible(false);
    }
}

void AuthenScene::editBoxEditingDidEnd(engine::ui::EditBox* box) {
    Msg("editBox %p DidEnd.\n", static_cast<void*>(box));
    if (box->getTag() == kNameTag) {
        SelectCheckBox("CheckBox_Name", !box->getText().empty());
    } else if (box->getTag() == kPasswordTag) {
        SelectCheckBox("CheckBox_Password", !box->getText().empty());
    }
    // The remembered account fills in once, on the fourth end of editing.
    if (++m_editEndCount == 4) {
        SetAccount();
    }
}

void AuthenScene::editBoxReturn(engine::ui::EditBox* box) {
    Msg("editBox %p was returned.\n", static_cast<void*>(box));
    editBoxEditingDidEnd(box);
}

void AuthenScene::SetAccount() {
    std::string name;
    std::string password;
    if (!m_pListener || !m_pListener->GetSaveAccount(name, password)) {
        return;
    }
    m_strAccount = name;
    m_strPassword = password;
    if (auto* field = dynamic_cast<engine::ui::TextField*>(m_pNameField)) {
        field->setString(name);
    }
    if (auto* field = dynamic_cast<engine::ui::TextField*>(m_pPasswordField)) {
        field->setString(password);
    }
    if (m_pNameBox) {
        m_pNameBox->setText(name);
    }
    if (m_pPasswordBox) {
        m_pPasswordBox->setText(password);
    }
    UpdateLoginButton();
    SelectCheckBox("CheckBox_Name", true);
    SelectCheckBox("CheckBox_Password", true);
}

void AuthenScene::SetSaveAccount(bool save) {
    if (m_pListener) {
        m_pListener->SetSaveAccount(save);
    }
}

void AuthenScene::SetButtonDeleteNameVisible(bool visible) {
    loginscene::ShowDeleteButton(m_pRoot, "btnDeleteName", "Node_Name", m_pNameBox, visible);
}

void AuthenScene::SetButtonDeletePasswordVisible(bool visible) {
    loginscene::ShowDeleteButton(m_pRoot, "btnDeletePassword", "Node_Password", m_pPasswordBox, visible);
}

void AuthenScene::DeleteName() {
    SetButtonDeleteNameVisible(false);
    if (m_pNameBox) {
        m_pNameBox->setText("");
        m_pNameBox->openKeyboard();
    }
    SelectCheckBox("CheckBox_Name", false);
    m_strAccount.clear();
    if (auto* login = loginscene::Find<engine::ui::Button>(m_pRoot, "btnLogin")) {
        login->setEnabled(false);
    }
}

void AuthenScene::DeletePassword() {
    SetButtonDeletePasswordVisible(false);
    if (m_pPasswordBox) {
        m_pPasswordBox->setText("");
        m_pPasswordBox->openKeyboard();
    }
    SelectCheckBox("CheckBox_Password", false);
    m_strPassword.clear();
    if (auto* login = loginscene::Find<engine::ui::Button>(m_pRoot, "btnLogin")) {
        login->setEnabled(false);
    }
}

// --- touches ------------------------------------------------------------------------------------------------

bool AuthenScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    loginscene::HideWhenTouchedOutside(m_pRoot, "btnDeleteName", touch);
    loginscene::HideWhenTouchedOutside(m_pRoot, "btnDeletePassword", touch);
    return true;
}

// --- handlers that nothing installs -------------------------------------------------------------------------

void CheckBoxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) {
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    auto* scene = box ? static_cast<AuthenScene*>(box->getUserData()) : nullptr;
    if (scene) {
        scene->SetSaveAccount(type == engine::ui::CheckBox::EventType::SELECTED);
    }
}

namespace {

bool IsTextEdit(engine::ui::TextField::EventType type) {
    return type == engine::ui::TextField::EventType::INSERT_TEXT ||
           type == engine::ui::TextField::EventType::DELETE_BACKWARD;
}

}  // namespace

void AuthenScene::txtNameEvent(engine::Ref* sender, engine::ui::TextField::EventType type) {
    auto* field = dynamic_cast<engine::ui::TextField*>(sender);
    if (field && IsTextEdit(type)) {
        m_strAccount = field->getString();
    }
}

void AuthenScene::txtPasswordEvent(engine::Ref* sender, engine::ui::TextField::EventType type) {
    auto* field = dynamic_cast<engine::ui::TextField*>(sender);
    if (field && IsTextEdit(type)) {
        m_strPassword = field->getString();
    }
}

void AuthenScene::textFieldEvent(engine::Ref* sender, engine::ui::TextField::EventType type) {
    auto* field = dynamic_cast<engine::ui::TextField*>(sender);
    if (!field) {
        return;
    }
    if (field->getTag() == kNameTag) {
        txtNameEvent(sender, type);
    } else if (field->getTag() == kPasswordTag) {
        txtPasswordEvent(sender, type);
    }
}

void AuthenScene::menuCloseCallback(engine::Ref*) { engine::Director::getInstance()->stopAnimation(); }

void AuthenScene::menuHeJiaoYuCallback(engine::Ref*) {}
