#pragma once

#include <string>

#include "engine/2d/Layer.h"

namespace engine {
namespace ui {
class Text;
class WebView;
}  // namespace ui
}  // namespace engine

// A full-window page of the maker's site in the engine's web view, below a title bar with a title and a
// close button. Openers tag it kTag and open no second one while one is there. Engine thread.
class WebViewPage : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(WebViewPage)
    bool init() override;

    static constexpr int kTag = 100;
    static constexpr const char* kFolder = "classroom/webview_page";

    void setURL(const std::string& url);
    void setWebViewName(const std::string& name);
    // Back to the blank page, then out of its parent.
    void Close();

    engine::ui::WebView* GetWebView() const { return m_webView; }

    std::string getDescription() const override { return "WebViewPage"; }

protected:
    WebViewPage() = default;

private:
    engine::ui::Text* m_title = nullptr;
    engine::ui::WebView* m_webView = nullptr;
};
