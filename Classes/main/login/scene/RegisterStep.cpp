#include "login/scene/RegisterStep.h"

#include <cstring>

#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "base/Spew.h"
#include "crypto/sha1.h"
#include "engine/2d/Node.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "login/scene/PhoneChecks.h"
#include "login/scene/SceneKit.h"
#include "login/scene/SetPasswordScene.h"
#include "strings/JsonDepth.h"
#include "util/AppSettings.h"
#include "util/ModalAlertDialog.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

namespace {

constexpr const char* kFolder = "login/register";
constexpr const char* kPath = "/gamegroupinterface/RegisterUser.ashx?";
const engine::Color3B kBlack(0, 0, 0);
const engine::Color3B kGrey(150, 150, 150);
const engine::Color3B kTeal(51, 217, 192);

}  // namespace

char* bin2hex(const unsigned char* data, int length, char* out) {
    static const char digits[] = "0123456789abcdef";
    std::memset(out, 0, static_cast<std::size_t>(length) * 2 + 1);
    for (int i = 0; i < length; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 0x0f];
    }
    return out;
}

bool ReadRegisterReply(const char* data, std::size_t size, int& code, std::string& message) {
    if (!data || size == 0 || JsonNestedTooDeeply(data, size)) {
        return false;
    }
    try {
        boost::property_tree::ptree tree;
        std::istringstream in(std::string(data, size));
        boost::property_tree::read_json(in, tree);
        // An array's items have empty names, so it has no "ResultCode".
        const boost::optional<int> found = tree.get_optional<int>("ResultCode");
        if (!found) {
            return false;
        }
        code = *found;
        message = tree.get<std::string>("ResultMessage", std::string());
        return true;
    } catch (const std::exception& e) {
        Warning("GetParseError %s\n", e.what());
        return false;
    }
}

// --- the base ------------------------------------------------------------------------------------------------

RegisterStep::RegisterStep(IDelegate* delegate) : m_pNode(nullptr), m_pDelegate(delegate) {}

RegisterStep::~RegisterStep() {
    if (m_pNode) {
        m_pNode->removeFromParentAndCleanup(false);
        m_pNode->release();
    }
    HttpRequestUtil::Instance()->RemoveCallback(this);
}

engine::Node* RegisterStep::InitNode() { return loginscene::LoadLayout("Layer1.csb", kFolder); }

void RegisterStep::update(float) {}

std::string RegisterStep::GetToken(const std::string& query) {
    const std::string key = AppSettings::Get(AppSettings::kRegisterSignKey);
    const std::string text = query + "&tykey=" + key + "&method=HMACSHA1&partner=sorvik";
    const std::string digest = HmacSha1(key, text);
    char hex[41];
    bin2hex(reinterpret_cast<const unsigned char*>(digest.data()), static_cast<int>(digest.size() < 20 ? digest.size() : 20),
            hex);
    return hex;
}

void RegisterStep::OnGotData(const std::vector<char>*) {}

void RegisterStep::OnHttpRequestError(int) {}

void RegisterStep::editBoxReturn(engine::ui::EditBox*) {}

std::string RegisterStep::MakeUrl(const std::string& query) {
    return AppSettings::Get(AppSettings::kInterfaceServiceRoot) + kPath + query + "&token=" + GetToken(query);
}

bool RegisterStep::Send(const std::string& query, bool carriesPassword, bool encodeWhole) {
    const std::string root = AppSettings::Get(AppSettings::kInterfaceServiceRoot);
    if (carriesPassword && !IsPasswordSafeRoot(root)) {
        Warning("register: the setting %s is neither https nor loopback: nothing sent\n",
                AppSettings::kInterfaceServiceRoot);
        Tell("网络异常，请重试");
        return false;
    }
    std::string url = MakeUrl(query);
    if (encodeWhole) {
        url = Vesk::UrlEncode(url);
    }
    HttpRequestUtil::Instance()->Req(url, this);
    return true;
}

