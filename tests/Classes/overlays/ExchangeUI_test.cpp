/*
 * Drives the exchange window through the live scene: createUI puts it on the running scene, and
 * the tests then look at its nodes by name and tag, tap them, and compare text dumps of the scene
 * taken before and after. The fixture from the kit gives each test a new engine, an empty running
 * scene and the app's search paths, so a test that needs another layout changes the paths before
 * it creates the window. Touches that get past the window are caught by a probe node placed
 * beneath it.
 */
#include <gtest/gtest.h>

#include <string>

#include "OverlaysTestKit.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/ScrollView.h"
#include "stage/ui/ExchangeUI.h"

using engine::testing::dumpScene;
using engine::testing::findNode;
using engine::testing::runPasses;
using engine::testing::tap;

namespace {

class ExchangeUITest : public overlaystest::OverlayTest {};

TEST_F(ExchangeUITest, ItOpensOnTheRunningSceneWithSixItemsInARow) {
    ExchangeUI* window = ExchangeUI::createUI();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getParent(), scene_);
    auto* view = engine::testing::find<engine::ui::ScrollView>("scrollview");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->getChildren().size(), 6u);
    for (int i = 0; i < ExchangeUI::kItemCount; ++i) {
        SCOPED_TRACE(i);
        engine::Node* item = view->getChildByTag(i);
        ASSERT_NE(item, nullptr);
        // Tag and name carry the same index, so a change to one has to be matched in the other.
        EXPECT_EQ(item->getName(), "hehehe" + std::to_string(i));
        // The items stand 235 apart from a first x of 110: item 2 is at 235 * 2 + 110 = 580 and
        // item 5 at 1285, all at y 300.
        EXPECT_EQ(item->getPosition(), engine::Vec2(235.0f * i + 110, 300));
    }
    EXPECT_EQ(view->getBackGroundColorOpacity(), 0);
    EXPECT_TRUE(view->isBounceEnabled());
}

TEST_F(ExchangeUITest, TheInnerRowIsAtLeast1405PointsWide) {
    const struct {
        const char* fixture;  // nullptr: the app's layout
        float viewWidth;
        float innerWidth;
    } cases[] = {{nullptr, 840, 1405}, {"wide", 1600, 1600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewWidth);
        // The paths have to change before createUI, which looks its layout up through them. A null
        // fixture gives an empty list, which leaves just the app's own resources.
        UseResources(c.fixture ? std::vector<std::string>{c.fixture} : std::vector<std::string>{});
        ExchangeUI* window = ExchangeUI::createUI();
        ASSERT_NE(window, nullptr);
        auto* view = engine::testing::find<engine::ui::ScrollView>("scrollview", window);
        ASSERT_NE(view, nullptr);
        ASSERT_FLOAT_EQ(view->getContentSize().width, c.viewWidth);
        // The inner width is the larger of 1405 and the view's own width: a view of 840 gets 1405
        // and can scroll, a view of 1600 keeps 1600.
        EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, c.innerWidth);
        EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, view->getContentSize().height);
        // Taken off the scene so that windows of earlier rows do not pile up under the next one.
        window->removeFromParent();
    }
}

TEST_F(ExchangeUITest, ItemsAndArrowsChangeNothingAndCloseRemovesTheWindow) {
    int below = 0;
    engine::Node* probe = engine::Node::create();
    probe->setContentSize(engine::Director::getInstance()->getWinSize());
    // Order -1 draws the probe below the window, and with scene graph priority the window is
    // therefore offered each touch first.
    scene_->addChild(probe, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The count is above 0 after the increment, so the listener claims every touch that gets down
    // to it.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below > 0; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, probe);

    ExchangeUI* window = ExchangeUI::createUI();
    ASSERT_NE(window, nullptr);
    runPasses(1);
    // Dumped after a pass, as the later dumps are, so that a difference can come from the tap
    // alone.
    const std::string before = dumpScene();
    auto* view = engine::testing::find<engine::ui::ScrollView>("scrollview");
    const engine::Vec2 inner = view->getInnerContainerPosition();
    for (const char* target : {"btnLeft", "btnRight", "hehehe0/btn", "hehehe2/btn", "bg"}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(tap(target));
        runPasses(1);
        EXPECT_EQ(dumpScene(), before);
        // The scroll offset is compared on its own, so an arrow that scrolled the row would be
        // noticed here.
        EXPECT_EQ(view->getInnerContainerPosition(), inner);
    }
    EXPECT_EQ(below, 0) << "the window swallows every touch";

    ASSERT_TRUE(tap("btnClose"));
    runPasses(1);
    EXPECT_EQ(findNode("scrollview"), nullptr);
    // The one child left is the probe.
    EXPECT_EQ(scene_->getChildren().size(), 1u);
    // The middle of the 1136 x 640 view, which the window covered until it was closed.
    engine::testing::tapAt({568, 320});
    EXPECT_EQ(below, 1) << "the touches reach the scene again";
}

TEST_F(ExchangeUITest, WithoutItsLayoutNothingIsAdded) {
    // The writable folder becomes the only search path, and no layout has been written there.
    engine::FileUtils::getInstance()->setSearchPaths({engine_.writablePath()});
    EXPECT_EQ(ExchangeUI::createUI(), nullptr);
    EXPECT_TRUE(scene_->getChildren().empty());
}

}  // namespace
