#include "classroom/WebViewPage.h"

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/media/WebView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "game/ReleaseAfterPass.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"

bool WebViewPage::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* layout = engine::ui::LayoutLoader::createNode("webviewpage.csb");
    if (!layout) {
        ResourceUtil::PopImageSearchPath();
        Warning("WebViewPage: webviewpage.csb is missing\n");
        return false;
    }
    auto* close = ExamineBoardUtil::Find<engine::ui::Widget>(layout, "Button_1");
    if (close) {
        close->addClickEventListener([this](engine::Ref*) { Close(); });
    }
    m_title = ExamineBoardUtil::Find<engine::ui::Text>(layout, "Text_1");
    ResourceUtil::PopImageSearchPath();

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float barHeight = close ? close->getContentSize().height : 0;
    m_webView = engine::ui::WebView::create();
    m_webView->setContentSize(engine::Size(window.width, window.height - barHeight));
    m_webView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_webView->setPosition(engine::Vec2(window.width / 2, (window.height - barHeight) / 2));
    m_webView->setScalesPageToFit(true);
    m_webView->loadURL(AppSettings::Get(AppSettings::kBlankPageUrl));
    layout->addChild(m_webView);
    addChild(layout);
    return true;
}

void WebViewPage::setURL(const std::string& url) {
    if (m_webView) {
        m_webView->loadURL(url);
    }
}

void WebViewPage::setWebViewName(const std::string& name) {
    if (m_title) {
        m_title->setString(name);
    }
}

void WebViewPage::Close() {
    if (m_webView) {
        m_webView->loadURL(AppSettings::Get(AppSettings::kBlankPageUrl));
    }
    HoldUntilPassEnd(this);
    removeFromParent();
}