bool RegisterStep::TakeReply(const std::vector<char>* body, bool& noBody, int& code, std::string& message) {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    noBody = !body || body->empty();
    if (noBody) {
        return false;
    }
    Msg("register: reply of %d bytes\n", static_cast<int>(body->size()));
    if (!ReadRegisterReply(body->data(), body->size(), code, message)) {
        Warning("register: a reply that cannot be read is ignored\n");
        return false;
    }
    Msg("register: ResultCode %d\n", code);
    return true;
}

engine::Node* RegisterStep::LoadStepLayout(const std::string& file) {
    engine::Node* node = loginscene::LoadLayout(file, kFolder);
    if (node) {
        node->retain();
        m_pNode = node;
    }
    return node;
}

void RegisterStep::Tell(const std::string& message) { ModalAlertDialog::Tell(message, nullptr, nullptr, "确定"); }

void RegisterStep::EnableButton(const std::string& name, bool enabled) {
    if (auto* button = loginscene::Find<engine::ui::Button>(m_pNode, name)) {
        button->setEnabled(enabled);
    }
}

// --- step 1 ------------------------------------------------------------------------------------------------

RegisterStep1::RegisterStep1(IDelegate* delegate)
    : RegisterStep(delegate), m_bCodePending(false), m_pPhoneBox(nullptr), m_pCodeBox(nullptr) {}

engine::Node* RegisterStep1::InitNode() {
    engine::Node* node = LoadStepLayout("Layer1.csb");
    if (!node) {
        return nullptr;
    }
    loginscene::OnClick(node, "btnPrev", [this] { m_pDelegate->ChangeStep(0); });
    loginscene::OnClick(node, "btnNext", [this] { CheckCodeClick(); });
    loginscene::OnClick(node, "btnVerifyCode", [this] { SendCode(); });
    loginscene::OnClick(node, "btnCodeClear", [this] { ClearCodeEdit(); });
    for (const char* name : {"btnNext", "btnVerifyCode", "btnCodeClear"}) {
        EnableButton(name, false);
    }
    using Flag = engine::ui::EditBox::InputFlag;
    m_pPhoneBox = loginscene::AddEditBox(node, "txtPhoneNum", {"请输入手机号", 28, 11, kPhoneTag, Flag::SENSITIVE}, this);
    m_pCodeBox = loginscene::AddEditBox(node, "txtCode", {"输入收到的验证码", 28, 6, kCodeTag, Flag::SENSITIVE}, this);
    for (engine::ui::EditBox* box : {m_pPhoneBox, m_pCodeBox}) {
        if (box) {
            box->setPlaceholderFontColor(kGrey);
        }
    }
    if (m_pCodeBox) {
        m_pCodeBox->setFontColor(kTeal);
        m_pCodeBox->setEnabled(false);
    }
    return node;
}

bool RegisterStep1::CheckPhoneNum(bool show) {
    if (const char* problem = loginscene::PhoneNumProblem(m_strPhone)) {
        if (show) {
            Tell(problem);
        }
        return false;
    }
    return true;
}

bool RegisterStep1::CheckCode(bool show) {
    if (const char* problem = loginscene::CodeProblem(m_strCode)) {
        if (show) {
            Tell(problem);
        }
        return false;
    }
    return true;
}

void RegisterStep1::UpdateNextButton() { EnableButton("btnNext", CheckPhoneNum(false) && CheckCode(false)); }

void RegisterStep1::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    if (box->getTag() == kPhoneTag) {
        m_strPhone = text;
    } else if (box->getTag() == kCodeTag) {
        m_strCode = text;
    }
}

void RegisterStep1::editBoxEditingDidBegin(engine::ui::EditBox* box) {
    if (box->getTag() == kCodeTag) {
        EnableButton("btnCodeClear", false);
    }
}

void RegisterStep1::editBoxEditingDidEnd(engine::ui::EditBox* box) {
    if (box->getTag() == kPhoneTag) {
        EnableButton("btnVerifyCode", CheckPhoneNum(false));
    } else if (box->getTag() == kCodeTag) {
        UpdateNextButton();
        EnableButton("btnCodeClear", !m_strCode.empty());
    }
}

void RegisterStep1::editBoxReturn(engine::ui::EditBox* box) { editBoxEditingDidEnd(box); }

