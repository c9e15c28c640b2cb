#include "login/scene/SetPasswordScene.h"

#include <cctype>

#include "base/Spew.h"
#include "engine/ui/widgets/Button.h"
#include "login/scene/SceneKit.h"
#include "util/AppSettings.h"
#include "util/ModalAlertDialog.h"
#include "util/UrlUtil.h"

namespace {

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsPasswordSafeRoot(const std::string& root) {
    const std::string url = Lower(root);
    if (url.rfind("https://", 0) == 0) {
        return url.size() > 8;
    }
    static const std::string http = "http://";
    if (url.rfind(http, 0) != 0) {
        return false;
    }
    const std::string rest = url.substr(http.size());
    std::string host;
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos) {
            return false;
        }
        host = rest.substr(0, close + 1);
        const char after = close + 1 < rest.size() ? rest[close + 1] : '/';
        if (after != ':' && after != '/') {
            return false;
        }
        return host == "[::1]";
    }
    host = rest.substr(0, rest.find_first_of(":/?#"));
    if (host == "localhost") {
        return true;
    }
    // 127.0.0.0/8, written as four decimal numbers.
    int parts = 0;
    size_t at = 0;
    while (at <= host.size()) {
        const size_t dot = host.find('.', at);
        const std::string part = host.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        if (part.empty() || part.size() > 3) {
            return false;
        }
        for (char c : part) {
            if (!IsDigit(c)) {
                return false;
            }
        }
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) {
            return false;
        }
        ++parts;
        if (dot == std::string::npos) {
            break;
        }
        at = dot + 1;
    }
    return parts == 4;
}

std::string SetPasswordScene::CheckPassword(int flow, const std::string& password, const std::string& confirmation) {
    if (password != confirmation) {
        return "两次密码输入不一致！";
    }
    if (password.size() < 6 || password.size() > 20) {
        return "密码格式错误";
    }
    if (flow == 3) {
        bool letters = false;
        bool digits = false;
        for (char c : password) {
            if (IsAsciiLetter(c)) {
                letters = true;
            } else if (IsDigit(c)) {
                digits = true;
            } else {
                return "密码格式错误";
            }
        }
        if (!letters || !digits) {
            return "密码格式错误";
        }
    }
    return std::string();
}

bool SetPasswordScene::CheckPassword(bool show) const {
    const std::string message = CheckPassword(Flow(), m_strPassword, m_strConfirmation);
    if (message.empty()) {
        return true;
    }
    if (show) {
        ModalAlertDialog::StartNotify(message, 2);
    }
    return false;
}

engine::Scene* SetPasswordScene::createScene(IDelegate* delegate) {
    SetPasswordScene* layer = SetPasswordScene::create();
    if (layer) {
        layer->m_pDelegate = delegate;
    }
    return loginscene::WrapInScene(layer, "SetPasswordScene");
}

SetPasswordScene::~SetPasswordScene() { HttpRequestUtil::Instance()->RemoveCallback(this); }

bool SetPasswordScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_pRoot = loginscene::LoadLayout("SetPasswordScene.csb");
    if (!m_pRoot) {
        return true;
    }
    addChild(m_pRoot);
    m_pBox1 = loginscene::AddEditBox(
        m_pRoot, "Node_1", {"请输入密码", 28, 20, kPasswordTag, engine::ui::EditBox::InputFlag::PASSWORD}, this);
    m_pBox2 = loginscene::AddEditBox(
        m_pRoot, "Node_2", {"请确认密码", 28, 20, kConfirmTag, engine::ui::EditBox::InputFlag::PASSWORD}, this);
    loginscene::OnClick(m_pRoot, "btnBack", [this] {
        if (m_pDelegate) {
            m_pDelegate->OnSetPasswordBack();
        }
    });
    for (const char* name : {"btnDelete1", "btnDelete2"}) {
        if (engine::Node* button = loginscene::Find(m_pRoot, name)) {
            button->setVisible(false);
        }
    }
    loginscene::OnClick(m_pRoot, "btnDelete1", [this] { Delete(kPasswordTag); });
    loginscene::OnClick(m_pRoot, "btnDelete2", [this] { Delete(kConfirmTag); });
    loginscene::ListenToTouches(this, [this](engine::Touch* touch) { return onTouchBegan(touch); });
    return true;
}

