/*
 * Drives the page view and list view wrappers with simulated touches and checks what they report.
 * The page fixture is also the wrap's delegate: a touch goes through the view to the wrap, a turn
 * comes back through OnPageTurning into turns, and a button click asks CheckNodeClick and stores
 * the answer in clicks. Touch state carries over from one event to the next, so the order of the
 * touch calls matters. After a drag, engine time is advanced before the page index and the turns
 * are read.
 */
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "base/NiPointer.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/PageView.h"
#include "util/ListViewWrapper.h"
#include "util/PageViewWrap.h"

namespace {

namespace et = engine::testing;
using apputil_test::SceneTest;
using engine::Vec2;
using Phase = engine::EventTouch::Phase;

constexpr int kButtonTag = 7;

// Three 300 x 200 pages at (100, 100), each with a button tagged 7 whose click asks the wrap.
class PageViewWrapTest : public SceneTest, public PageViewWrap::IDelegate {
protected:
    // The base runs first because it creates scene_, which the view is added to below.
    void SetUp() override {
        SceneTest::SetUp();
        view_ = engine::ui::PageView::create();
        view_->setContentSize({300, 200});
        view_->setPosition(Vec2(100, 100));
        for (int i = 0; i < 3; ++i) {
            engine::ui::Layout* page = engine::ui::Layout::create();
            page->setContentSize({300, 200});
            engine::ui::Button* button = engine::ui::Button::create();
            // Names differ from page to page so that a tap can pick one button, while the tag is
            // the same on all three.
            button->setName("button" + std::to_string(i));
            button->setTag(kButtonTag);
            button->setContentSize({100, 100});
            // The middle of a 300 x 200 page. With the view at (100, 100) this is window point
            // (250, 200) on the page showing, where the drags below begin.
            button->setPosition(Vec2(150, 100));
            // Lets a touch on the button go on to what lies behind it instead of ending there.
            button->setSwallowTouches(false);
            // Captures the fixture and not the wrap, which does not exist yet; wrap_ is read when
            // the click comes. A test that has dropped the wrap must therefore not tap a button.
            button->addClickEventListener([this, button](engine::Ref*) { clicks.push_back(wrap_->CheckNodeClick(button)); });
            page->addChild(button);
            view_->addPage(page);
        }
        scene_->addChild(view_);
        wrap_ = new PageViewWrap(this);
        wrap_->InitPageView(view_);
    }
    // Drops the wrap while the view and the scene still exist, since its end touches both: it
    // clears the view's user data and takes its dot row away.
    void TearDown() override {
        wrap_ = nullptr;
        SceneTest::TearDown();
    }
    // Stores the page index the view already has when the turn is reported, or -1 if the report
    // names another wrap, so one expected number checks both.
    void OnPageTurning(PageViewWrap* wrap) override { turns.push_back(wrap == wrap_ ? view_->getCurrentPageIndex() : -1); }

    // Needs a dot row, so InitDotNode must have run. "both" stands for whatever is neither clearly
    // on nor clearly off, including a dot with both images hidden.
    std::vector<std::string> DotStates() const {
        std::vector<std::string> states;
        for (int i = 0; i < 3; ++i) {
            engine::Node* dot = wrap_->GetDotNode()->getChildByName("dot_" + std::to_string(i));
            if (!dot) {
                states.push_back("missing");
                continue;
            }
            const bool on = dot->findChildByName("dian_2")->isVisible();
            const bool off = dot->findChildByName("dian_1")->isVisible();
            states.push_back(on && !off ? "on" : (!on && off ? "off" : "both"));
        }
        return states;
    }

