#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HomeTestKit.h"
#include "classroom/HomePage.h"
#include "classroom/SubjectPage.h"
#include "classroom/WebViewPage.h"
#include "engine/ui/media/WebView.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/KongZiBoardUI.h"

using hometest::Strings;

namespace {

using PageMaker = std::function<NiPointer<SubjectPage>(SubjectPage::IDelegate*)>;

NiPointer<SubjectPage> MakeYuWen(SubjectPage::IDelegate* p) { return NiPointer<SubjectPage>(new YuWenPage(p)); }
NiPointer<SubjectPage> MakeMath(SubjectPage::IDelegate* p) { return NiPointer<SubjectPage>(new MathPage(p)); }
NiPointer<SubjectPage> MakeEnglish(SubjectPage::IDelegate* p) { return NiPointer<SubjectPage>(new EnglishPage(p)); }

class SubjectPagesTest : public hometest::HomeFixture {
protected:
    void TearDown() override {
        for (auto& page : pages) page->OnShutdown();
        pages.clear();
        HomeFixture::TearDown();
    }
    // A page started on a running home scene, as the stage starts it after the home.
    SubjectPage* Start(const PageMaker& make) {
        if (!HomePageScene::Running()) RunHomeScene();
        pages.push_back(make(&parent));
        pages.back()->OnInit();
        return pages.back();
    }
    static WebViewPage* OpenWebPage() {
        HomePageScene* layer = HomePageScene::Running();
        return layer ? dynamic_cast<WebViewPage*>(layer->getChildByTag(WebViewPage::kTag)) : nullptr;
    }
    static KongZiBoardUI* Board() {
        HomePageScene* layer = HomePageScene::Running();
        for (engine::Node* child : layer->getChildren()) {
            if (auto* board = dynamic_cast<KongZiBoardUI*>(child)) return board;
        }
        return nullptr;
    }
    static std::string Signed(const std::string& user, int app) {
        return SubjectPage::SignedPageUrl(user, app, 1700000000);
    }

