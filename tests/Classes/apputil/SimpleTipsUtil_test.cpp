/*
 * Checks the text, box, parent and lifetime of the short message that SimpleTipsUtil shows. A
 * single node, reached through GetTipNode, serves one tip at a time and is shared by all tests
 * here. Each test therefore ends by advancing the engine past the tip's two seconds, until that
 * pointer is null again.
 */
#include "SceneFixture.h"
#include "engine/ui/nodes/DrawNode.h"
#include "engine/ui/nodes/Label.h"
#include "util/SimpleTipsUtil.h"

namespace {

using apputil_test::SceneTest;

const engine::Color4F kGrey(0.2f, 0.2f, 0.2f, 0.8f);

// Returns the text of the first label among the tip's children, or an empty string when there is
// none.
std::string TipText(engine::DrawNode* tip) {
    for (engine::Node* child : tip->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return "";
}

TEST_F(SceneTest, ATipShowsCentredOnItsBoxAndGoesAfterTwoSeconds) {
    SimpleTipsUtil::CreateTips("tips", 0, nullptr, kGrey);
    engine::DrawNode* tip = SimpleTipsUtil::GetTipNode();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getParent(), scene_);
    // With no parent given, the tip goes to the running scene, at the middle of the window: 1136 /
    // 2 = 568 and 640 / 2 = 320.
    EXPECT_EQ(tip->getPosition(), engine::Vec2(568, 320));
    EXPECT_EQ(TipText(tip), "tips");
    // "tips" at 36 measures 72 x 36; the box is 20 larger both ways.
    ASSERT_EQ(tip->getShapes().size(), 1u);
    const engine::DrawNode::Shape& box = tip->getShapes()[0];
    EXPECT_EQ(box.kind, engine::DrawNode::Shape::Kind::SOLID_RECT);
    // The box is 72 + 20 = 92 wide and 36 + 20 = 56 high, drawn around the node's own origin, so
    // its corners lie 46 and 28 away from it.
    EXPECT_EQ(box.points.front(), engine::Vec2(-46, -28));
    EXPECT_EQ(box.points.back(), engine::Vec2(46, 28));
    EXPECT_EQ(box.color, kGrey);

    engine::testing::advance(1.9);
    EXPECT_EQ(SimpleTipsUtil::GetTipNode(), tip);
    engine::testing::advance(0.2);
    EXPECT_EQ(SimpleTipsUtil::GetTipNode(), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(SceneTest, AShorterTipReplacesTheOneShowingWithItsOwnBox) {
    engine::Node* parent = engine::Node::create();
    scene_->addChild(parent);
    SimpleTipsUtil::CreateTips("a much longer first tip", 1, parent, kGrey);
    engine::DrawNode* tip = SimpleTipsUtil::GetTipNode();
    engine::testing::advance(1.0);

    SimpleTipsUtil::CreateTips("ok", 0, nullptr, kGrey);
    EXPECT_EQ(SimpleTipsUtil::GetTipNode(), tip);  // one node serves every tip
    EXPECT_EQ(tip->getParent(), scene_);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(TipText(tip), "ok");
    // A single child means that the first tip's label was taken out and not just covered.
    EXPECT_EQ(tip->getChildrenCount(), 1u);
    // "ok" at 36 is 36 x 36: only its own box is drawn, not the longer one under it.
    ASSERT_EQ(tip->getShapes().size(), 1u);
    EXPECT_EQ(tip->getShapes()[0].points.front(), engine::Vec2(-28, -28));
    EXPECT_EQ(tip->getShapes()[0].points.back(), engine::Vec2(28, 28));

    // Removed 2 s after the second tip, not after the first.
    engine::testing::advance(1.5);
    // Now 1.0 + 1.5 = 2.5 s after the first tip, past its end, but 1.5 s into the second. Another
    // 0.6 makes 2.1 and ends it.
    EXPECT_EQ(SimpleTipsUtil::GetTipNode(), tip);
    engine::testing::advance(0.6);
    EXPECT_EQ(SimpleTipsUtil::GetTipNode(), nullptr);

    // The next tip is a new node.
    SimpleTipsUtil::CreateTips("again", 0, nullptr, kGrey);
    ASSERT_NE(SimpleTipsUtil::GetTipNode(), nullptr);
    EXPECT_EQ(TipText(SimpleTipsUtil::GetTipNode()), "again");
    engine::testing::advance(2.1);
    EXPECT_EQ(SimpleTipsUtil::GetTipNode(), nullptr);
}

TEST_F(SceneTest, ATipWhoseSceneWentIsShownAgainOnTheNextOne) {
    SimpleTipsUtil::CreateTips("first", 0, nullptr, kGrey);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // Passes for the director to switch scenes and let the old one go, with the tip still
    // unexpired on it.
    engine::testing::runPasses(2);
    SimpleTipsUtil::CreateTips("second", 0, nullptr, kGrey);
    engine::DrawNode* tip = SimpleTipsUtil::GetTipNode();
    ASSERT_NE(tip, nullptr);
    // Asks the director for the scene, because scene_ refers to the one that was replaced.
    EXPECT_EQ(tip->getParent(), engine::Director::getInstance()->getRunningScene());
    engine::testing::advance(2.1);
    EXPECT_EQ(SimpleTipsUtil::GetTipNode(), nullptr);
}

}  // namespace
