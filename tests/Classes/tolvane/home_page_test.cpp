/*
 * Drives the weekly page from outside: which day it selects and how it titles it, what playing an
 * entry of each type starts, how the web view and the host answer back, and where a guest is
 * stopped. A test takes the entries from Week, changes the fields it cares about and hands them to
 * Open, which brings up the page. Effects are then read from the page's nodes, from the recorded
 * host commands and from the parent's recorded changes. The command record is shared, so it is
 * cleared just before the step being measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HomePageFixture.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/media/WebView.h"
#include "tolvane/reading/HomePage.h"

namespace {

using tolvanetest::Entry;
using tolvanetest::HomePageTest;
using tolvanetest::Week;

// Days are positions counted from 0 for Monday. The expected marks for today are a list because a
// past week has none.
struct TitleCase {
    const char* what;
    int weeksBack;   // the week's days, counted back from this week
    int weekNumber;  // the number the page was given
    std::vector<int> today;
    int selected;
    const char* title;
};

// In the current week today is selected, here position 2; in an earlier week it is Monday,
// position 0. The title's prefix is chosen from both the week's dates and the number the page was
// given.
TEST_F(HomePageTest, SelectionAndTitleFollowTodayAndTheWeek) {
    // Without a number the prefix is the word for today or the weekday. With one, the word for
    // today needs both the current dates and this week's number: number 45 on the current dates
    // gives "第45周", and so does its own number on dates 52 weeks back, where "第46周" appears. The
    // mark on today's item follows the dates alone.
    const TitleCase cases[] = {
        {"this week, no number", 0, 0, {2}, 2, "今日：音乐律动"},
        {"an earlier week, no number", 3, 0, {}, 0, "周一：数学逻辑"},
        {"this week, its own number", 0, tolvanetest::kThisWeek, {2}, 2, "今日：音乐律动"},
        {"this week, another number", 0, 45, {2}, 2, "第45周：音乐律动"},
        {"an earlier week, its number", 2, 44, {}, 0, "第44周：数学逻辑"},
        {"last year's week with this week's number", 52, tolvanetest::kThisWeek, {}, 0, "第46周：数学逻辑"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Week(55, c.weeksBack), c.weekNumber);
        ASSERT_EQ(8u, List()->getItems().size()) << "a blank and seven days";
        EXPECT_EQ(c.today, Marked("Image_11"));
        EXPECT_EQ(std::vector<int>{c.selected}, Marked("Image_2"));
        ASSERT_NE(nullptr, m_page->GetUI()->GetCurrentInfo());
        EXPECT_EQ(c.selected, m_page->GetUI()->GetCurrentInfo()->position);
        EXPECT_EQ(c.title, Title());
        auto* label = dynamic_cast<engine::ui::Text*>(Item(c.selected)->getChildByName("Text_1"));
        EXPECT_EQ(engine::Color4B(255, 255, 255, 255), label->getTextColor());
        // The weekday labels count from 1 and the items from 0, so item 3 shows zhou4 and hides
        // its neighbour.
        EXPECT_TRUE(Item(3)->getChildByName("zhou4")->isVisible());
        EXPECT_FALSE(Item(3)->getChildByName("zhou3")->isVisible());
    }
}

// Selection starts on today, position 2, which is how the drag is shown to have chosen nothing.
TEST_F(HomePageTest, TappingADaySelectsItAndADragDoesNot) {
    Open(Week());
    engine::testing::advance(0.5);
    // Friday's item in view.
    List()->jumpToItem(5, engine::Vec2(0, 0.5f), engine::Vec2(0, 0.5f));
    engine::testing::runPasses(1);
    engine::Node* friday = Item(4)->getChildByName("Image_1");

    // A drag that starts on the item scrolls the list and selects nothing.
    const engine::Vec2 at = engine::testing::worldCenter(friday);
    const engine::Vec2 before = List()->getInnerContainerPosition();
    // The finger moves 40 points along the list's direction in small steps, enough for the list to
    // take the touch over from the item.
    engine::testing::drag(at, {at + engine::Vec2(0, 8), at + engine::Vec2(0, 16), at + engine::Vec2(0, 24),
                               at + engine::Vec2(0, 40)});
    EXPECT_NE(before, List()->getInnerContainerPosition()) << "the list moved";
    EXPECT_EQ(2, m_page->GetUI()->GetCurrentInfo()->position);
    engine::testing::advance(1.0);

    // The drag has shifted the list, so Friday is brought into view again. Item 5 is day 4 because
    // item 0 is the blank.
    List()->jumpToItem(5, engine::Vec2(0, 0.5f), engine::Vec2(0, 0.5f));
    engine::testing::runPasses(1);
    engine::testing::tapAt(engine::testing::worldCenter(friday));
    EXPECT_EQ(4, m_page->GetUI()->GetCurrentInfo()->position);
    EXPECT_EQ(std::vector<int>{4}, Marked("Image_2"));
    // A chosen day other than today carries its weekday in the title.
    EXPECT_EQ("周五：艺术启蒙", Title());
}

// Play is called with the entry itself, so a round does not depend on the button being enabled.
// The week holds one entry for each path: a video, web pages with and without a query, an address
// that is not of the web, a book and a type the page does not know.
TEST_F(HomePageTest, PlayByType) {
    std::vector<Entry> week = Week();
    // The bar separates the fields of a host command, so one inside a value would shift the fields
    // after it. In a title it becomes the full-width bar, and in an address it becomes %7C.
    week[0].title = "儿歌|拍手";
    week[0].contents = "http://v.test/a|b.mp4";
    week[1].type = 2;
    week[1].contents = "http://w.test/page.html";
    week[2].type = 2;
    week[2].contents = "https://w.test/page.html?a=1";
    week[3].type = 2;
    week[3].contents = "file:///sdcard/page.html";
    week[4].type = 3;
    week[4].id = 12;
    week[5].type = 7;
    Open(week);
    const auto& entries = m_page->GetEntries();
    ASSERT_EQ(7u, entries.size());
    engine::ui::Widget* play = PlayButton();

    host::HostActivity::Clear();
    m_page->Play(entries[0]);
    // The statistics command comes first and carries the day's position; the video command follows
    // with the entry's id, 100, and its fields in a fixed order.
    EXPECT_EQ((std::vector<std::string>{"um_statistics=tolvane_week|0",
                                        "playvideo=100|儿歌｜拍手|http://v.test/a%7Cb.mp4|0|1|http://bd.test/x|"
                                        "http://s.test/1|http://p.test/big.png"}),
              HostCommands());
    // Play stays disabled while the host shows the video. The page has made itself the live page
    // and set the callback, which is the way the host's answer finds it.
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(static_cast<tolvane::HomePage*>(m_page), tolvane::HomePage::GetLivePage());
    EXPECT_NE(nullptr, s_PlayVideoCallback);

    struct PageCase {
        int day;
        const char* loaded;
    } pages[] = {{1, "http://w.test/page.html?isApp&new=1"}, {2, "https://w.test/page.html?a=1&isApp&new=1"}};
    // The extra parameters are joined with "?" when the address has no query and with "&" when it
    // has one already.
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.loaded);
        m_page->Play(entries[c.day]);
        engine::ui::WebView* view = m_page->GetWebView();
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(std::vector<std::string>{c.loaded}, view->getLoadedUrls());
        EXPECT_EQ(c.day, view->getTag());
        EXPECT_EQ("qvd", view->getJavascriptInterfaceScheme());
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), view->getParent());
        // While the web view is up, the page's own nodes are hidden and the clear colour has no
        // opacity. Both are put back when it closes.
        EXPECT_FALSE(m_page->GetUI()->isVisible());
        EXPECT_EQ(engine::Color4F(0, 0, 0, 0), engine::Director::getInstance()->getClearColor());
        view->deliverUrl("qvd://close");
        EXPECT_EQ(nullptr, m_page->GetWebView());
    }

    // A page that is not of the web opens nothing and the day can be played again.
    const size_t views = engine::ui::WebView::liveViews().size();
    // The file address is refused before a web view is made, which the unchanged number of live
    // views confirms.
    m_page->Play(entries[3]);
    EXPECT_EQ(nullptr, m_page->GetWebView());
    EXPECT_EQ(views, engine::ui::WebView::liveViews().size());
    EXPECT_TRUE(play->isEnabled());

    // The picture book: the hub of book 12 becomes the child.
    m_page->Play(entries[4]);
    auto* hub = dynamic_cast<tolvane::reading::HomePage*>(m_page->GetChild());
    ASSERT_NE(nullptr, hub);
    // For a book the entry's id is the id of the book, so the hub gets 12.
    EXPECT_EQ(12, hub->GetRid());
    m_page->ChangeState("StartHomePage", 0, 0);
    EXPECT_EQ(nullptr, m_page->GetChild()) << "the hub's way back";
    // The scene change needs engine passes before the page's scene is the running one again.
    engine::testing::runPasses(2);
    EXPECT_EQ(m_page->GetScene(), engine::Director::getInstance()->getRunningScene());

    // An unknown type only disables play.
    host::HostActivity::Clear();
    m_page->Play(entries[5]);
    // The play is still counted for an unknown type, with position 5, but no second command
    // follows.
    EXPECT_EQ(std::vector<std::string>{"um_statistics=tolvane_week|5"}, HostCommands());
    EXPECT_FALSE(play->isEnabled());
}

// The bridge compares the whole address. A trailing slash, a longer word, a query or another
// letter case makes it a different one, which does nothing.
TEST_F(HomePageTest, TheBridgeActsOnExactUrlsOnly) {
    std::vector<Entry> week = Week();
    week[1].type = 2;
    week[1].title = "春天|花";
    week[1].contents = "http://w.test/page.html";
    week[1].shareUrl = "http://s.test/a|b";
    Open(week);
    m_page->Play(m_page->GetEntries()[1]);
    engine::ui::WebView* view = m_page->GetWebView();
    ASSERT_NE(nullptr, view);
    // Closing the page gives up its reference to the view. This extra one keeps the object valid
    // for the checks after the close and is released at the end.
    view->retain();

    host::HostActivity::Clear();
    for (const char* ignored : {"qvd://close/", "qvd://closex", "qvd://share?x", "QVD://close", "qvd://other"}) {
        view->deliverUrl(ignored);
    }
    EXPECT_EQ(view, m_page->GetWebView()) << "still open";
    EXPECT_TRUE(HostCommands().empty());

    view->deliverUrl("qvd://share");
    EXPECT_EQ(std::vector<std::string>{"share=春天｜花|http://s.test/a%7Cb"}, HostCommands());

    view->deliverUrl("qvd://close");
    EXPECT_EQ(nullptr, m_page->GetWebView());
    EXPECT_EQ(nullptr, view->getParent()) << "out of the scene";
    EXPECT_TRUE(m_page->GetUI()->isVisible());
    EXPECT_TRUE(PlayButton()->isEnabled());
    EXPECT_EQ(engine::Color4F(0, 0, 0, 1), engine::Director::getInstance()->getClearColor());
    // The web page is told of the closing by a last script.
    EXPECT_EQ("OnWebviewClosed()", view->getEvaluatedScripts().back());

    // A late call from the page finds nobody.
    host::HostActivity::Clear();
    // The view still exists and still delivers, but its link to the page was cut on closing, so a
    // share now sends no command.
    view->deliverUrl("qvd://share");
    view->deliverUrl("qvd://close");
    EXPECT_TRUE(HostCommands().empty());
    view->release();
}

// Lifecycle actions are passed on to the web page as script calls, and the back key takes away one
// layer at a time: first the web view, then the page.
TEST_F(HomePageTest, BackAndLifecycleActionsWithTheWebView) {
    std::vector<Entry> week = Week();
    week[1].type = 2;
    week[1].contents = "http://w.test/page.html";
    Open(week);
    m_page->Play(m_page->GetEntries()[1]);
    engine::ui::WebView* view = m_page->GetWebView();
    ASSERT_NE(nullptr, view);
    view->retain();
    m_page->OnAction("OnEnterBackground");
    m_page->OnAction("OnEnterForeground");
    EXPECT_EQ((std::vector<std::string>{"onEnterBackground()", "onEnterForeground()"}), view->getEvaluatedScripts());

    m_page->OnAction("key_back");
    EXPECT_EQ(nullptr, m_page->GetWebView()) << "the back key closes the page first";
    EXPECT_TRUE(m_page->GetUI()->isVisible());
    EXPECT_TRUE(m_parent.changes.empty());
    view->release();

    m_page->OnAction("OnEnterBackground");
    EXPECT_TRUE(m_parent.changes.empty()) << "nothing to tell without a web view";
    // With the web view gone, the same key now leaves the page.
    m_page->OnAction("key_back");
    EXPECT_EQ(std::vector<std::string>{"Exit"}, m_parent.Names());
}

// The page is closed while its web view is open. The retained view outlives it, so its late call
// would reach freed memory if the page had left its handler in place.
TEST_F(HomePageTest, TheWebViewGoesWithThePage) {
    std::vector<Entry> week = Week();
    week[1].type = 2;
    week[1].contents = "http://w.test/page.html";
    Open(week);
    m_page->Play(m_page->GetEntries()[1]);
    engine::ui::WebView* view = m_page->GetWebView();
    view->retain();
    Close();
    engine::testing::runPasses(2);
    EXPECT_EQ(nullptr, view->getParent());
    view->deliverUrl("qvd://close");  // reaches no page (ASan)
    view->release();
}

// In mode 2 the page starts a video by itself on opening. That is the second entry, whose id is
// 101; a week with one entry starts nothing.
TEST_F(HomePageTest, ModeTwoPlaysTheSecondEntryWhenThereIsOne) {
    for (size_t count : {1u, 2u}) {
        SCOPED_TRACE(count);
        host::HostActivity::Clear();
        std::vector<Entry> week = Week();
        week.resize(count);
        Open(week, 0, 0, 2);
        std::vector<std::string> commands = HostCommands();
        // rfind with position 0 tests the beginning of the command only, so this asks for a
        // playvideo command with id 101.
        const bool played = std::any_of(commands.begin(), commands.end(),
                                        [](const std::string& c) { return c.rfind("playvideo=101|", 0) == 0; });
        EXPECT_EQ(count == 2, played);
    }
}

// The first week a guest opens is stored, and later weeks do not replace it. The stored id decides
// what plays, also after the store is read again.
TEST_F(HomePageTest, AGuestPlaysOnlyTheFirstWeekAlsoAfterARestart) {
    Open(Week(55), 0, 1, 0, 55);
    EXPECT_EQ(55, engine::KeyValueStore::getInstance()->getIntegerForKey("tolvane_tourist_week"));
    Close();

    // Reading the store anew stands for the restart: the week must come from what was saved.
    engine::KeyValueStore::getInstance()->reload();
    Open(Week(60), 0, 1, 0, 60);
    EXPECT_EQ(55, engine::KeyValueStore::getInstance()->getIntegerForKey("tolvane_tourist_week")) << "kept";
    host::HostActivity::Clear();
    m_page->Play(m_page->GetEntries()[0]);
    // The refusal sends its own command alone, with no statistics and no video, and leaves play
    // enabled.
    EXPECT_EQ(std::vector<std::string>{"tolvane_tourist="}, HostCommands());
    EXPECT_TRUE(PlayButton()->isEnabled());

    // The same week's entries still play; a user who is no guest is never limited.
    std::vector<Entry> mixed = Week(60);
    // The limit looks at the entry's own week. This entry belongs to week 55 and plays although
    // the page shows week 60.
    mixed[0].wid = 55;
    Open(mixed, 0, 1, 0, 60);
    host::HostActivity::Clear();
    m_page->Play(m_page->GetEntries()[0]);
    // Two commands mean that it played: the statistics and the video.
    EXPECT_EQ(2u, HostCommands().size());
    Open(Week(61), 0, 0, 0, 61);
    host::HostActivity::Clear();
    m_page->Play(m_page->GetEntries()[0]);
    EXPECT_EQ(2u, HostCommands().size());
}

// A reply is an entry id and a flag with a bar between them. Ids run from 100, so "101|1" marks
// position 1. A third field is ignored, while a missing flag, an id that is no number and an id
// that is not in the week change nothing.
TEST_F(HomePageTest, FavouriteRepliesMarkTheEntryOfThatId) {
    struct Case {
        const char* reply;
        int changedPosition;  // -1: nothing changes
    } cases[] = {
        {"101|1", 1}, {"106|1|x", 6}, {"1|1", -1}, {"1", -1}, {"101", -1}, {"x|1", -1}, {"", -1}, {"999|1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Open(Week());
        m_page->CollectionVideo(true);  // the page becomes the one host answers reach
        tolvane::TolvaneCollectionResult(c.reply);
        // The whole week is checked, so a mark on the wrong entry fails as well as a missing one.
        for (const auto& entry : m_page->GetEntries()) {
            EXPECT_EQ(entry.position == c.changedPosition ? 1 : 0, entry.IsColl) << entry.position;
        }
    }
    // No live page: nothing happens.
    Close();
    tolvane::TolvaneCollectionResult("101|1");
}

// Button_3 opens the explanation. The request that follows names the week's id, 55, and the
// opening is counted by one statistics command.
TEST_F(HomePageTest, ThePopupsOpenOnTheirButtons) {
    Answer("NewQRLMExplain", tolvanetest::ExplainReply(8));
    Answer("NewQRLMList?", tolvanetest::HistoryReply({}));
    Open(Week());
    host::HostActivity::Clear();
    engine::Node* layout = Root()->findChildByName("vrp_shipin");
    engine::testing::tapAt(engine::testing::worldCenter(layout->getChildByName("Button_3")));
    ASSERT_TRUE(Settle());
    EXPECT_NE(nullptr, Root()->getChildByName("explain_popup"));
    EXPECT_EQ(std::vector<std::string>{"um_statistics=tolvane_guide|0"}, HostCommands());
    EXPECT_EQ(std::string(tolvanetest::kRoot) + "/IOS/NewQRLMExplain?wid=55", ServiceUrls().back());
}

}  // namespace
