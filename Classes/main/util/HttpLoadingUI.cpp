#include "util/HttpLoadingUI.h"

#include <new>

#include "base/Spew.h"
#include "util/NetworkToolUtil.h"

HttpLoadingUI* HttpLoadingUI::CreateUI(IDelegate* delegate) {
    HttpLoadingUI* ui = new (std::nothrow) HttpLoadingUI();
    if (!ui) {
        return nullptr;
    }
    if (!ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    ui->m_delegate = delegate;
    return ui;
}

HttpLoadingUI::~HttpLoadingUI() {
    // Also when the overlay was never shown: nothing pending may keep a pointer to it.
    HttpRequestUtil::Instance()->RemoveCallback(this);
    WithdrawDialog();
}

bool HttpLoadingUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_layout.Load(this);
    return true;
}

void HttpLoadingUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    UpdateProgress(0);
}

void HttpLoadingUI::onExit() {
    Log("============%s, %d\n", "Classes/main/util/HttpLoadingUI", 65);
    // A late reply, or a late click on the dialog, must not reach an overlay that has left.
    HttpRequestUtil::Instance()->RemoveCallback(this);
    WithdrawDialog();
    SwallowTouchLayerColor::onExit();
}

void HttpLoadingUI::UpdateTitle(const std::string& text) { m_layout.UpdateTitle(text); }

void HttpLoadingUI::UpdateProgress(int percent) { m_layout.UpdateProgress(percent); }

void HttpLoadingUI::ShowProgressBar(bool show) { m_layout.ShowProgressBar(show); }

void HttpLoadingUI::Req(const std::string& url, int tag) {
    m_url = url;
    m_tag = tag;
    Req();
}

void HttpLoadingUI::Req() {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    HttpRequestUtil::Instance()->Req(m_url, this);
}

void HttpLoadingUI::OnGotData(const std::vector<char>* bytes) {
    if (!bytes) {
        return;
    }
    std::string body(bytes->begin(), bytes->end());
    // The delegate may change the scene or drop the overlay's parent from inside the call.
    retain();
    if (m_delegate) {
        m_delegate->OnHttpLoadingReqDone(body, m_tag);
        m_delegate = nullptr;
    }
    if (getParent()) {
        removeFromParent();
    }
    release();
}

void HttpLoadingUI::OnHttpRequestError(int) {
    class MessageBoxExit : public DialogHandler {
    public:
        using DialogHandler::DialogHandler;

    private:
        void OnOverlayClick(HttpLoadingUI* overlay) override {
            if (overlay->m_delegate) {
                overlay->m_delegate->OnHttpLoadingReqError(-1);
            }
        }
    };
    // The final "give up" answer ends the same way as the exit one.
    class MessageBoxError1 : public MessageBoxExit {
    public:
        using MessageBoxExit::MessageBoxExit;
    };
    class MessageBoxError : public DialogHandler {
    public:
        using DialogHandler::DialogHandler;

    private:
        void OnOverlayClick(HttpLoadingUI* overlay) override {
            if (NetworkToolUtil::GetCurrentReachabilityStatus() != 0) {
                overlay->m_retried = true;
                overlay->Req();
            } else {
                overlay->ShowDialog("无法连接网络，请退出游戏并检查您的网络状况。", "退出游戏",
                                    new MessageBoxExit(overlay->Link()));
            }
        }
    };

    if (!m_retried) {
        ShowDialog("连接失败，将检查您的网络状况，请稍等！", "好", new MessageBoxError(Link()));
    } else {
        ShowDialog("实在连不上，不玩了！", "好", new MessageBoxError1(Link()));
    }
}

std::shared_ptr<HttpLoadingUI::DialogLink> HttpLoadingUI::Link() {
    if (!m_dialog) {
        m_dialog = std::make_shared<DialogLink>();
        m_dialog->overlay = this;
    }
    return m_dialog;
}

void HttpLoadingUI::ShowDialog(const char* message, const char* button, DialogHandler* handler) {
    MessageBoxUtil::PopupDialog("", message, button, nullptr, handler);
}

void HttpLoadingUI::WithdrawDialog() {
    if (!m_dialog) {
        return;
    }
    std::shared_ptr<DialogLink> link = std::move(m_dialog);
    link->overlay = nullptr;
    if (link->handler) {
        MessageBoxUtil::RemoveDelegate(link->handler);
    }
}

HttpLoadingUI::DialogHandler::DialogHandler(std::shared_ptr<DialogLink> link) : m_link(std::move(link)) {
    m_link->handler = this;
}

HttpLoadingUI::DialogHandler::~DialogHandler() {
    if (m_link->handler == this) {
        m_link->handler = nullptr;
    }
}

void HttpLoadingUI::DialogHandler::OnClick(int) {
    HttpLoadingUI* overlay = m_link->overlay;
    if (!overlay) {
        return;
    }
    // The delegate may drop the overlay from inside the call.
    overlay->retain();
    OnOverlayClick(overlay);
    overlay->release();
}
