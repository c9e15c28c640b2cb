/*
 * Drives the in-app web page and the popup that opens it, on a running scene with the shipped
 * layouts and taps sent to named buttons. The fixture points the settings at a made-up site, a
 * test adds a page or popup to the scene, and the outcome is read back from the web view's list of
 * loaded addresses and from the scene's children. Settings, the game singleton and the layout
 * folder are shared by the whole process, so TearDown puts them back for the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../examine/ExamineTestKit.h"
#include "classroom/HongbaoUI.h"
#include "classroom/WebViewPage.h"
#include "engine/2d/Scene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/WebView.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "game/Game.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"

using Strings = std::vector<std::string>;

namespace {

class WebPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = examinetest::RunShippedScene();
        AppSettings::Set(AppSettings::kMainSiteRoot, "http://site.test");
        AppSettings::Set(AppSettings::kBlankPageUrl, "http://site.test/blank.html");
    }
    void TearDown() override {
        AppSettings::Reset();
        Game::Instance()->Reset();
        ResourceUtil::setFileNamePath("");
    }
    // Null when the scene has no child with the page's tag, or when that child is of another type.
    WebViewPage* OpenPage() const { return dynamic_cast<WebViewPage*>(scene->getChildByTag(WebViewPage::kTag)); }

    // As a member it is built before SetUp and destroyed after TearDown, so the scene is made and
    // the shared state reset while the scope is alive.
    engine::testing::EngineScope scope;
    engine::Scene* scene = nullptr;
};

TEST_F(WebPageTest, ThePageFillsTheWindowBelowItsBarAndStartsBlank) {
    WebViewPage* page = WebViewPage::create();
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    page->setWebViewName("成语故事");
    page->setURL("http://site.test/page");
    engine::ui::WebView* view = page->GetWebView();
    EXPECT_EQ(view->getContentSize().width, 1136);
    EXPECT_EQ(view->getContentSize().height, 640 - 60);
    // Half of 1136 and, below, half of 580: the position is the middle of the area under the
    // 60-point bar.
    EXPECT_EQ(view->getPosition().x, 568);
    EXPECT_EQ(view->getPosition().y, 290);
    EXPECT_EQ(view->getLoadedUrls(), (Strings{"http://site.test/blank.html", "http://site.test/page"}));
    EXPECT_EQ(ExamineBoardUtil::Find<engine::ui::Text>(page, "Text_1")->getString(), "成语故事");

    // Closing takes the page out of its parent, so these extra references keep page and view alive
    // for the checks after the tap.
    page->retain();
    view->retain();
    ASSERT_TRUE(engine::testing::tap("Button_1"));
    EXPECT_EQ(view->getLoadedUrls().back(), "http://site.test/blank.html");
    EXPECT_EQ(page->getParent(), nullptr);
    view->release();
    page->release();
}

TEST_F(WebPageTest, MissingLayoutsGiveNoWindow) {
    ResourceUtil::setFileNamePath("no-such-folder/");
    EXPECT_EQ(WebViewPage::create(), nullptr);
    EXPECT_EQ(HongbaoUI::CreateUI(), nullptr);
}

TEST_F(WebPageTest, GoOpensTheActivityPageOnceAndClosesThePopup) {
    const struct {
        const char* userId;  // null: no current player
        const char* url;
    } cases[] = {
        {"10001", "http://site.test/OL/WuShuiGongZhi/LoginOL?userCode=10001"},
        {nullptr, "http://site.test/OL/WuShuiGongZhi/LoginOL?userCode="},
        {"a&b=c", "http://site.test/OL/WuShuiGongZhi/LoginOL?userCode=a%26b%3Dc"},
    };
    for (const auto& c : cases) {
        // Go opens no second page while one is open, so the page of the previous case has to leave
        // first.
        scene->removeAllChildren();
        Game::Instance()->Reset();
        if (c.userId) {
            examinetest::SetCurrentPlayer(c.userId);
        }
        HongbaoUI* popup = HongbaoUI::CreateUI();
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup);
        ASSERT_TRUE(engine::testing::tap("btnGo"));
        EXPECT_EQ(engine::testing::findNode("btnGo"), nullptr) << "the popup closed";
        WebViewPage* page = OpenPage();
        ASSERT_NE(page, nullptr);
        // The user id is escaped, so its own "&" and "=" cannot split the query: "a&b=c" arrives
        // as "a%26b%3Dc".
        EXPECT_EQ(page->GetWebView()->getUrl(), c.url);
    }

    // With a page open, go only closes.
    const size_t loads = OpenPage()->GetWebView()->getLoadedUrls().size();
    // The page of the last case is still in the scene, because the loop clears at the start of a
    // case and not at its end.
    scene->addChild(HongbaoUI::CreateUI());
    ASSERT_TRUE(engine::testing::tap("btnGo"));
    EXPECT_EQ(engine::testing::findNode("btnGo"), nullptr);
    EXPECT_EQ(OpenPage()->GetWebView()->getLoadedUrls().size(), loads);
    int pages = 0;
    for (engine::Node* child : scene->getChildren()) {
        // Counted by hand, because a lookup by tag gives one node and would hide a second page.
        pages += child->getTag() == WebViewPage::kTag ? 1 : 0;
    }
    EXPECT_EQ(pages, 1);
}

TEST_F(WebPageTest, CloseOnlyCloses) {
    scene->addChild(HongbaoUI::CreateUI());
    ASSERT_TRUE(engine::testing::tap("btnClose"));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