void SetPasswordScene::onEnter() {
    engine::Layer::onEnter();
    const int flow = Flow();
    auto* text = loginscene::Find(m_pRoot, "txt");
    auto* btn1 = loginscene::Find<engine::ui::Button>(m_pRoot, "btn1");
    auto* btn2 = loginscene::Find<engine::ui::Button>(m_pRoot, "btn2");
    engine::Node* image1 = loginscene::Find(m_pRoot, "Image1");
    engine::Node* image2 = loginscene::Find(m_pRoot, "Image2");
    if (m_pDelegate && text && btn1 && btn2 && image1 && image2) {
        loginscene::SetText(m_pRoot, "txt", flow == 3 ? "需6-20位字符， 只支持数字字母组合，不允许有空格" : "需6-20位字符");
        m_pConfirm = flow == 1 ? btn1 : btn2;
        engine::ui::Button* other = flow == 1 ? btn2 : btn1;
        m_pConfirm->setVisible(true);
        m_pConfirm->setSwallowTouches(false);
        m_pConfirm->addClickEventListener([this](engine::Ref*) { Confirm(); });
        m_pConfirm->setEnabled(false);
        other->setVisible(false);
        image1->setVisible(flow == 1);
        image2->setVisible(flow != 1);
    }
    if (m_pDelegate && flow != 1) {
        if (m_pBox1) {
            m_pBox1->setPlaceHolder("请输入新密码");
        }
        if (m_pBox2) {
            m_pBox2->setPlaceHolder("请确认新密码");
        }
    }
    scheduleOnce(
        [this](float) {
            if (m_pBox1) {
                m_pBox1->openKeyboard();
            }
        },
        0.1f, "FocusFirstBox");
}

void SetPasswordScene::onExit() {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    engine::Layer::onExit();
}

void SetPasswordScene::SetConfirmEnabled(bool enabled) {
    if (m_pConfirm) {
        m_pConfirm->setEnabled(enabled);
    }
}

void SetPasswordScene::SetButtonDelete1Visible(bool visible) {
    loginscene::ShowDeleteButton(m_pRoot, "btnDelete1", "Node_1", m_pBox1, visible);
}

void SetPasswordScene::SetButtonDelete2Visible(bool visible) {
    loginscene::ShowDeleteButton(m_pRoot, "btnDelete2", "Node_2", m_pBox2, visible);
}

void SetPasswordScene::Delete(int tag) {
    engine::ui::EditBox* box = tag == kPasswordTag ? m_pBox1 : m_pBox2;
    if (tag == kPasswordTag) {
        SetButtonDelete1Visible(false);
        m_strPassword.clear();
    } else {
        SetButtonDelete2Visible(false);
        m_strConfirmation.clear();
    }
    if (box) {
        box->setText("");
        box->openKeyboard();
    }
    SetConfirmEnabled(false);
}

bool SetPasswordScene::onTouchBegan(engine::Touch* touch) {
    loginscene::HideWhenTouchedOutside(m_pRoot, "btnDelete1", touch);
    loginscene::HideWhenTouchedOutside(m_pRoot, "btnDelete2", touch);
    return true;
}

void SetPasswordScene::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    if (box->getTag() == kPasswordTag) {
        m_strPassword = text;
        SetButtonDelete1Visible(!text.empty());
    } else if (box->getTag() == kConfirmTag) {
        m_strConfirmation = text;
        SetButtonDelete2Visible(!text.empty());
    }
    SetConfirmEnabled(!m_strPassword.empty() && !m_strConfirmation.empty());
}