    // A plain pointer: the scene keeps the view alive once it is added. The wrap is held by a
    // counted pointer, so assigning nullptr to it releases it.
    engine::ui::PageView* view_ = nullptr;
    NiPointer<PageViewWrap> wrap_;
    std::vector<long> turns;
    std::vector<bool> clicks;
};

TEST_F(PageViewWrapTest, InitSetsTheViewUp) {
    EXPECT_TRUE(view_->isClippingEnabled());
    EXPECT_EQ(view_->getBackGroundColorOpacity(), 0);
    EXPECT_TRUE(view_->isUsingCustomScrollThreshold());
    EXPECT_FLOAT_EQ(view_->getCustomScrollThreshold(), 50.0f);
    // The view points back at its wrap. The cast takes the raw pointer out of the counted one, to
    // compare it with the untyped user data.
    EXPECT_EQ(view_->getUserData(), static_cast<PageViewWrap*>(wrap_));
    EXPECT_FALSE(view_->isSwallowTouches());
}

TEST_F(PageViewWrapTest, ATapOnAPageButtonCountsAndADragDoesNot) {
    ASSERT_TRUE(et::tap("button0"));
    EXPECT_EQ(clicks, (std::vector<bool>{true}));
    EXPECT_FALSE(wrap_->IsTouching());

    // Within 10 points it is still a tap; further it is a drag until the finger lifts.
    et::touch(Phase::Began, {250, 200});
    EXPECT_TRUE(wrap_->IsTouching());
    // Distance is taken from where the finger went down, not from the last move: 250 to 242 is 8,
    // still a tap, and 250 to 235 is 15, a drag, though that last step was just 7.
    et::touch(Phase::Moved, {242, 200});
    EXPECT_FALSE(wrap_->IsDragged());
    et::touch(Phase::Moved, {235, 200});
    EXPECT_TRUE(wrap_->IsDragged());
    // The button that a tap was counted for is refused as long as the drag lasts.
    EXPECT_FALSE(wrap_->CheckNodeClick(view_->getItem(0)->getChildByTag(kButtonTag)));
    et::touch(Phase::Ended, {235, 200});
    et::advance(0.5);
    EXPECT_FALSE(wrap_->IsDragged());
    EXPECT_FALSE(wrap_->IsTouching());
    EXPECT_EQ(clicks.size(), 1u);  // the drag clicked nothing
    EXPECT_TRUE(turns.empty());    // and turned nothing
}

TEST_F(PageViewWrapTest, CheckNodeClickLooksOnTheCurrentPageByTag) {
    engine::Node* other = engine::Node::create();
    other->setTag(99);
    // Page 0 is showing, yet the button of page 2 is accepted: the check looks up the node's tag
    // on the current page and finds that page's own button 7. Tag 99 is on no page, so the next
    // node is refused.
    EXPECT_TRUE(wrap_->CheckNodeClick(view_->getItem(2)->getChildByTag(kButtonTag)));  // tags are per page
    EXPECT_FALSE(wrap_->CheckNodeClick(other));
    EXPECT_FALSE(wrap_->CheckNodeClick(nullptr));
}

TEST_F(PageViewWrapTest, DotsFollowTheTurns) {
    wrap_->InitDotNode(scene_, 250, 80);
    engine::Node* dots = wrap_->GetDotNode();
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->getParent(), scene_);
    EXPECT_EQ(dots->getPosition(), Vec2(250, 80));
    ASSERT_EQ(dots->getChildrenCount(), 3u);
    // Dots stand 30 apart and are centred on the row's own origin: (0 - 1) * 30 = -30, then 0,
    // then 30.
    const float xs[] = {-30, 0, 30};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dots->getChildByName("dot_" + std::to_string(i))->getPosition(), Vec2(xs[i], 0)) << i;
    }
    EXPECT_EQ(DotStates(), (std::vector<std::string>{"on", "off", "off"}));
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);  // every load was bracketed

    // A drag of 60 to the left turns past the threshold of 50; one of 40 does not.
    et::drag({250, 200}, {{220, 200}, {190, 200}});
    et::advance(0.5);
    EXPECT_EQ(turns, (std::vector<long>{1}));
    EXPECT_EQ(DotStates(), (std::vector<std::string>{"off", "on", "off"}));
    et::drag({250, 200}, {{230, 200}, {210, 200}});
    // The drag went from 250 to 210, which is 40, so the view settles back on page 1 and reports
    // no second turn.
    et::advance(0.5);
    EXPECT_EQ(turns, (std::vector<long>{1}));
    EXPECT_EQ(view_->getCurrentPageIndex(), 1);

    // A second row replaces the first.
    dots->retain();
    wrap_->InitDotNode(scene_, 10, 10);
    EXPECT_EQ(dots->getParent(), nullptr);
    EXPECT_NE(wrap_->GetDotNode(), dots);
    // Gives back the reference taken before the second InitDotNode. It kept the old row alive so
    // that its parent could still be read, and so that the new row could not be given the same
    // address.
    dots->release();
    // A new row starts from the page showing, here 1, and not from the first page.
    EXPECT_EQ(DotStates(), (std::vector<std::string>{"off", "on", "off"}));
}