    hometest::RecordingParent parent;
    std::vector<NiPointer<SubjectPage>> pages;
};

TEST_F(SubjectPagesTest, EachNameDoesItsPagesAction) {
    // What the parent hears, or the title of the signed page opened and its app id.
    const struct {
        const char* page;
        const char* name;
        const char* heard;
        const char* title;
        int app;
    } cases[] = {
        {"yuwen", "chengyu", "", "成语故事", 6},
        {"yuwen", "jingdian", "", "诵读", 2},
        {"math", "rozodor", "", "口算游乐场", 7},
        {"english", "diandu", "", "点读", 3},
        {"english", "suisheng", "", "随身听", 4},
        {"yuwen", "rudadazezevu", "tbkt 1 0", nullptr, 0},
        {"math", "rudadazezevu", "tbkt 3 0", nullptr, 0},
        {"english", "rudadazezevu", "tbkt 2 0", nullptr, 0},
        {"yuwen", "btn_7", "fable 7 1", nullptr, 0},
        {"english", "btn_3", "fable 3 2", nullptr, 0},
        {"yuwen", "btn_7_1", "", nullptr, 0},
        {"english", "video", "", nullptr, 0},
        {"math", "btn_7", "", nullptr, 0},
        {"math", "chengyu", "", nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::string page = c.page;
        SubjectPage* subject = Start(page == "yuwen" ? PageMaker(MakeYuWen)
                                                     : page == "math" ? PageMaker(MakeMath) : PageMaker(MakeEnglish));
        parent.calls.clear();
        engine::ui::Button* button = engine::ui::Button::create();
        button->setName(c.name);
        subject->OnClickButton(button);
        const std::string where = page + " " + c.name;
        EXPECT_EQ(parent.calls, c.heard[0] ? Strings{c.heard} : Strings{}) << where;
        if (std::string(c.name) == "rudadazezevu") {
            EXPECT_FALSE(button->isEnabled()) << where;
        }
        WebViewPage* web = OpenWebPage();
        ASSERT_EQ(web != nullptr, c.title != nullptr) << where;
        if (web) {
            EXPECT_EQ(ExamineBoardUtil::Find<engine::ui::Text>(web, "Text_1")->getString(), c.title) << where;
            EXPECT_EQ(web->GetWebView()->getUrl(), Signed("10001", c.app)) << where;
            web->Close();
        }
        subject->OnShutdown();
        engine::testing::runPasses(1);
    }
}

TEST_F(SubjectPagesTest, TheSignedAddressForAUserAndAnApp) {
    const struct {
        const char* user;
        int app;
        const char* url;
    } cases[] = {
        // md5("123" + "1700000000"): the three values one after the other.
        {"12", 3,
         "http://site.test/MyAccount/appgo?uid=12&appid=3&unix=1700000000&stoken=8c89053b65639170f09e7b2bef70ed0c"},
        // The query carries the id encoded; the site decodes it before it checks the token.
        {"a&b", 6,
         "http://site.test/MyAccount/appgo?uid=a%26b&appid=6&unix=1700000000&stoken=fc113981b23e0c88b341029d15d1bfd2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Signed(c.user, c.app), c.url) << c.user;
    }

    // The page reads the player's id and the device clock.
    examinetest::SetCurrentPlayer("12");
    m_engine.clock().setWallTime(1700000000.75);
    SubjectPage* english = Start(MakeEnglish);
    engine::ui::Button* button = engine::ui::Button::create();
    button->setName("diandu");
    english->OnClickButton(button);
    ASSERT_NE(OpenWebPage(), nullptr);
    EXPECT_EQ(OpenWebPage()->GetWebView()->getUrl(), cases[0].url);
    EXPECT_EQ(OpenWebPage()->GetWebView()->getLoadedUrls().front(), "http://site.test/blank.html");

    english->OnClickButton(button);
    EXPECT_EQ(OpenWebPage()->GetWebView()->getLoadedUrls().size(), 2u) << "one page at a time";
}

TEST_F(SubjectPagesTest, BackClosesTheWebPageThenGoesHome) {
    SubjectPage* yuwen = Start(MakeYuWen);
    engine::ui::Button* button = engine::ui::Button::create();
    button->setName("chengyu");
    yuwen->OnClickButton(button);
    WebViewPage* web = OpenWebPage();
    ASSERT_NE(web, nullptr);
    engine::ui::WebView* view = web->GetWebView();
    view->retain();
    parent.calls.clear();

    yuwen->OnAction("key_back");
    EXPECT_EQ(OpenWebPage(), nullptr);
    EXPECT_EQ(view->getLoadedUrls().back(), "http://site.test/blank.html");
    EXPECT_TRUE(parent.calls.empty()) << "the page stays";
    view->release();

    yuwen->OnAction("key_menu");
    EXPECT_TRUE(parent.calls.empty());
    yuwen->OnAction("key_back");
    EXPECT_EQ(parent.calls, (Strings{"home 0 0"}));
}

TEST_F(SubjectPagesTest, TheBackKeyWaitsForTheRankBoard) {
    // The board closing, or the exam's report, each give the back key back.
    const struct {
        const char* end;
        Strings heard;
    } cases[] = {
        {"close", {}},
        {"report", {"scene cmd 0 13 1 85 7"}},
    };
    for (const auto& c : cases) {
        RunHomeScene();
        SubjectPage* math = Start(MakeMath);
        engine::ui::Button* button = engine::ui::Button::create();
        button->setName("zhili");
        math->OnClickButton(button);
        ASSERT_NE(Board(), nullptr) << c.end;
        EXPECT_TRUE(math->IsContestOpen());
        parent.calls.clear();
        math->OnAction("key_back");
        EXPECT_TRUE(parent.calls.empty()) << "ignored while the contest is open";

        if (std::string(c.end) == "close") {
            Board()->OnClickClose();
        } else {
            math->SendBeatMonsterNumber(1, 85, 7);
        }
        EXPECT_FALSE(math->IsContestOpen()) << c.end;
        EXPECT_EQ(parent.calls, c.heard) << c.end;
        math->OnAction("key_back");
        EXPECT_EQ(parent.calls.back(), "home 0 0") << c.end;
        math->OnShutdown();
        engine::testing::runPasses(2);
        EXPECT_EQ(Board(), nullptr) << "a board left open goes with its page";
    }
}

TEST_F(SubjectPagesTest, WithoutTheHomeSceneOrAParentNothingOpens) {
    SubjectPage* math = Start(MakeMath);
    math->OnShutdown();
    parent.calls.clear();
    math->OnClickClose(nullptr);
    math->ChangeState("tbkt", 3, 0);
    math->RunCmd("webviewclosed", 0);
    EXPECT_TRUE(parent.calls.empty()) << "the parent is dropped at shutdown";

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::testing::runPasses(1);
    pages.push_back(MakeMath(&parent));  // never started: the running scene is another screen
    engine::ui::Button* button = engine::ui::Button::create();
    button->setName("zhili");
    pages.back()->OnClickButton(button);
    EXPECT_FALSE(pages.back()->IsContestOpen());
    button->setName("rozodor");
    pages.back()->OnClickButton(button);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    EXPECT_TRUE(running->getChildren().empty()) << engine::testing::dumpScene();
}

TEST_F(SubjectPagesTest, PagesShareTheHomeSceneOrMakeTheirOwn) {
    // On another screen (the lessons were open): a new home scene with the row at once.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::testing::runPasses(1);
    pages.push_back(MakeEnglish(&parent));
    pages.back()->OnInit();
    EXPECT_EQ(parent.calls, (Strings{"scene 10000 0"}));
    engine::testing::runPasses(1);
    HomePageScene* layer = HomePageScene::Running();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTag(), HomePageScene::kTag);
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(hometest::HomeFixture::ListNames(layer), (Strings{"diandu", "rudadazezevu", "zhili", "suisheng", "btn_3"}));
    EXPECT_EQ(layer->GetClickListener(), static_cast<SubjectPage*>(pages.back()));

    // The close button goes home; the home page finds the scene running and brings the menu back.
    parent.calls.clear();
    ASSERT_TRUE(engine::testing::tap("btnClose"));
    EXPECT_EQ(parent.calls, (Strings{"home 0 0"}));
    pages.back()->OnShutdown();
    EXPECT_EQ(layer->GetClickListener(), nullptr);
    NiPointer<HomePage> home(new HomePage(&parent));
    home->OnInit();
    EXPECT_EQ(parent.calls, (Strings{"home 0 0"})) << "no new scene";
    EXPECT_EQ(layer->GetListener(), static_cast<HomePage*>(home));
    EXPECT_TRUE(layer->IsBusy());
    engine::testing::advance(2.5);
    EXPECT_EQ(layer->GetRow(), nullptr);
    EXPECT_FALSE(layer->IsBusy());

    // The menu buttons reach the stage by page name.
    const struct {
        const char* button;
        const char* heard;
    } menu[] = {{"yuwen", "yuwen 0 0"}, {"math", "math 0 0"}, {"English", "english 0 0"}};
    for (const auto& m : menu) {
        parent.calls.clear();
        ASSERT_TRUE(engine::testing::tap(m.button)) << m.button;
        EXPECT_EQ(parent.calls, Strings{m.heard});
        dynamic_cast<engine::ui::Widget*>(engine::testing::findNode(m.button))->setEnabled(true);
    }
    parent.calls.clear();
    home->OnAction("key_back");
    EXPECT_TRUE(parent.calls.empty()) << "the back key does nothing on the home";
    home->OnShutdown();
    EXPECT_EQ(layer->GetListener(), nullptr);

    // A subject page on the running home scene animates the change-over.
    SubjectPage* yuwen = Start(MakeYuWen);
    EXPECT_TRUE(parent.calls.empty()) << "no new scene";
    EXPECT_TRUE(layer->IsBusy());
    EXPECT_EQ(layer->GetSubject(), "yuwen");
    engine::testing::advance(3.5);
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(layer->GetClickListener(), yuwen);
}

TEST_F(SubjectPagesTest, AHomePageOnAnotherScreenBuildsTheSceneAndItsIntro) {
    pages.clear();
    NiPointer<HomePage> home(new HomePage(&parent));
    home->OnInit();
    EXPECT_EQ(parent.calls, (Strings{"scene 10000 0"}));
    engine::testing::runPasses(1);
    HomePageScene* layer = HomePageScene::Running();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetMascot()->GetCurrent()->GetNumber(), 9) << "the intro started";
    home->OnShutdown();
}

TEST_F(SubjectPagesTest, ButtonNamesOfEachPage) {
    const struct {
        PageMaker make;
        int subject;
        std::string name;
        Strings names;
    } cases[] = {
        {MakeYuWen, 1, "yuwen", {"chengyu", "rudadazezevu", "zhili", "btn_1", "btn_2", "jingdian"}},
        {MakeMath, 3, "math", {"rozodor", "rudadazezevu", "zhili"}},
        {MakeEnglish, 2, "English", {"diandu", "rudadazezevu", "zhili", "suisheng", "btn_3"}},
    };
    for (const auto& c : cases) {
        NiPointer<SubjectPage> page = c.make(&parent);
        CUtlVector<std::string> names;
        page->GetButtonNames(names);
        EXPECT_EQ(Strings(names.begin(), names.end()), c.names) << c.name;
        EXPECT_EQ(page->GetSubject(), c.subject);
        EXPECT_EQ(page->GetSubjectName(), c.name);
    }
}

}  // namespace