void RegisterStep1::SendCode() {
    // A code tap while the code is being checked would be answered in the check's place.
    if (m_bCheckPending) {
        return;
    }
    if (m_pPhoneBox) {
        m_pPhoneBox->setEnabled(false);
        m_pPhoneBox->setFontColor(kGrey);
    }
    EnableButton("btnVerifyCode", false);
    m_spCountDown = new CountDownTimer(TimeUtil::GetUnixTime() + kCountDownSeconds, this,
                                       static_cast<SEL_CountDownLeft>(&RegisterStep1::CountDownLeft));
    sendReqCode();
    ModalAlertDialog::StartNotify("验证码已发送，请耐心等待", 3);
    m_bCodePending = true;
}

void RegisterStep1::sendReqCode() { Send("cmd=CheckPhone&mobile=" + Vesk::UrlEncodeComponent(m_strPhone) + "&sendcode=yes", false, false); }

void RegisterStep1::CountDownLeft(int seconds) {
    auto* button = loginscene::Find<engine::ui::Button>(m_pNode, "btnVerifyCode");
    if (seconds < 1) {
        if (button) {
            button->setEnabled(true);
            button->setTitleText("获取验证码");
        }
        m_spCountDown = nullptr;
        return;
    }
    if (button) {
        button->setTitleText("发送验证码(" + std::to_string(seconds) + ")");
    }
}

void RegisterStep1::CancelCountDown() {
    if (m_pPhoneBox) {
        m_pPhoneBox->setEnabled(true);
        m_pPhoneBox->setFontColor(kBlack);
    }
    if (auto* button = loginscene::Find<engine::ui::Button>(m_pNode, "btnVerifyCode")) {
        button->setEnabled(true);
        button->setTitleText("获取验证码");
    }
    m_spCountDown = nullptr;
}

void RegisterStep1::ClearCodeEdit() {
    m_strCode.clear();
    if (m_pCodeBox) {
        m_pCodeBox->setText("");
    }
    EnableButton("btnCodeClear", false);
}

void RegisterStep1::CheckCodeClick() {
    if (m_bCodePending || m_bCheckPending || !CheckPhoneNum(true) || !CheckCode(true)) {
        return;
    }
    m_bCheckPending = Send("cmd=CheckRndomCode&mobile=" + Vesk::UrlEncodeComponent(m_strPhone) +
             "&code=" + Vesk::UrlEncodeComponent(m_strCode),
         false, false);
}

void RegisterStep1::OnGotData(const std::vector<char>* body) {
    bool noBody = false;
    int code = 0;
    std::string message;
    const bool pending = m_bCodePending;
    m_bCodePending = false;
    m_bCheckPending = false;
    // The step may be replaced (and released) below; it stays until this returns.
    NiPointer<RegisterStep> keep(this);
    if (!TakeReply(body, noBody, code, message)) {
        if (noBody) {
            Tell("网络异常，请重试");
            if (pending) {
                CancelCountDown();
            } else {
                ClearCodeEdit();
                UpdateNextButton();
            }
        }
        return;
    }
    if (pending) {
        if (code == 1) {
            if (m_pCodeBox) {
                m_pCodeBox->setEnabled(true);
            }
        } else if (code == -3) {
            ModalAlertDialog::EndNotify();
        } else if (code == -4) {
            ModalAlertDialog::EndNotify();
            Tell("该手机号已经被注册");
            CancelCountDown();
        }
        return;
    }
    if (code == 1) {
        m_pDelegate->SetPhoneNumber(m_strPhone);
        m_pDelegate->ChangeStep(2);
    } else if (code == 0) {
        Tell("请输入正确的验证码");
        ClearCodeEdit();
        UpdateNextButton();
    } else if (code == -3) {
        ClearCodeEdit();
        UpdateNextButton();
    }
}

void RegisterStep1::update(float dt) {
    NiPointer<CountDownTimer> countDown = m_spCountDown;
    if (countDown) {
        countDown->Update(dt);
    }
}

// --- step 2 ------------------------------------------------------------------------------------------------

RegisterStep2::RegisterStep2(IDelegate* delegate) : RegisterStep(delegate) {}

