#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// The system web view, stood in for: it shows nothing and fetches nothing. It records what the app asks
// (pages, scripts) and lets a test or the desktop host play the page's part on the engine thread:
//   - `deliverUrl(url)`: the page navigates. A URL of the script scheme ("qvd://close") goes to the script
//     callback, whole; any other is asked of the should-start callback and, when allowed, becomes the
//     current page;
//   - `finishLoading()` / `failLoading()`: the current page finished or failed to load.
class WebView : public Widget {
public:
    using UrlCallback = std::function<void(WebView* sender, const std::string& url)>;
    using ShouldStartCallback = std::function<bool(WebView* sender, const std::string& url)>;

    ENGINE_CREATE_FUNC(WebView)
    bool init() override;

    std::string getDescription() const override { return "WebView"; }

    void setJavascriptInterfaceScheme(const std::string& scheme) { _scheme = scheme; }
    const std::string& getJavascriptInterfaceScheme() const { return _scheme; }
    void setOnJSCallback(UrlCallback callback) { _jsCallback = std::move(callback); }
    void setOnShouldStartLoading(ShouldStartCallback callback) { _shouldStart = std::move(callback); }
    void setOnDidFinishLoading(UrlCallback callback) { _didFinish = std::move(callback); }
    void setOnDidFailLoading(UrlCallback callback) { _didFail = std::move(callback); }

    void loadURL(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseUrl = "");
    void loadFile(const std::string& fileName);
    void reload();
    void stopLoading() { _loading = false; }
    bool canGoBack() const { return _history.size() > 1; }
    void goBack();
    void evaluateJS(const std::string& script);
    void setScalesPageToFit(bool fit) { _scalesPageToFit = fit; }

    // What was asked, oldest first.
    const std::string& getUrl() const { return _url; }
    bool isLoading() const { return _loading; }
    const std::vector<std::string>& getLoadedUrls() const { return _loaded; }
    const std::vector<std::string>& getEvaluatedScripts() const { return _scripts; }

    // The page's side (engine thread).
    void deliverUrl(const std::string& url);
    void finishLoading();
    void failLoading();

    // The web views that exist, oldest first (the desktop host finds the open page here).
    static std::vector<WebView*> liveViews();

    // Told of every page a view opens (load, reload, back) and every script it is asked to run, as it
    // happens (engine thread).
    struct Activity {
        enum class Kind { Load, Script };
        WebView* view = nullptr;
        Kind kind = Kind::Load;
        std::string text;  // the URL or the script, whole
    };
    static int addObserver(std::function<void(const Activity& activity)> observer);
    static void removeObserver(int id);

protected:
    WebView() = default;
    ~WebView() override;

private:
    void open(const std::string& url);
    void opened(const std::string& url);

    std::string _scheme;
    UrlCallback _jsCallback;
    ShouldStartCallback _shouldStart;
    UrlCallback _didFinish;
    UrlCallback _didFail;
    std::string _url;
    bool _loading = false;
    bool _scalesPageToFit = false;
    std::vector<std::string> _history;
    std::vector<std::string> _loaded;
    std::vector<std::string> _scripts;
};

}  // namespace ui
}  // namespace engine