void SetPasswordScene::editBoxEditingDidBegin(engine::ui::EditBox* box) {
    if (box->getTag() == kPasswordTag) {
        if (!box->getText().empty()) {
            SetButtonDelete1Visible(true);
        }
        SetButtonDelete2Visible(false);
    } else {
        if (!box->getText().empty()) {
            SetButtonDelete2Visible(true);
        }
        SetButtonDelete1Visible(false);
    }
}

void SetPasswordScene::editBoxEditingDidEnd(engine::ui::EditBox*) {}

void SetPasswordScene::editBoxReturn(engine::ui::EditBox* box) { editBoxEditingDidEnd(box); }

void SetPasswordScene::Confirm() {
    if (!CheckPassword(true)) {
        return;
    }
    if (!SendPassword()) {
        ModalAlertDialog::StartNotify("网络错误，请重试！", 2);
        return;
    }
    SetConfirmEnabled(false);
    ModalAlertDialog::StartNotify(Flow() == 1 ? "正在设置密码" : "正在重置密码", 0);
}

bool SetPasswordScene::SendPassword() {
    if (!m_pDelegate) {
        return false;
    }
    std::string phone;
    std::string code;
    std::string userId;
    int isbak = 0;
    m_pDelegate->GetSetPasswordParams(phone, code, userId, isbak);
    const int flow = Flow();
    const int type = flow == 3 ? UrlUtil::TYPE_STATISTICS : UrlUtil::TYPE_EVENT;
    // The request carries the password in its URL: only over https, or to this machine.
    const char* setting = type == UrlUtil::TYPE_STATISTICS ? AppSettings::kStatisticsServiceRoot
                                                           : AppSettings::kEventServiceRoot;
    if (!IsPasswordSafeRoot(AppSettings::Get(setting))) {
        Warning("password not sent: the setting %s names neither an https nor a loopback root\n", setting);
        return false;
    }
    if (flow == 1) {
        m_lastCommand = "RegisterUser";
        HttpRequestUtil::Instance()->Req(
            UrlUtil::MakeUrl(m_lastCommand,
                             loginscene::TextParts({{"phone", phone}, {"pass", m_strPassword}, {"pass2", m_strConfirmation}}),
                             type),
            this);
    } else if (flow == 3) {
        m_lastCommand = "UpdateUserPassword";
        HttpRequestUtil::Instance()->Req(
            UrlUtil::MakeUrl(m_lastCommand,
                             loginscene::TextParts({{"pwd", m_strPassword}, {"userId", userId}, {"tel", phone}, {"code", code}}),
                             type),
            this);
    } else {
        m_lastCommand = "ResetUserPassword";
        HttpRequestUtil::Instance()->Req(
            UrlUtil::MakeUrl(m_lastCommand,
                             loginscene::TextParts({{"pass", m_strPassword},
                                                    {"userId", userId},
                                                    {"isbak", std::to_string(isbak)},
                                                    {"cmd", "UserId"}}),
                             type),
            this);
    }
    return true;
}

void SetPasswordScene::Fail(const std::string& message) {
    ModalAlertDialog::EndNotify();
    ModalAlertDialog::StartNotify(message, 2);
    SetConfirmEnabled(true);
}

void SetPasswordScene::OnGotData(const std::vector<char>* body) {
    if (!m_pDelegate) {
        return;
    }
    if (!body || body->empty()) {
        Fail("网络错误，请重试！");
        return;
    }
    const std::string reply(body->begin(), body->end());
    std::string message;
    boost::property_tree::ptree value;
    const int code = UrlUtil::ParseNetworkReplyValue(reply, message, value);
    Msg("%s reply %d, %d bytes\n", m_lastCommand.c_str(), code, static_cast<int>(reply.size()));
    if (code == 1) {
        ModalAlertDialog::StartNotify("正在登录", 0);
        m_pDelegate->OnSetPasswordNext(m_strPassword);
    } else {
        Fail(message);
    }
}

void SetPasswordScene::OnHttpRequestError(int) { Fail("网络错误，请重试！"); }