engine::ui::EditBox* RegisterStep2::CreateEdit(const std::string& nodeName, int tag) {
    engine::ui::EditBox* box =
        loginscene::AddEditBox(m_pNode, nodeName, {"请输入密码", 28, 20, tag, engine::ui::EditBox::InputFlag::PASSWORD}, this);
    if (box) {
        box->setFontColor(kTeal);
        box->setPlaceholderFontColor(kGrey);
    }
    return box;
}

engine::Node* RegisterStep2::InitNode() {
    engine::Node* node = LoadStepLayout("Layer2.csb");
    if (!node) {
        return nullptr;
    }
    loginscene::OnClick(node, "btnPrev", [this] { m_pDelegate->ChangeStep(1); });
    loginscene::OnClick(node, "btnDone", [this] { Done(); });
    for (int i = 1; i <= 2; ++i) {
        const std::string name = "btnPwClear" + std::to_string(i);
        if (auto* button = loginscene::Find<engine::ui::Button>(node, name)) {
            button->setTag(i);
            button->addClickEventListener([this](engine::Ref* sender) { menuPwClearCallback(sender); });
        }
        EnableButton(name, false);
    }
    EnableButton("btnDone", false);
    loginscene::SetText(node, "txtPhone", m_pDelegate->GetPhoneNumber());
    CreateEdit("txtPasswd1", 0);
    CreateEdit("txtPasswd2", 1);
    return node;
}

void RegisterStep2::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    (box->getTag() == 0 ? m_strPassword : m_strConfirm) = text;
}

void RegisterStep2::editBoxEditingDidBegin(engine::ui::EditBox* box) {
    EnableButton("btnPwClear" + std::to_string(box->getTag() + 1), false);
}

void RegisterStep2::UpdateButtons(int tag) {
    EnableButton("btnDone", !m_strPassword.empty() && !m_strConfirm.empty());
    const int clear = tag + 1;
    EnableButton("btnPwClear" + std::to_string(clear), !(clear == 1 ? m_strPassword : m_strConfirm).empty());
}

void RegisterStep2::editBoxEditingDidEnd(engine::ui::EditBox* box) { UpdateButtons(box->getTag()); }

void RegisterStep2::editBoxReturn(engine::ui::EditBox* box) { UpdateButtons(box->getTag()); }

void RegisterStep2::menuPwClearCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) {
        return;
    }
    button->setEnabled(false);
    const int tag = button->getTag();
    if (tag != 1 && tag != 2) {
        return;
    }
    (tag == 1 ? m_strPassword : m_strConfirm).clear();
    if (engine::Node* holder = loginscene::Find(m_pNode, "txtPasswd" + std::to_string(tag))) {
        for (engine::Node* child : holder->getChildren()) {
            if (auto* box = dynamic_cast<engine::ui::EditBox*>(child)) {
                box->setText("");
            }
        }
    }
}

std::string RegisterStep2::CheckPasswd(const std::string& password, const std::string& confirmation) {
    if (password.size() <= 5) {
        return "密码不能小于6位";
    }
    if (password != confirmation) {
        return "两次输入的密码不一致，请重新输入";
    }
    for (char c : password) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!digit && !letter) {
            return "密码只能是数字，请重新输入";
        }
    }
    return "";
}

void RegisterStep2::Done() {
    const std::string problem = CheckPasswd(m_strPassword, m_strConfirm);
    if (!problem.empty()) {
        Tell(problem);
        return;
    }
    HandleDoneButon();
}

void RegisterStep2::HandleDoneButon() {
    m_pDelegate->SetPasswd(m_strPassword);
    m_pDelegate->ChangeStep(3);
}

// --- step 3 ------------------------------------------------------------------------------------------------

RegisterStep3::RegisterStep3(IDelegate* delegate) : RegisterStep(delegate), m_iGrade(0), m_pNickBox(nullptr) {}

