/*
 * Tests the layer that keeps touches from what lies under it, then the size and anchor helpers of
 * CommonFunction. For the layer, a probe placed below counts the touches that get past, first
 * without the layer and then with it. The helpers are checked against tables worked out for a 1136
 * x 640 design size.
 */
#include "SceneFixture.h"
#include "util/CommonFunction.h"
#include "util/SwallowTouchLayerColor.h"

namespace {

using apputil_test::SceneTest;
using apputil_test::TouchProbe;

TEST_F(SceneTest, TheSwallowLayerIsTranslucentBlackOverTheWindowAndTakesEveryTouch) {
    TouchProbe below(scene_);
    // Shows first that the probe does receive touches; otherwise a count that stays put would
    // prove nothing about the layer.
    engine::testing::tapAt({100, 100});
    EXPECT_EQ(below.began, 1);

    SwallowTouchLayerColor* layer = SwallowTouchLayerColor::create();
    ASSERT_NE(layer, nullptr);
    scene_->addChild(layer);
    EXPECT_EQ(layer->getColor4B(), engine::Color4B(0, 0, 0, 128));
    EXPECT_EQ(layer->getContentSize(), engine::Size(1136, 640));
    engine::testing::tapAt({100, 100});
    engine::testing::tapAt({1000, 600});
    EXPECT_EQ(below.began, 1);

    layer->removeFromParent();
    engine::testing::tapAt({100, 100});
    // The layer's hold on touches ends with its removal from the scene.
    EXPECT_EQ(below.began, 2);
}

// Takes the touches itself, or lets them through.
class PassThroughLayer : public SwallowTouchLayerColor {
public:
    // Gives the subclass its own create(); the inherited one would build a plain
    // SwallowTouchLayerColor.
    ENGINE_CREATE_FUNC(PassThroughLayer)
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++began;
        return claim;
    }
    void onTouchMoved(engine::Touch*, engine::Event*) override { ++moved; }
    void onTouchEnded(engine::Touch*, engine::Event*) override { ++ended; }
    // The answer onTouchBegan gives: true keeps the touch, false lets it go on to the probe.
    bool claim = false;
    int began = 0;
    int moved = 0;
    int ended = 0;
};

TEST_F(SceneTest, ASubclassTakesTheTouchesOrLetsThemThrough) {
    TouchProbe below(scene_);
    PassThroughLayer* layer = PassThroughLayer::create();
    scene_->addChild(layer);

    engine::testing::tapAt({10, 10});
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(below.began, 1);

    layer->claim = true;
    engine::testing::drag({10, 10}, {{40, 10}, {80, 10}});
    EXPECT_EQ(layer->began, 2);
    // The moves and the end belong to the claimed drag alone: a touch refused at its start sends
    // neither, so the earlier tap added nothing to these counts.
    EXPECT_EQ(layer->moved, 2);
    EXPECT_EQ(layer->ended, 1);
    EXPECT_EQ(below.began, 1);
}

TEST(CommonFunctionTest, ScaleFitsTheFirstSizeIntoTheSecondAtMostOne) {
    const struct {
        engine::Size a;
        engine::Size b;
        float scale;
    } cases[] = {
        {{100, 50}, {200, 200}, 0.25f}, {{400, 400}, {200, 100}, 1.0f}, {{100, 100}, {200, 400}, 0.25f},
        {{0, 50}, {200, 200}, 1.0f},    {{100, 50}, {200, 0}, 1.0f},    {{200, 200}, {200, 200}, 1.0f},
    };
    // The result is the smaller of a.width / b.width and a.height / b.height, cut off at 1. For
    // 100 x 50 and 200 x 200 that is min(0.5, 0.25) = 0.25, the factor that brings b inside a. 400
    // x 400 and 200 x 100 would give 2 and so give 1. A zero side in either size also gives 1.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CommonFunction::getScale(c.a, c.b), c.scale)
            << c.a.width << "x" << c.a.height << " in " << c.b.width << "x" << c.b.height;
    }
}

TEST_F(SceneTest, VisibleAnchorsOfTheVisibleAreaAndOfANode) {
    engine::testing::installView({1136, 800}, {1136, 640});  // show-all: visible size is the design size
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // Added to the anchor point: right top is 1136 + 5 = 1141 and 640 + 7 = 647, the centre 568 +
    // 5 = 573 and 320 + 7 = 327.
    const engine::Vec2 offset(5, 7);
    const struct {
        int anchor;
        engine::Vec2 point;
    } cases[] = {
        {CommonFunction::LeftTop, {5, 647}},      {CommonFunction::LeftMiddle, {5, 327}},
        {CommonFunction::LeftBottom, {5, 7}},     {CommonFunction::RightTop, {1141, 647}},
        {CommonFunction::RightMiddle, {1141, 327}}, {CommonFunction::RightBottom, {1141, 7}},
        {CommonFunction::MiddleTop, {573, 647}},  {CommonFunction::Center, {573, 327}},
        {CommonFunction::MiddleBottom, {573, 7}}, {9, {0, 0}},
        {-1, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        // Anchors run from 0 to 8. A number outside that range gives plain (0, 0), with neither
        // the offset nor the visible origin added.
        const engine::Vec2 expected = (c.anchor < 0 || c.anchor > 8) ? c.point : c.point + origin;
        EXPECT_EQ(CommonFunction::getVisibleAchor(c.anchor, offset), expected);
    }

    engine::Node* node = engine::Node::create();
    node->setContentSize({100, 40});
    // Measured on the node's size, 100 + 5 and 40 + 7, but still with the visible origin added.
    EXPECT_EQ(CommonFunction::getVisibleAchor(CommonFunction::RightTop, node, offset), engine::Vec2(105, 47) + origin);
    EXPECT_EQ(CommonFunction::getVisibleAchor(0.5f, 0.25f, offset), engine::Vec2(573, 167) + origin);
    // The form taking fractions and a node leaves the origin out: 0.5 * 100 + 1 = 51 and 0.25 * 40
    // + 2 = 12.
    EXPECT_EQ(CommonFunction::getVisibleAchor(0.5f, 0.25f, node, engine::Vec2(1, 2)), engine::Vec2(51, 12));
}

}  // namespace