TEST_F(PageViewWrapTest, NoDotsForOnePageOrWithoutTheirLayout) {
    engine::ui::PageView* single = engine::ui::PageView::create();
    single->addPage(engine::ui::Layout::create());
    // This wrap has no delegate. Its view is in no scene, and no pass runs while it is used, so
    // the pool does not drop the view's creation reference meanwhile.
    NiPointer<PageViewWrap> wrap = new PageViewWrap(nullptr);
    wrap->InitPageView(single);
    wrap->InitDotNode(scene_, 0, 0);
    EXPECT_EQ(wrap->GetDotNode(), nullptr);
    wrap->UpdateDotNode();  // nothing to update

    // Points the resource folder at a place without the dot layout. The row node is still made but
    // stays empty, and the image search path is popped again on this way out too.
    ResourceUtil::setFileNamePath("nowhere/");
    wrap_->InitDotNode(scene_, 0, 0);
    ASSERT_NE(wrap_->GetDotNode(), nullptr);
    EXPECT_EQ(wrap_->GetDotNode()->getChildrenCount(), 0u);
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);
}

TEST_F(PageViewWrapTest, TheWrapCanGoBeforeItsView) {
    wrap_->InitDotNode(scene_, 0, 0);
    wrap_ = nullptr;  // the screen drops it while the view stays
    EXPECT_EQ(view_->getUserData(), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);  // its dot row went with it
    et::drag({250, 200}, {{220, 200}, {190, 200}});
    et::advance(0.5);
    // The view still turns by itself, as 60 is past the threshold, but nobody is told.
    EXPECT_EQ(view_->getCurrentPageIndex(), 1);
    EXPECT_TRUE(turns.empty());
}

TEST_F(SceneTest, TheListWrapperTellsATapFromADrag) {
    engine::ui::ListView* list = engine::ui::ListView::create();
    list->setContentSize({200, 300});
    list->setPosition(Vec2(100, 100));
    for (int i = 0; i < 6; ++i) {
        engine::ui::Button* item = engine::ui::Button::create();
        item->setContentSize({200, 100});
        item->setSwallowTouches(false);
        list->pushBackCustomItem(item);
    }
    scene_->addChild(list);
    et::runPasses(1);  // the creation's reference is dropped by the pool
    // The starting count is read after that pass; read before it, the count would include a
    // reference about to vanish and the comparisons below would be off by one.
    const unsigned int references = list->getReferenceCount();

    NiPointer<ListViewWrapper> wrapper = new ListViewWrapper();
    wrapper->SetListView(list);
    EXPECT_EQ(list->getReferenceCount(), references + 1);

    // One continuous sequence, each row starting from the state the row before left. From y = 250,
    // a move to 258 is 8 and still a tap, and 265 is 15 and a drag. Moving back to 250 does not
    // undo the drag; lifting the finger does. A cancelled touch ends the touching just as a lifted
    // one does.
    const struct {
        Phase phase;
        Vec2 at;
        bool touching;
        bool dragged;
    } steps[] = {
        {Phase::Began, {200, 250}, true, false}, {Phase::Moved, {200, 258}, true, false},
        {Phase::Moved, {200, 265}, true, true},  {Phase::Moved, {200, 250}, true, true},
        {Phase::Ended, {200, 250}, false, false}, {Phase::Began, {200, 250}, true, false},
        {Phase::Cancelled, {200, 250}, false, false},
    };
    for (const auto& s : steps) {
        et::touch(s.phase, s.at);
        EXPECT_EQ(wrapper->IsTouching(), s.touching) << s.at.y;
        EXPECT_EQ(wrapper->IsDragged(), s.dragged) << s.at.y;
    }

    wrapper->SetListView(nullptr);
    // The wrapper holds exactly one reference to its list and gives it up when the list is taken
    // away.
    EXPECT_EQ(list->getReferenceCount(), references);
    et::touch(Phase::Began, {200, 250});
    EXPECT_FALSE(wrapper->IsTouching());  // no longer listening
    et::touch(Phase::Ended, {200, 250});
}

}  // namespace
