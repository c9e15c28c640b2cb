/*
 * Drives the scrolling widgets with simulated fingers and checks where their inner container ends
 * up and which events are told. The list tests share a column of five rows with buttons, and
 * compare the clicks the engine makes with those a screen would accept by its own tap-or-drag
 * rule. The page tests share three pages and a recorder of turns. Positions are those of the inner
 * container within the view: for a vertical view, 0 shows the bottom and view height minus inner
 * height shows the top. Bounces, glides and page turns need time to be advanced after the finger
 * lifts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/ScrollView.h"

using namespace engine;
using namespace engine::ui;
namespace et = engine::testing;
using Type = Widget::TouchEventType;

namespace {

// How the screens tell a tap from a drag: touching from began to the end, dragged once the finger is more
// than 10 points from where it went down; an item tap counts only while touching and not dragged.
struct TapOrDrag {
    bool touching = false;
    bool dragged = false;
    int phases = 0;

    // The listener keeps plain pointers to this object and to the widget, so the object must stay
    // in place for as long as the widget can be touched.
    void listen(Widget* w) {
        w->addTouchEventListener([this, w](Ref*, Type t) {
            ++phases;
            if (t == Type::BEGAN) touching = true;
            // Once set, the flag stays until the touch is over, so a finger that comes back to
            // where it began still counts as dragging.
            if (t == Type::MOVED && w->getTouchMovePosition().distance(w->getTouchBeganPosition()) > 10) dragged = true;
            // Both flags are cleared here, so an item's click is accepted only if it comes before
            // this widget hears of the end.
            if (t == Type::ENDED || t == Type::CANCELED) touching = dragged = false;
        });
    }
};

class ListViewTest : public uitest::UiTest {
protected:
    // Five rows of 100 make 500 in a window of 200, so at the start the container stands at -300
    // with rows 0 and 1 on view. The window covers 100 to 300 in world height. The centre of btn0
    // lies at 100 - 300 + 400 + 50 = 250, inside it, and that of btn4 at 100 - 300 + 50 = -150,
    // below it.
    ListViewTest() {
        list = ListView::create();
        list->setName("list");
        list->setContentSize(Size(300, 200));
        list->setPosition(Vec2(100, 100));
        scene->addChild(list);
        for (int i = 0; i < 5; ++i) {
            Layout* row = Layout::create();
            row->setName("row" + std::to_string(i));
            row->setContentSize(Size(300, 100));
            Button* b = Button::create();
            b->setName("btn" + std::to_string(i));
            b->setContentSize(Size(200, 80));
            b->setPosition(Vec2(150, 50));
            // Lets the list hear the touch as well, which the wrapper needs in order to judge the
            // click.
            b->setSwallowTouches(false);
            // Every click goes into clicks, and only one that the wrapper judges a tap goes into
            // taps. The difference between the two shows whether engine and screen agree.
            b->addClickEventListener([this, i](Ref*) {
                if (wrapper.touching && !wrapper.dragged) taps.push_back(i);
                clicks.push_back(i);
            });
            row->addChild(b);
            list->pushBackCustomItem(row);
        }
        wrapper.listen(list);
        list->setInertiaScrollEnabled(false);  // so that a drag moves the list by exactly its length
    }

    ListView* list = nullptr;
    TapOrDrag wrapper;
    std::vector<int> taps;    // accepted by the screen
    std::vector<int> clicks;  // made by the engine
};

TEST_F(ListViewTest, ItemsStandInAColumnFromTheTop) {
    // Margins stand only between items: 5 * 100 + 4 * 10 = 540. The top is then on view at 200 -
    // 540 = -340, the first row sits at 540 - 100 = 440 and the second at 440 - 10 - 100 = 330.
    list->setItemsMargin(10);
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 540));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -340));  // the top on view
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 440));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 330));
    EXPECT_EQ(list->getChildrenCount(), 5u);  // the items, not the inner container
    EXPECT_EQ(list->getChildByName("row3"), list->getItem(3));
    EXPECT_EQ(list->getChildByPath("row3/btn3"), et::findNode("btn3"));

    Layout* first = Layout::create();
    first->setContentSize(Size(100, 50));
    // The new row adds its 50 and one more margin, so the container grows to 600 and the row sits
    // at 600 - 50 = 550. Across, (300 - 100) / 2 = 100 centres it.
    list->insertCustomItem(first, 0);
    EXPECT_EQ(list->getIndex(first), 0);
    EXPECT_EQ(list->getItem(1)->getName(), "row0");
    EXPECT_EQ(first->getPosition(), Vec2(100, 550));  // centred across by default
    list->setGravity(ListView::Gravity::LEFT);
    EXPECT_EQ(first->getPositionX(), 0);

    list->jumpToBottom();
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
    list->removeItem(0);
    list->removeLastItem();
    // Six rows less the inserted one and the last, which was row4.
    EXPECT_EQ(list->getItems().size(), 4u);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    // An empty list has an inner container as large as the view, not one of no size.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 200));
}

TEST_F(ListViewTest, AButtonThatDoesNotSwallowTellsATapFromADrag) {
    // btn0's centre lies at the list's top, on view.
    ASSERT_TRUE(et::tap("btn0"));
    EXPECT_EQ(wrapper.phases, 2);  // began and ended, each told once
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(taps, std::vector<int>{0});  // the button's click comes before the list's touch end
    EXPECT_FALSE(wrapper.touching);

    // A small wobble is still a tap.
    ASSERT_TRUE(et::drag("btn0", Vec2(0, 8), 4));
    EXPECT_EQ(clicks, (std::vector<int>{0, 0}));
    EXPECT_EQ(taps, (std::vector<int>{0, 0}));

    // Beyond 10 points the list takes the touch: no click, and the list has moved with the finger.
    const Vec2 before = list->getInnerContainerPosition();
    ASSERT_TRUE(et::drag("btn0", Vec2(0, 30), 6));
    EXPECT_EQ(clicks, (std::vector<int>{0, 0}));
    EXPECT_EQ(list->getInnerContainerPosition().y, before.y + 30);
    // When the list takes the touch over, the button must also lose its pressed look, not just its
    // click.
    EXPECT_FALSE(et::find<Button>("btn0")->isHighlighted());
}

TEST_F(ListViewTest, ASwallowingItemStillScrollsTheListAndTellsItsListener) {
    auto* b = et::find<Button>("btn0");
    b->setSwallowTouches(true);
    std::vector<std::string> listEvents;
    list->addTouchEventListener([&](Ref*, Type t) { listEvents.push_back(t == Type::BEGAN   ? "began"
                                                                          : t == Type::MOVED ? "moved"
                                                                          : t == Type::ENDED ? "ended"
                                                                                             : "canceled"); });
    const Vec2 before = list->getInnerContainerPosition();
    // Two steps of 10 points each, which is why the list is told of two moves.
    ASSERT_TRUE(et::drag("btn0", Vec2(0, 20), 2));
    EXPECT_EQ(listEvents, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(list->getInnerContainerPosition().y, before.y + 20);
    // Looks at clicks and not at taps, since clicks records whatever the engine made, with no say
    // from the wrapper.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ListViewTest, AnItemScrolledOutOfViewCannotBeTapped) {
    // btn4 sits below the visible window until the list is scrolled to the bottom.
    Node* btn4 = et::findNode("btn4");
    // Half of the button's 200 by 80 is its centre. The world point is taken before any scrolling,
    // and a height under 100 puts it below the list's lower edge.
    const Vec2 at = btn4->convertToWorldSpace(Vec2(100, 40));
    EXPECT_LT(at.y, 100);
    // Touches the bare point, without asking the kit to find a node there. Clipping to the list's
    // window has to keep the button from hearing it.
    et::tapAt(at);
    EXPECT_TRUE(clicks.empty());
    list->jumpToBottom();
    ASSERT_TRUE(et::tap("btn4"));
    EXPECT_EQ(clicks, std::vector<int>{4});
}

TEST_F(ListViewTest, ReleasedBeyondTheEdgeItBouncesBackAndAFlickGlides) {
    std::vector<ScrollView::EventType> events;
    list->addEventListener([&](Ref*, ScrollView::EventType t) { events.push_back(t); });
    // Counts over the captured list each time it is called, so the same helper serves before and
    // after time is advanced.
    auto told = [&](ScrollView::EventType t) { return std::count(events.begin(), events.end(), t); };
    list->setBounceEnabled(true);
    // The fixture switched this off. The glide in the second half needs it.
    list->setInertiaScrollEnabled(true);
    // From the bottom, pulled down past the top by 50 points, released: back to the top over 0.3 s.
    list->jumpToBottom();
    // Five steps of 70 pull the container from 0 towards -350, past the top position of -300.
    ASSERT_TRUE(et::drag("list", Vec2(0, -350), 5));
    EXPECT_LT(list->getInnerContainerPosition().y, -300);
    EXPECT_TRUE(list->isAutoScrolling());
    EXPECT_EQ(told(ScrollView::EventType::SCROLL_TO_TOP), 1);
    EXPECT_EQ(told(ScrollView::EventType::BOUNCE_TOP), 1);
    // Longer than the bounce takes, so the list must be at rest, and exactly on the bound, not
    // merely near it. The counts of one show that the drag and its bounce make up a single scroll.
    et::advance(0.5);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_EQ(list->getInnerContainerPosition().y, -300);
    EXPECT_EQ(told(ScrollView::EventType::SCROLLING_BEGAN), 1);
    EXPECT_EQ(told(ScrollView::EventType::SCROLLING_ENDED), 1);

    // A quick flick upwards glides on after the finger lifts, and stops inside the bounds.
    ASSERT_TRUE(et::drag("btn0", Vec2(0, 60), 3));
    const float released = list->getInnerContainerPosition().y;
    EXPECT_TRUE(list->isAutoScrolling());
    et::advance(1.0);
    // The bounds run from -300 to 0. The glide must go beyond the point of release and may not
    // pass 0, the bottom.
    EXPECT_GT(list->getInnerContainerPosition().y, released);
    EXPECT_LE(list->getInnerContainerPosition().y, 0);
    EXPECT_EQ(events.back(), ScrollView::EventType::AUTOSCROLL_ENDED);
}

TEST(ScrollViewBounds, JumpsAndPercentsStayInside) {
    et::EngineScope scope;
    ScrollView* view = ScrollView::create();
    // The view is not added to any parent, so the test holds a reference of its own until the
    // release at the end.
    view->retain();
    view->setContentSize(Size(100, 100));
    view->setInnerContainerSize(Size(50, 400));
    EXPECT_EQ(view->getInnerContainerSize(), Size(100, 400));  // never narrower than the view
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
    // Percentages count from the top over the 400 - 100 = 300 points of travel: 50 gives -300 +
    // 150 = -150. A value of 250 is held at 100 percent, which is the bottom, 0.
    view->jumpToPercentVertical(50);
    EXPECT_EQ(view->getInnerContainerPosition().y, -150);
    view->jumpToPercentVertical(250);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
    view->setDirection(ScrollView::Direction::BOTH);
    view->setInnerContainerSize(Size(300, 400));
    // The travel across is 300 - 100 = 200, so the right end is on view at -200.
    view->jumpToRight();
    EXPECT_EQ(view->getInnerContainerPosition().x, -200);
    view->scrollToLeft(0.2f, false);
    // Half of the scroll's 0.2 seconds, when a view that runs would already have left -200.
    et::advance(0.1);
    EXPECT_EQ(view->getInnerContainerPosition().x, -200);  // not running: its timers wait
    view->release();
}

class PageViewTest : public uitest::UiTest {
protected:
    // Pages are as wide as the view, so page i is on view when the container stands at -300 * i.
    // Each page has a button in its centre, the spot where the drags begin.
    PageViewTest() {
        pages = PageView::create();
        pages->setName("pages");
        pages->setContentSize(Size(300, 200));
        pages->setPosition(Vec2(100, 100));
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            page->setName("page" + std::to_string(i));
            page->setContentSize(Size(300, 200));
            Button* b = Button::create();
            b->setName("pageBtn" + std::to_string(i));
            b->setContentSize(Size(100, 100));
            b->setPosition(Vec2(150, 100));
            b->setSwallowTouches(false);
            b->addClickEventListener([this, i](Ref*) { clicks.push_back(i); });
            page->addChild(b);
            pages->addPage(page);
        }
        pages->addEventListener([this](Ref*, PageView::EventType t) {
            // Reads the index while the event is being told, so the tests also require it to be
            // the new page by then.
            if (t == PageView::EventType::TURNING) turns.push_back(static_cast<int>(pages->getCurrentPageIndex()));
        });
        scene->addChild(pages);
    }

    // The finger goes down at the view's centre, on the current page's button, and makes the way
    // in two equal moves. The half second afterwards lets the page settle, so callers can compare
    // exact positions.
    void dragBy(float dx) {
        et::drag(Vec2(250, 200), {Vec2(250 + dx / 2, 200), Vec2(250 + dx, 200)});
        et::advance(0.5);
    }

    PageView* pages = nullptr;
    std::vector<int> turns;
    std::vector<int> clicks;
};

TEST_F(PageViewTest, DragsPastTheCustomThresholdTurnThePage) {
    pages->setCustomScrollThreshold(50);
    // Setting the distance is not enough, it must also be switched on. Otherwise half a page is
    // needed.
    pages->setUsingCustomScrollThreshold(true);
    struct Step {
        float dx;
        int page;
    };
    const Step steps[] = {
        {-40, 0},  // short of the threshold: back to the page
        {-60, 1},  {-60, 2},
        {-60, 2},  // no page after the last
        {70, 1},   {45, 1}, {51, 0},
    };
    // Only a step that ends on another page may tell a turn. For these steps that makes 1, 2, 1,
    // 0, and nothing for -40, for the fourth step at the last page, or for 45, which is short of
    // 50.
    std::vector<int> expectedTurns;
    for (const Step& s : steps) {
        const int before = static_cast<int>(pages->getCurrentPageIndex());
        dragBy(s.dx);
        EXPECT_EQ(pages->getCurrentPageIndex(), s.page) << s.dx;
        EXPECT_EQ(pages->getInnerContainerPosition().x, -300.0f * s.page) << s.dx;
        if (s.page != before) expectedTurns.push_back(s.page);
    }
    EXPECT_EQ(turns, expectedTurns);
    EXPECT_TRUE(clicks.empty());  // every one of them was a drag
}

TEST_F(PageViewTest, WithoutTheCustomThresholdHalfAPageIsNeeded) {
    // Half of a 300-point page is 150: 60 falls short of it and 160 passes it.
    dragBy(-60);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    dragBy(-160);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(turns, std::vector<int>{1});
}

TEST_F(PageViewTest, PagesAreTappedAndSetSilently) {
    ASSERT_TRUE(et::tap("pageBtn0"));
    EXPECT_EQ(clicks, std::vector<int>{0});
    // Takes effect at once, with no time advanced: -300 * 2 = -600.
    pages->setCurrentPageIndex(2);
    EXPECT_EQ(pages->getInnerContainerPosition().x, -600);
    ASSERT_TRUE(et::tap("pageBtn2"));
    EXPECT_EQ(clicks, (std::vector<int>{0, 2}));
    pages->scrollToPage(1);
    // The turn to page 1 is told as soon as the scroll is asked for, before it has moved. As it is
    // the only entry, the jump to page 2 told none.
    EXPECT_EQ(turns, std::vector<int>{1});
    et::advance(0.5);
    EXPECT_EQ(pages->getInnerContainerPosition().x, -300);
    pages->removeAllPages();
    // With no pages left the index goes back to 0 and does not keep pointing at page 1.
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_TRUE(pages->getPages().empty());
}

}  // namespace
