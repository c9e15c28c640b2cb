/*
 * Checks the list of past weeks in its two forms, a page that scrolls sideways and a popup laid
 * over the running scene, together with the parsing of the reply that both show. A fixture
 * registers a canned reply, creates the page or popup and lets Settle carry the request to its
 * end; the tests then find the built nodes by name and compare them. Taps and drags enter through
 * the engine's test input. Their outcome is read from the state changes recorded by the parent, or
 * from the weeks recorded by the popup's owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpewCapture.h"
#include "TolvaneTestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "tolvane/HistoryInfoDownloader.h"
#include "tolvane/HistoryPage.h"
#include "tolvane/HistoryPageLayer.h"

namespace {

using tolvane::HistoryInfoDownloader;
using tolvane::HistoryPage;
using tolvane::HistoryPageLayer;
using tolvanetest::HistoryReply;
using tolvanetest::ReadingTest;
using tolvanetest::WeekRow;

std::string TextAt(engine::Node* root, const std::string& path) {
    auto* text = root ? dynamic_cast<engine::ui::Text*>(root->getChildByPath(path)) : nullptr;
    return text ? text->getString() : "<none>";
}

// Month and day are taken from both dates, so 2016-03-07 and 2016-03-13 give "03.07-03.13", and a
// time after a space or a T changes nothing. One bad date empties the whole text: "2016-3-7" has
// no two-digit month and day, and a good first day with an empty last day gives no half text
// either.
TEST(HistoryDateText, FirstAndLastDay) {
    struct Case {
        const char* first;
        const char* last;
        const char* text;
    } cases[] = {
        {"2016-03-07", "2016-03-13", "03.07-03.13"},
        {"2016-03-07 00:00:00", "2016-03-13T23:59:59", "03.07-03.13"},
        {"2016-3-7", "2016-03-13", ""},
        {"2016-03-07", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, HistoryInfoDownloader::DateText(c.first, c.last)) << c.first << " " << c.last;
    }
}

// The return value separates a usable reply from a refused one; fields that are missing or of the
// wrong type inside a usable reply do not make it fail.
TEST(HistoryReplyParse, GoodBadAndIncompleteReplies) {
    std::vector<HistoryInfoDownloader::info_t> weeks;
    // This reply is well formed and carries a week, but its result code is 0, and that alone makes
    // it a failure.
    EXPECT_FALSE(HistoryInfoDownloader::ParseWeeks(HistoryReply({{7, 2023, 46}}, 0), weeks)) << "code 0";
    EXPECT_FALSE(HistoryInfoDownloader::ParseWeeks("not json", weeks));
    ASSERT_TRUE(HistoryInfoDownloader::ParseWeeks(HistoryReply({{7, 2023, 46}, {8, 2023, 47}}), weeks));
    ASSERT_EQ(2u, weeks.size());
    EXPECT_EQ(8, weeks[1].Id);
    EXPECT_EQ(47, weeks[1].Weeks);
    EXPECT_EQ("第47周的故事", weeks[1].Title);

    // Missing keys and a week number that is text: zeros and empty texts, one warning for the reply.
    testsupport::SpewCapture spew;
    // The vector still holds the two weeks of the parse above. Finding two again afterwards, and
    // not four, shows that a parse replaces the old content.
    ASSERT_TRUE(HistoryInfoDownloader::ParseWeeks(
        tolvanetest::Envelope("{\"List\":[{\"Id\":9,\"Weeks\":\"x\"},{\"Id\":{\"a\":1}}]}"), weeks));
    ASSERT_EQ(2u, weeks.size());
    EXPECT_EQ(9, weeks[0].Id);
    EXPECT_EQ(0, weeks[0].Weeks);
    EXPECT_EQ("", weeks[0].STime);
    // An Id that is an object reads as 0, the same as a missing one, and its week still takes its
    // place in the list.
    EXPECT_EQ(0, weeks[1].Id);
    EXPECT_EQ(1u, spew.Texts(SPEW_WARNING).size());
}

// Each test opens the page itself, because the rows differ; the fixture closes it again.
class HistoryPageTest : public ReadingTest {
protected:
    // The page was given the address of m_parent, so it is shut down and released before the base
    // fixture is taken down. The null check covers a test that ended before a page was made.
    void TearDown() override {
        if (m_page) {
            m_page->OnShutdown();
            m_page = nullptr;
        }
        ReadingTest::TearDown();
    }
    // The reply is registered before OnInit, so it is in place when the page asks for its list.
    // The 2 is the grade, which comes back as gradeid=2 in the request. A failed ASSERT in here
    // leaves this helper only, not the calling test.
    void Open(const std::vector<WeekRow>& rows) {
        Answer("NewQRLMList?", HistoryReply(rows));
        m_page = new HistoryPage(&m_parent, 2);
        m_page->OnInit();
        ASSERT_TRUE(Settle());
    }
    engine::Node* Layout() const { return m_page->GetUI()->findChildByName("vrp_zhouqi"); }
    engine::ui::ListView* List() const {
        return dynamic_cast<engine::ui::ListView*>(Layout()->getChildByName("ListView_1"));
    }
    // List item 0 is a blank in front of the weeks, so week i sits at item i + 1. The item is a
    // wrapper, and the named nodes hang below its first child.
    engine::Node* Item(int i) const { return List()->getItem(i + 1)->getChildren()[0]; }

    NiPointer<HistoryPage> m_page;
};

// Three rows cover the cases: this week, the same week number a year earlier, and an earlier week
// whose first date cannot be read.
TEST_F(HistoryPageTest, WeeksWithMarksAndDates) {
    Open({{10, 2023, 46}, {11, 2022, 46, "2022-11-14", "2022-11-20"}, {12, 2023, 45, "2023-1", "2023-11-12"}});
    EXPECT_EQ(std::string(tolvanetest::kRoot) + "/IOS/NewQRLMList?gradeid=2&p=1&ps=50", ServiceUrls()[0]);
    // Three weeks and the leading blank make four items.
    ASSERT_EQ(4u, List()->getItems().size());
    EXPECT_EQ(engine::Size(250, 365), List()->getItem(0)->getContentSize());
    // The 2022 row also has number 46 but must not be marked as current, so the year is compared
    // as well. The third row's first date, "2023-1", is incomplete, which leaves its date text
    // empty while its number is still shown.
    struct Expect {
        bool current;
        const char* number;
        const char* date;
    } expect[] = {{true, "46周", "11.13-11.19"}, {false, "46周", "11.14-11.20"}, {false, "45周", ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expect[i].current, Item(i)->getChildByName("benqi")->isVisible());
        EXPECT_EQ(!expect[i].current, Item(i)->getChildByName("wangqi")->isVisible());
        // The number is read below "wangqi" for the current week too, where that node is hidden;
        // the text is filled in either way.
        EXPECT_EQ(expect[i].number, TextAt(Item(i), "wangqi/Text_4"));
        EXPECT_EQ(expect[i].date, TextAt(Item(i), "Image_3/Text_1"));
    }
}

// The same node is dragged first and tapped second, so the difference in outcome comes from the
// gesture alone.
TEST_F(HistoryPageTest, ATapOpensTheWeekAndADragDoesNot) {
    Open({{10, 2023, 46}, {11, 2023, 45}});
    engine::Node* target = Item(1)->getChildByName("Image_1");
    const engine::Vec2 at = engine::testing::worldCenter(target);
    // The finger goes down on the item and travels 40 points to the left in three moves, ending as
    // a scroll and not as a choice.
    engine::testing::drag(at, {at + engine::Vec2(-10, 0), at + engine::Vec2(-20, 0), at + engine::Vec2(-40, 0)});
    // A second of engine time lets any movement left over from the drag run out, and would also
    // bring a delayed opening to light.
    engine::testing::advance(1.0);
    EXPECT_TRUE(m_parent.changes.empty());

    // The drag may have moved the item. The list goes back to its start and one pass runs, so that
    // the centre computed for the tap matches where the item now is.
    List()->jumpToLeft();
    engine::testing::runPasses(1);
    engine::testing::tapAt(engine::testing::worldCenter(target));
    ASSERT_EQ(1u, m_parent.changes.size());
    EXPECT_EQ("StartHomePage", m_parent.changes[0].name);
    // The change carries the week's id first and its number second: 11 and 45 from the second row.
    EXPECT_EQ(11, m_parent.changes[0].a);
    EXPECT_EQ(45, m_parent.changes[0].b);
}

// An empty list still gives a page that can be left. The tap disables the button, and the direct
// call to Exit afterwards gets past that, so the single recorded "Exit" shows that the page itself
// refuses to leave twice.
TEST_F(HistoryPageTest, BackLeavesOnce) {
    Open({});
    auto* back = dynamic_cast<engine::ui::Widget*>(Layout()->getChildByName("Button_1"));
    engine::testing::tapAt(engine::testing::worldCenter(back));
    EXPECT_FALSE(back->isEnabled());
    m_page->Exit();
    EXPECT_EQ(std::vector<std::string>{"Exit"}, m_parent.Names());
}

// The rocket has four states driven by the scroll position, with one mark for flying in and a
// nearer one for flying out. The gap between them keeps it from flickering when the list rests
// near a mark: at -505 it stays hidden if it was hidden and shown if it was shown.
TEST_F(HistoryPageTest, TheRocketFollowsTheScroll) {
    Open({{10, 2023, 46}});
    HistoryPage::UI* ui = m_page->GetUI();
    engine::Node* rocket = Layout()->getChildByName("Button_2");
    engine::Node* header = Layout()->getChildByName("Image_4");
    const float home = rocket->getPositionX();
    EXPECT_FALSE(rocket->isVisible());

    // Each step starts from the state the one before it left, so the order of the rows matters.
    // The header's opacity follows the position alone: 255 at or past the start, 127 at -125, and
    // 76 from -400 on, in whichever state the rocket is.
    struct Step {
        float x;
        double after;  // seconds run after the scroll
        int state;
        int opacity;
    } steps[] = {
        {40, 0, HistoryPage::UI::kHidden, 255},     // pulled past the start: fully opaque
        {-125, 0, HistoryPage::UI::kHidden, 127},
        {-505, 0, HistoryPage::UI::kHidden, 76},    // between the two marks: nothing starts
        {-520, 0, HistoryPage::UI::kFlyingIn, 76},
        {-520, 1, HistoryPage::UI::kShown, 76},
        {-505, 0, HistoryPage::UI::kShown, 76},     // back between the marks: it stays
        {-499, 0, HistoryPage::UI::kFlyingOut, 76},
        {-499, 1, HistoryPage::UI::kHidden, 76},
        {-600, 0, HistoryPage::UI::kFlyingIn, 76},
        {-400, 0, HistoryPage::UI::kFlyingOut, 76},  // out while still flying in
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        // Calling the handler directly gives exact positions, which a simulated drag would not.
        ui->UpdateOnScrolling(s.x);
        // With 0 seconds a flight that has just begun is still under way, so the flying states can
        // be seen; with 1 second it has ended.
        engine::testing::advance(s.after);
        EXPECT_EQ(s.state, ui->GetRocketState());
        EXPECT_EQ(s.opacity, header->getOpacity());
    }
    // The table ends with a flight out that interrupted a flight in. After letting it finish, a
    // full flight in must still end at the position noted at the start, so a flight cut short must
    // not shift the rocket's home.
    engine::testing::advance(1);
    ui->UpdateOnScrolling(-520);
    engine::testing::advance(1);
    EXPECT_EQ(home, rocket->getPositionX()) << "home again after the fly-in";
    EXPECT_EQ(255, rocket->getOpacity());

    // The list's own moves reach it, and the rocket takes the list back to its start.
    List()->setInnerContainerPosition(engine::Vec2(-200, 0));
    // No handler was called by hand here. A position of -200 is on the hiding side of both marks,
    // and the list's own scroll event starts the flight out.
    EXPECT_EQ(HistoryPage::UI::kFlyingOut, ui->GetRocketState());
    engine::testing::advance(1);
    ui->UpdateOnScrolling(-520);
    engine::testing::advance(1);
    ui->onClickRocket(nullptr);
    EXPECT_EQ(HistoryPage::UI::kFlyingOut, ui->GetRocketState());
    ui->onClickRocket(nullptr);  // only when shown
    engine::testing::advance(1);
    // The click also sends the list back to its start, and both that movement and the flight have
    // ended within the second.
    EXPECT_EQ(0, List()->getInnerContainerPosition().x);
    EXPECT_EQ(HistoryPage::UI::kHidden, ui->GetRocketState());
}

// Takes the place of the weekly page behind the popup. It keeps each requested week as a pair of
// id and number, in order, so a test can check both what was opened and when.
struct PopupOwner : HistoryPageLayer::IDelegate {
    void UpdatePage(int weekId, int weekNumber) override { opened.push_back({weekId, weekNumber}); }
    int GetGrade() override { return 2; }
    std::vector<std::pair<int, int>> opened;
};

// The scene holds the popup and the fixture keeps no reference, so whether it is still there is
// found out by looking for its name in the running scene.
class HistoryPopupTest : public ReadingTest {
protected:
    // weekId is the week the owner is showing, by default the third of FiveWeeks. The check inside
    // is an EXPECT because an ASSERT needs a void function. After a reply that makes the popup
    // leave, the returned pointer may be stale and must not be used.
    HistoryPageLayer* Show(const std::string& reply, int weekId = 3) {
        Answer("NewQRLMList?", reply);
        HistoryPageLayer* popup = HistoryPageLayer::CreateLayer(&m_owner, weekId);
        engine::Director::getInstance()->getRunningScene()->addChild(popup);
        EXPECT_TRUE(Settle());
        return popup;
    }
    static engine::Node* Root(HistoryPageLayer* popup) { return popup->findChildByName("vrp_tanceng2"); }
    static bool Present() {
        return engine::Director::getInstance()->getRunningScene()->getChildByName(HistoryPageLayer::kName) != nullptr;
    }
    // Ids 1 to 5 go with week numbers 42 to 46, oldest first, and the last is the current week.
    static std::vector<WeekRow> FiveWeeks() {
        return {{1, 2023, 42}, {2, 2023, 43}, {3, 2023, 44}, {4, 2023, 45}, {5, 2023, 46}};
    }
    PopupOwner m_owner;
};

// Weeks are laid out three to a row, starting from the end of the reply: 46, 45, 44, then 43 and
// 42 in a row that is not full.
TEST_F(HistoryPopupTest, FiveWeeksMakeTwoRowsFromTheLast) {
    HistoryPageLayer* popup = Show(HistoryReply(FiveWeeks()));
    auto* list = dynamic_cast<engine::ui::ListView*>(Root(popup)->getChildByName("ListView_1"));
    ASSERT_EQ(2u, list->getItems().size());
    std::vector<std::vector<std::string>> rows;
    for (engine::ui::Widget* row : list->getItems()) {
        rows.emplace_back();
        for (engine::Node* item : row->getChildren()) rows.back().push_back(TextAt(item, "Text_2"));
    }
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"第46周", "第45周", "第44周"}, {"第43周", "第42周"}}), rows);
    engine::Node* first = list->getItem(0)->getChildren()[0];
    // A row is 860 wide and has three columns, so the first item's centre lies at half a column,
    // about 143.3.
    EXPECT_FLOAT_EQ(860.0f / 3 * 0.5f, first->getPositionX());
    EXPECT_TRUE(first->getChildByName("Image_2")->isVisible()) << "this ISO week";
    // The shown week (id 3) has its own frame and a white number.
    engine::Node* shown = list->getItem(0)->getChildren()[2];
    EXPECT_TRUE(shown->getChildByName("Image_6")->isVisible());
    EXPECT_FALSE(shown->getChildByName("Image_5")->isVisible());
    EXPECT_EQ(engine::Color4B(255, 255, 255, 255),
              dynamic_cast<engine::ui::Text*>(shown->getChildByName("Text_2"))->getTextColor());
    // The newest week is not the one shown, so its number keeps the ordinary brown although it is
    // marked as this week. The two marks are independent.
    EXPECT_EQ(engine::Color4B(133, 92, 79, 255),
              dynamic_cast<engine::ui::Text*>(first->getChildByName("Text_2"))->getTextColor());
}

// A touch on the left closes the popup, but not until the reply has come and the slide-in has
// ended.
TEST_F(HistoryPopupTest, ALeftTouchClosesItOnlyOnceShown) {
    Answer("NewQRLMList?", HistoryReply(FiveWeeks()));
    HistoryPageLayer* popup = HistoryPageLayer::CreateLayer(&m_owner, 3);
    engine::Director::getInstance()->getRunningScene()->addChild(popup);
    engine::testing::tapAt(engine::Vec2(100, 300));  // before the reply and the slide-in
    EXPECT_FALSE(popup->IsLeaving());
    ASSERT_TRUE(Settle());
    // Settle brings the reply; the half second after it is for the slide-in.
    engine::testing::advance(0.5);
    EXPECT_TRUE(popup->IsShown());
    engine::testing::tapAt(engine::Vec2(1120, 600));
    EXPECT_FALSE(popup->IsLeaving()) << "right of x = 300";
    engine::testing::tapAt(engine::Vec2(100, 300));
    EXPECT_TRUE(popup->IsLeaving());
    // The popup counts as leaving from the touch on, yet stays in the scene until its slide-out is
    // over. Closing it this way tells the owner nothing.
    engine::testing::advance(0.5);
    EXPECT_FALSE(Present());
    EXPECT_TRUE(m_owner.opened.empty());
}

// Tapping index 1 picks id 4, number 45, and the owner hears {4, 45}. Tapping index 2 picks the
// week already shown, which closes the popup in the same way without a call to the owner.
TEST_F(HistoryPopupTest, ChoosingAWeekOpensItAfterTheSlideOut) {
    struct Case {
        int tapped;  // index in the first row: weeks 5, 4, 3
        std::vector<std::pair<int, int>> opened;
    } cases[] = {{1, {{4, 45}}}, {2, {}}};  // week 3 is the one shown: nothing reloads
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        // The owner lives on through both rounds, so what the first one recorded has to go.
        m_owner.opened.clear();
        HistoryPageLayer* popup = Show(HistoryReply(FiveWeeks()));
        engine::testing::advance(0.5);
        auto* list = dynamic_cast<engine::ui::ListView*>(Root(popup)->getChildByName("ListView_1"));
        engine::Node* item = list->getItem(0)->getChildren()[c.tapped];
        // The shown week displays Image_6 in place of Image_5, so the tap goes to whichever frame
        // is visible.
        engine::Node* frame = item->getChildByName(c.tapped == 2 ? "Image_6" : "Image_5");
        engine::testing::tapAt(engine::testing::worldCenter(frame));
        EXPECT_TRUE(popup->IsLeaving());
        EXPECT_TRUE(m_owner.opened.empty()) << "not before the slide-out";
        engine::testing::advance(0.5);
        EXPECT_FALSE(Present());
        EXPECT_EQ(c.opened, m_owner.opened);
    }
}

// A refused result code, a body that is not JSON and a failed request must all end alike, with the
// popup gone by itself.
TEST_F(HistoryPopupTest, AFailureSlidesItOut) {
    struct Case {
        const char* what;
        bool fail;
        const char* reply;
    } cases[] = {{"code 0", false, "{\"ResultCode\":0,\"ResultMessage\":\"no\",\"Value\":null}"},
                 {"not json", false, "<html>"},
                 {"request failed", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fail) {
            m_transport->Always("NewQRLMList?", httptest::RecordingTransport::Failure("refused"));
        }
        // The returned pointer is dropped on purpose, because the popup is on its way out by then.
        Show(c.reply);
        engine::testing::advance(0.5);
        EXPECT_FALSE(Present()) << "the weekly page is free again";
    }
}

// The popup enters the scene and is taken out again before the request is answered. Its pointer is
// not used after that, and the reply must neither touch the removed layer nor reach the owner.
TEST_F(HistoryPopupTest, ALateReplyFindsNoPopup) {
    HistoryPageLayer* popup = HistoryPageLayer::CreateLayer(&m_owner, 3);
    Answer("NewQRLMList?", HistoryReply(FiveWeeks()));
    engine::Director::getInstance()->getRunningScene()->addChild(popup);
    popup->removeFromParent();  // gone before its reply
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(m_owner.opened.empty());
}

}  // namespace
