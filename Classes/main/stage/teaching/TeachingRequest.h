#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "util/HttpRequestUtil.h"

class CoverLayer;

// One request of a teaching-building screen with its busy dialog and its "取消" button. It holds itself from
// the request to its reply or cancel (whichever comes first, once); then it closes its dialog, withdraws from
// HttpRequestUtil, hands the text to its screen (while the screen still holds on) and lets go at the end of
// the pass. An HTTP failure leaves the dialog up: "取消" is the way out; a failure without the dialog (another
// dialog took its place, or the scene went) counts as a cancel. Engine thread.
class TeachingRequest : public engine::Ref, public HttpRequestUtil::ICallback {
public:
    void Send(const std::string& url);
    void OnCancel(engine::Ref* sender);

    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    bool IsFinished() const { return m_finished; }

protected:
    TeachingRequest(const char* busyText, const char* failureText);
    ~TeachingRequest() override;
    // The text (empty after a cancel or a failure) to the screen, once, when it still holds on.
    virtual void Deliver(const std::string& text) = 0;

private:
    void Finish(const std::string& text);
    void OnDialogGone();
    void ForgetDialog();

    const char* m_busyText;
    const char* m_failureText;
    CoverLayer* m_dialog = nullptr;  // while it is in the scene
    bool m_failed = false;
    bool m_finished = false;
};
