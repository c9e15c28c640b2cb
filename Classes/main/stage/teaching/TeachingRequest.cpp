#include "stage/teaching/TeachingRequest.h"

#include "engine/ui/media/MessageBox.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"

TeachingRequest::TeachingRequest(const char* busyText, const char* failureText)
    : m_busyText(busyText), m_failureText(failureText) {}

TeachingRequest::~TeachingRequest() { ForgetDialog(); }

void TeachingRequest::Send(const std::string& url) {
    HttpRequestUtil::Instance()->Req(url, this);
    ModalAlertDialog::Tell(m_busyText, this, menu_selector(TeachingRequest::OnCancel), "取消");
    m_dialog = ModalAlertDialog::GetDialogCover();
    if (m_dialog) {
        // Set while the dialog is in the scene: it is alive for as long as this is set.
        m_dialog->setOnExitCallback([this] { OnDialogGone(); });
    }
}

void TeachingRequest::ForgetDialog() {
    if (m_dialog) {
        m_dialog->setOnExitCallback(nullptr);
        m_dialog = nullptr;
    }
}

void TeachingRequest::OnDialogGone() {
    m_dialog = nullptr;
    if (m_failed) {
        Finish(std::string());  // nothing else would end it
    }
}

void TeachingRequest::OnGotData(const std::vector<char>* body) {
    std::string text;
    if (body && !body->empty()) {
        text.assign(body->begin(), body->end());
    } else if (!m_finished) {
        engine::MessageBox(m_failureText, "出错了");
    }
    Finish(text);
}

void TeachingRequest::OnHttpRequestError(int) {
    // The dialog's "取消" is the way out; without the dialog nothing else would end the request.
    m_failed = true;
    if (!m_dialog) {
        Finish(std::string());
    }
}

void TeachingRequest::OnCancel(engine::Ref*) { Finish(std::string()); }

void TeachingRequest::Finish(const std::string& text) {
    if (m_finished) {
        return;
    }
    m_finished = true;
    CoverLayer* dialog = m_dialog;
    ForgetDialog();
    if (dialog && ModalAlertDialog::GetDialogCover() == dialog) {
        ModalAlertDialog::EndTell();
    }
    HttpRequestUtil::Instance()->RemoveCallback(this);
    Deliver(text);
    autorelease();  // its own reference, let go at the end of the pass
}
