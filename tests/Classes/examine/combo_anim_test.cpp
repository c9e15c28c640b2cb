/*
 * Steps the engine's clock by hand to check what a streak count puts on the scene and when the
 * combo node takes itself off again. Each test gets its own scene, Add places a node in it, and
 * continuous() starts the display. A count of 7 shows the number, while 10 shows a randomly picked
 * cheer. The resource path is static state, so TearDown resets it for the tests that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "ExamineTestKit.h"
#include "engine/2d/Scene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ContinuousAnim.h"
#include "examine/ExamineBoardUtil.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace {

class ComboTest : public ::testing::Test {
protected:
    void SetUp() override { scene = examinetest::RunShippedScene(); }
    void TearDown() override { ResourceUtil::setFileNamePath(""); }

    ContinuousAnim* Add() {
        ContinuousAnim* combo = ContinuousAnim::create();
        scene->addChild(combo);
        return combo;
    }

    engine::testing::EngineScope scope;
    engine::Scene* scene = nullptr;
};

TEST_F(ComboTest, AStreakOffTheFifthShowsItsNumberAndGoesAfterItsAnimation) {
    ContinuousAnim* combo = Add();
    combo->continuous(7);
    ASSERT_EQ(combo->getChildrenCount(), 1u);
    engine::Node* layout = combo->getChildren().front();
    EXPECT_EQ(layout->getPosition().x, 568 - 90);
    EXPECT_EQ(layout->getPosition().y, 320);
    auto* number = ExamineBoardUtil::Find<engine::ui::TextBMFont>(layout, "txt");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "7");
    // Brackets the removal time: still attached at 0.45 s, gone at 0.55 s.
    engine::testing::advance(0.45);
    EXPECT_EQ(combo->getParent(), scene);
    engine::testing::advance(0.1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ComboTest, EveryFifthShowsTheCheerTheSeededRandomPicks) {
    bool sawPicture = false;
    bool sawLayout = false;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Seeding twice with the same value lets the test draw the cheer first and continuous()
        // then draw the same one. This holds as long as nothing else draws between the second
        // seeding and the pick.
        Vesk::SeedRandomEngines(seed);
        const std::string cheer = ContinuousAnim::kCheers[Vesk::RandomLong(0, 4)];
        Vesk::SeedRandomEngines(seed);
        ContinuousAnim* combo = Add();
        combo->continuous(10);
        ASSERT_EQ(combo->getChildrenCount(), 1u) << cheer;
        engine::Node* shown = combo->getChildren().front();
        EXPECT_EQ(shown->getPosition().x, 568);
        const bool picture = cheer.find(".png") != std::string::npos;
        if (picture) {
            sawPicture = true;
            EXPECT_NE(dynamic_cast<engine::Sprite*>(shown), nullptr) << cheer;
            EXPECT_EQ(shown->getRotation(), 90);
            engine::testing::advance(0.55);
        } else {
            sawLayout = true;
            EXPECT_EQ(shown->getName() + ".csb", cheer);
            engine::testing::advance(0.6);
            EXPECT_EQ(combo->getParent(), scene) << "the timeline has 40 frames";
            engine::testing::advance(0.1);
        }
        EXPECT_EQ(scene->getChildrenCount(), 0u) << cheer;
        scene->removeAllChildren();
    }
    EXPECT_TRUE(sawPicture && sawLayout);
}

TEST_F(ComboTest, AMissingLayoutRemovesTheNodeAtOnce) {
    ResourceUtil::setFileNamePath("no-such-folder/");
    ContinuousAnim* combo = Add();
    // The scene's reference goes when the node is removed, so this extra one keeps it alive for
    // the getParent() check.
    combo->retain();
    combo->continuous(3);
    EXPECT_EQ(combo->getParent(), nullptr);
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);
    combo->release();
}

}  // namespace
