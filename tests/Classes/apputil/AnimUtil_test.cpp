/*
 * Checks AnimUtil::PlayNodeAnim and the SpriteUtil factories on real nodes in a scene. The
 * timeline test writes two small layout files, loads them by name, and moves time forward to see
 * which frame each timeline has reached. The factory test looks at the position, size and colours
 * of the nodes it gets, then sends touches and counts the callbacks.
 */
#include <string>

#include "SceneFixture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/Menu.h"
#include "engine/ui/nodes/Scale9Sprite.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/nodes/ControlButton.h"
#include "engine/ui/nodes/Label.h"
#include "util/AnimUtil.h"
#include "util/SpriteUtil.h"

namespace {

namespace et = engine::testing;
using apputil_test::SceneTest;
using apputil_test::Target;
using engine::ui::Timeline;

// A screen with its own timeline and a nested file whose timeline runs under that node's tag.
class AnimUtilTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // "lit" is hidden from frame 0 and shown from frame 30, so its visibility tells which side
        // of frame 30 the nested timeline is on.
        files->writeStringToFile(R"({"root": {"kind": "Node", "name": "star", "children": [
              {"kind": "Node", "name": "lit"}]},
            "timeline": {"duration": 60, "tracks": [{"node": "lit", "property": "visible",
              "frames": [{"frame": 0, "value": false}, {"frame": 30, "value": true}]}]}})",
                                 engine_.writablePath() + "star.csb.json");
        // The file node's tag 50 is the one its nested timeline is looked up by below; "plain" has
        // a tag but no timeline.
        files->writeStringToFile(R"({"root": {"kind": "Layer", "name": "screen", "tag": 5, "children": [
              {"kind": "FileNode", "name": "shine", "tag": 50, "file": "star.csb"},
              {"kind": "Node", "name": "plain", "tag": 9}]},
            "timeline": {"duration": 120}})",
                                 engine_.writablePath() + "screen.csb.json");
        files->addSearchPath(engine_.writablePath());
    }
};

TEST_F(AnimUtilTest, RestartsEveryTimelineFromFrameZeroDownTheTree) {
    engine::Node* screen = engine::ui::LayoutLoader::createNode("screen.csb");
    ASSERT_NE(screen, nullptr);
    scene_->addChild(screen);
    Timeline* own = engine::ui::LayoutLoader::createTimeline("screen.csb");
    ASSERT_NE(own, nullptr);
    // The outer timeline runs under its node's own tag, 5, just as the nested one runs under 50.
    own->setTag(screen->getTag());
    screen->runAction(own);
    // Parked well away from the start, so that frame 0 later proves a restart.
    own->gotoFrameAndPause(90);

    engine::Node* shine = screen->getChildByName("shine");
    auto* nested = dynamic_cast<Timeline*>(shine->getActionByTag(50));
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->isPlaying());  // held at frame 0 until played

    // An action of another kind under a node's tag is left alone.
    engine::Node* plain = screen->getChildByName("plain");
    // Ten seconds outlast the 0.6 advanced below, so the delay would be missing at the end only if
    // it had been stopped.
    engine::DelayTime* delay = engine::DelayTime::create(10);
    delay->setTag(9);
    plain->runAction(delay);

    AnimUtil::PlayNodeAnim(screen);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_TRUE(nested->isPlaying());
    EXPECT_EQ(own->getCurrentFrame(), 0);
    EXPECT_EQ(nested->getCurrentFrame(), 0);
    EXPECT_FALSE(shine->findChildByName("lit")->isVisible());

    et::advance(0.6);  // 36 frames
    // At 60 frames a second 0.6 seconds are 36 frames; 35 leaves one for rounding, and both lie
    // past frame 30, where "lit" appears.
    EXPECT_GE(own->getCurrentFrame(), 35);
    EXPECT_TRUE(shine->findChildByName("lit")->isVisible());
    EXPECT_EQ(plain->getActionByTag(9), delay);

    AnimUtil::PlayNodeAnim(screen);  // again from the start
    // The nested timeline was past frame 30 by now, so this shows that one still playing is
    // rewound too.
    EXPECT_EQ(nested->getCurrentFrame(), 0);
    EXPECT_FALSE(shine->findChildByName("lit")->isVisible());
    // Passes if a null node is simply accepted.
    AnimUtil::PlayNodeAnim(nullptr);
}

TEST_F(SceneTest, SpriteFactoriesPlaceTheirNodes) {
    engine::Sprite* bg = SpriteUtil::createBgSprite("ModalAlert/dialogBox.png");
    ASSERT_NE(bg, nullptr);
    // The centre of a 1136 by 640 screen. The next two checks show that the image is stretched to
    // fill it, whatever its own size.
    EXPECT_EQ(bg->getPosition(), engine::Vec2(568, 320));
    EXPECT_FLOAT_EQ(bg->getScaleX() * bg->getContentSize().width, 1136);
    EXPECT_FLOAT_EQ(bg->getScaleY() * bg->getContentSize().height, 640);
    EXPECT_EQ(SpriteUtil::createBgSprite("missing.png"), nullptr);

    int closes = 0;
    engine::Menu* close = SpriteUtil::createCloseButton([&closes](engine::Ref*) { ++closes; });
    scene_->addChild(close);
    // The menu carries the position and its item sits at the menu's origin, so the tap is aimed at
    // the item's world centre.
    EXPECT_EQ(close->getPosition(), engine::Vec2(1086, 50));
    ASSERT_EQ(close->getChildrenCount(), 1u);
    auto* item = dynamic_cast<engine::MenuItemImage*>(close->getChildren()[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getPosition(), engine::Vec2(0, 0));
    et::tapAt(et::worldCenter(item));
    EXPECT_EQ(closes, 1);

    // The test holds its own reference to the target until the release at the end, so calls can be
    // read after each touch.
    Target* target = new Target();
    engine::ControlButton* button = SpriteUtil::createLabelButton(
        "ModalAlert/dialogButton.png", "ModalAlert/dialogBox.png", "Go", {300, 300}, target,
        menu_selector(Target::OnFirst));
    ASSERT_NE(button, nullptr);
    scene_->addChild(button);
    EXPECT_EQ(button->getPosition(), engine::Vec2(300, 300));
    EXPECT_EQ(button->getTitleLabel()->getFontName(), "Marker Felt");
    EXPECT_EQ(button->getTitleColorForState(engine::ControlButton::State::NORMAL), engine::Color3B(159, 168, 176));
    EXPECT_EQ(button->getTitleColorForState(engine::ControlButton::State::HIGHLIGHTED), engine::Color3B::WHITE);
    EXPECT_EQ(button->getBackgroundSpriteForState(engine::ControlButton::State::HIGHLIGHTED)->getTextureFile(),
              "ModalAlert/dialogBox.png");
    et::touch(engine::EventTouch::Phase::Began, {300, 300});
    // Pressing alone does nothing; the action comes when the touch ends on the button.
    EXPECT_TRUE(target->calls.empty());
    et::touch(engine::EventTouch::Phase::Ended, {300, 300});
    EXPECT_EQ(target->calls, (std::vector<std::string>{"first"}));
    et::touch(engine::EventTouch::Phase::Began, {300, 300});
    et::touch(engine::EventTouch::Phase::Ended, {900, 600});  // lifted outside: no action
    // Still the one call from the first press.
    EXPECT_EQ(target->calls.size(), 1u);
    // A missing background image gives null, here with a null selector as well.
    EXPECT_EQ(SpriteUtil::createLabelButton("missing.png", "", "x", {0, 0}, target, nullptr), nullptr);
    target->release();
}

}  // namespace