engine::Node* RegisterStep3::InitNode() {
    engine::Node* node = LoadStepLayout("Layer3.csb");
    if (!node) {
        return nullptr;
    }
    loginscene::OnClick(node, "btnPrev", [this] { m_pDelegate->ChangeStep(2); });
    loginscene::OnClick(node, "btnDone", [this] { Register(); });
    loginscene::OnClick(node, "btnNickClear", [this] {
        m_strNick.clear();
        if (m_pNickBox) {
            m_pNickBox->setText("");
        }
        EnableButton("btnNickClear", false);
    });
    EnableButton("btnNickClear", false);
    m_pNickBox = loginscene::AddEditBox(
        node, "txtNick", {"请输入用户昵称", 30, 60, kNickTag, engine::ui::EditBox::InputFlag::INITIAL_CAPS_SENTENCE}, this);
    if (m_pNickBox) {
        m_pNickBox->setPlaceholderFontColor(engine::Color3B(255, 255, 255));
    }
    const struct {
        const char* name;
        int tag;
    } genders[] = {{"btnFemale", kFemaleTag}, {"btnMale", kMaleTag}};
    for (const auto& g : genders) {
        if (auto* button = loginscene::Find<engine::ui::Button>(node, g.name)) {
            button->setTag(g.tag);
            const int tag = g.tag;
            button->addClickEventListener([this, tag](engine::Ref*) { updateGender(tag - kFemaleTag); });
        }
    }
    for (int g = 1; g <= 6; ++g) {
        if (auto* button = loginscene::Find<engine::ui::Button>(node, "btnGrade_" + std::to_string(g))) {
            button->setTag(kGradeTagBase + g);
            button->addClickEventListener([this, g](engine::Ref*) { updateGrade(g); });
        }
    }
    updateGender(1);
    updateGrade(1);
    return node;
}

void RegisterStep3::updateGender(int g) {
    m_strGender = g != 0 ? "男" : "女";
    for (const char* name : {"btnFemale", "btnMale"}) {
        if (auto* button = loginscene::Find<engine::ui::Button>(m_pNode, name)) {
            button->setBright(button->getTag() != g + kFemaleTag);
        }
    }
}

void RegisterStep3::updateGrade(int g) {
    m_iGrade = g;
    for (int i = 1; i <= 6; ++i) {
        if (auto* button = loginscene::Find<engine::ui::Button>(m_pNode, "btnGrade_" + std::to_string(i))) {
            button->setBright(button->getTag() != g + kGradeTagBase);
        }
    }
}

void RegisterStep3::editBoxTextChanged(engine::ui::EditBox*, const std::string& text) { m_strNick = text; }

void RegisterStep3::editBoxEditingDidBegin(engine::ui::EditBox*) { EnableButton("btnNickClear", false); }

void RegisterStep3::editBoxEditingDidEnd(engine::ui::EditBox*) { EnableButton("btnNickClear", !m_strNick.empty()); }

void RegisterStep3::editBoxReturn(engine::ui::EditBox* box) { editBoxEditingDidEnd(box); }

void RegisterStep3::Register() {
    if (m_strNick.empty()) {
        Tell("请填入您的昵称");
        return;
    }
    if (m_strGender.empty()) {
        Tell("请选择您的性别");
        return;
    }
    if (m_iGrade <= 0) {
        Tell("请选择您的年级");
        return;
    }
    // The whole URL also goes through UrlEncode, which leaves the encoded values as they are.
    Send("cmd=Register&mobile=" + Vesk::UrlEncodeComponent(m_pDelegate->GetPhoneNumber()) +
             "&babyname=" + Vesk::UrlEncodeComponent(m_strNick) + "&grade=" + std::to_string(m_iGrade) +
             "&sex=" + Vesk::UrlEncodeComponent(m_strGender) +
             "&pwd=" + Vesk::UrlEncodeComponent(m_pDelegate->GetPasswd()),
         true, true);
}

void RegisterStep3::OnGotData(const std::vector<char>* body) {
    bool noBody = false;
    int code = 0;
    std::string message;
    NiPointer<RegisterStep> keep(this);
    if (!TakeReply(body, noBody, code, message)) {
        if (noBody) {
            Tell("网络异常，请重试");
        }
        return;
    }
    if (code == 1) {
        m_pDelegate->ChangeStep(4);
        engine::MessageBox("帐号注册成功，请登录", "提示");
    } else if (code == -3) {
        Tell(message);
    } else if (code == 0) {
        Tell("其他错误");
    }
}
