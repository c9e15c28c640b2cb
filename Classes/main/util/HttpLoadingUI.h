#pragma once

#include <memory>
#include <string>
#include <vector>

#include "util/HttpRequestUtil.h"
#include "util/LoadingLayout.h"
#include "util/MessageBoxUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
}

// A full-screen modal loading layer around one GET request: the reply goes to the delegate and the layer
// removes itself; a failure runs the retry and exit dialogs and finally tells the delegate. Engine thread.
class HttpLoadingUI : public SwallowTouchLayerColor, public HttpRequestUtil::ICallback {
public:
    class IDelegate {
    public:
        virtual void OnHttpLoadingReqDone(const std::string& body, int tag) = 0;
        // The request failed for good; the code is always -1.
        virtual void OnHttpLoadingReqError(int code) = 0;

    protected:
        ~IDelegate() = default;
    };

    // Autoreleased; null when the layer cannot be set up. The caller adds it to its scene, then calls Req.
    static HttpLoadingUI* CreateUI(IDelegate* delegate);

    void Req(const std::string& url, int tag);
    // Drops the overlay's pending request and asks for the url again.
    void Req();
    void UpdateTitle(const std::string& text);
    void UpdateProgress(int percent);
    void ShowProgressBar(bool show);

    void onEnter() override;
    void onExit() override;
    bool init() override;

    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    std::string getDescription() const override { return "HttpLoadingUI"; }

protected:
    HttpLoadingUI() = default;
    ~HttpLoadingUI() override;

private:
    // Between the overlay and the answer of its open dialog: the overlay lets go when it leaves, so a click
    // that comes later reaches nothing.
    struct DialogLink {
        HttpLoadingUI* overlay = nullptr;
        MessageBoxUtil::IDelegate* handler = nullptr;
    };

    // The common part of the dialog answers: each holds the link, and acts only while the overlay is there.
    class DialogHandler : public MessageBoxUtil::OneShotDelegate {
    public:
        explicit DialogHandler(std::shared_ptr<DialogLink> link);
        ~DialogHandler() override;

    protected:
        void OnClick(int index) final;
        virtual void OnOverlayClick(HttpLoadingUI* overlay) = 0;

    private:
        std::shared_ptr<DialogLink> m_link;
    };

    void ShowDialog(const char* message, const char* button, DialogHandler* handler);
    std::shared_ptr<DialogLink> Link();
    void WithdrawDialog();
    LoadingLayout m_layout;
    IDelegate* m_delegate = nullptr;
    std::string m_url;
    bool m_retried = false;
    int m_tag = 0;
    std::shared_ptr<DialogLink> m_dialog;
};
