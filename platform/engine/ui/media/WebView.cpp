/*
 * Simulates a web view by keeping the current URL, a loading flag, a back history and logs of
 * loads and scripts. Loads funnel through open, which extends the history, then opened, which logs
 * the page and tells observers; going back uses only the latter. The page's side is driven from
 * outside by delivering URLs and by finishing or failing the load.
 */
#include "engine/ui/media/WebView.h"

#include <algorithm>

#include "engine/base/ObserverList.h"

namespace engine {
namespace ui {

namespace {
std::vector<WebView*>& views() {
    static std::vector<WebView*> all;
    return all;
}
ObserverList<WebView::Activity>& observers() {
    static auto* all = new ObserverList<WebView::Activity>();
    return *all;
}
}  // namespace

int WebView::addObserver(std::function<void(const Activity& activity)> observer) {
    return observers().add(std::move(observer));
}

void WebView::removeObserver(int id) { observers().remove(id); }

void WebView::opened(const std::string& url) {
    _loaded.push_back(url);
    RefGuard keep(this);
    observers().notify(Activity{this, Activity::Kind::Load, url});
}

bool WebView::init() {
    if (!Widget::init()) return false;
    // Registered without a retain, so the list does not keep views alive; the destructor takes the
    // entry out again.
    views().push_back(this);
    return true;
}

WebView::~WebView() { views().erase(std::remove(views().begin(), views().end(), this), views().end()); }

std::vector<WebView*> WebView::liveViews() { return views(); }

void WebView::open(const std::string& url) {
    _url = url;
    _loading = true;
    _history.push_back(url);
    opened(url);
}

void WebView::loadURL(const std::string& url) { open(url); }

void WebView::loadHTMLString(const std::string&, const std::string& baseUrl) {
    open(baseUrl.empty() ? "about:blank" : baseUrl);
}

void WebView::loadFile(const std::string& fileName) { open(fileName); }

void WebView::reload() {
    if (!_url.empty()) open(_url);
}

void WebView::goBack() {
    if (!canGoBack()) return;
    // The last entry is the current page: from [a, b] the pop leaves [a] and a is shown. Calling
    // opened instead of open avoids pushing a a second time.
    _history.pop_back();
    _url = _history.back();
    _loading = true;
    opened(_url);
}

void WebView::evaluateJS(const std::string& script) {
    _scripts.push_back(script);
    RefGuard keep(this);
    observers().notify(Activity{this, Activity::Kind::Script, script});
}

void WebView::deliverUrl(const std::string& url) {
    RefGuard keep(this);
    const std::string prefix = _scheme + "://";
    // Script URLs end here even when no callback is set; they never reach the should-start
    // callback or the history.
    if (!_scheme.empty() && url.compare(0, prefix.size(), prefix) == 0) {
        UrlCallback callback = _jsCallback;
        if (callback) callback(this, url);
        return;
    }
    ShouldStartCallback shouldStart = _shouldStart;
    if (shouldStart && !shouldStart(this, url)) return;
    open(url);
}

void WebView::finishLoading() {
    if (!_loading) return;
    RefGuard keep(this);
    // Cleared before the callback, so a page load started inside it keeps its own loading flag. A
    // second finish or fail for the same load is ignored.
    _loading = false;
    UrlCallback callback = _didFinish;
    if (callback) callback(this, _url);
}

void WebView::failLoading() {
    if (!_loading) return;
    RefGuard keep(this);
    _loading = false;
    UrlCallback callback = _didFail;
    if (callback) callback(this, _url);
}

}  // namespace ui
}  // namespace engine
