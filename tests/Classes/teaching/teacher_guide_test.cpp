/*
 * Checks the four covers that dim the screen around a hole as plain geometry, then follows a live
 * guide from its first step to the report of its task. Start puts a guide on a layer of the scene,
 * and the tests drive it with DoNextStep, Done and simulated taps. What went out is read back
 * through Completed and the recorded packets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TeachingTestKit.h"
#include "engine/2d/Layer.h"
#include "engine/ui/widgets/Button.h"
#include "stage/teaching/TeacherGuideStep.h"

using teachingtest::TeachingTest;

namespace {

struct Owner : TeacherGuideStep::IDelegate {};

// Boxes come in child order, so comparing them also pins the order in which the covers are added.
std::vector<engine::Rect> Covers(engine::Node* cover) {
    std::vector<engine::Rect> rects;
    for (engine::Node* layer : cover->getChildren()) {
        rects.push_back(layer->getBoundingBox());
    }
    return rects;
}

TEST(HoleLayerTest, FourCoversAroundTheHoleClampedAtTheScreensEdges) {
    engine::testing::EngineScope engine;
    struct Case {
        engine::Vec2 corner;
        engine::Size size;
        std::vector<engine::Rect> covers;  // below, above, left, right
    };
    // In the first case the hole spans x 100 to 150 and y 200 to 240, so the cover above is 640 -
    // 240 = 400 high and the right one 1136 - 150 = 986 wide. A side past the edge gives 0, not a
    // negative size.
    const Case cases[] = {
        {{100, 200}, {50, 40}, {{0, 0, 1136, 200}, {0, 240, 1136, 400}, {0, 200, 100, 40}, {150, 200, 986, 40}}},
        // Past the top right corner: the cover above and the one to the right have no size.
        {{1100, 600}, {100, 100}, {{0, 0, 1136, 600}, {0, 700, 1136, 0}, {0, 600, 1100, 100}, {1200, 600, 0, 100}}},
        // Past the bottom left corner.
        {{-30, -20}, {60, 50}, {{0, 0, 1136, 0}, {0, 30, 1136, 610}, {0, -20, 0, 50}, {30, -20, 1106, 50}}},
    };
    for (const Case& c : cases) {
        engine::Node* cover = TeacherGuideStep::CalculateHoleLayer(c.corner, c.size, {1136, 640});
        EXPECT_EQ(Covers(cover), c.covers) << c.corner.x << ", " << c.corner.y;
        for (engine::Node* layer : cover->getChildren()) {
            auto* colour = dynamic_cast<engine::LayerColor*>(layer);
            ASSERT_NE(colour, nullptr);
            EXPECT_EQ(colour->getOpacity(), 128);
        }
    }
}

class TeacherGuideTest : public TeachingTest {
protected:
    // The guide comes from new, so the fixture owns a reference. That keeps the pointer usable
    // after a finished guide has left its parent.
    void TearDown() override {
        if (guide) {
            guide->release();
        }
        TeachingTest::TearDown();
    }
    // A guide of the task on a screen layer of the running scene, shown at its first step.
    TeacherGuideStep* Start(int task) {
        screen = engine::Layer::create();
        scene->addChild(screen);
        guide = new TeacherGuideStep(&delegate, task);
        guide->Init();
        guide->DoNextStep();
        screen->addChild(guide);
        return guide;
    }
    // A single name in the result means the node of the step before was removed, not just hidden.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (engine::Node* child : guide->getChildren()) {
            names.push_back(child->getName());
        }
        return names;
    }

    Owner delegate;
    engine::Layer* screen = nullptr;
    TeacherGuideStep* guide = nullptr;
};

TEST_F(TeacherGuideTest, StepsUpToTheFirstGapOneAtATimeThenTheTaskOnce) {
    Start(15110004);  // steps 1, 2 and 4
    EXPECT_EQ(Shown(), std::vector<std::string>{"step_1"});
    ASSERT_NE(guide->getChildByName("step_1")->findChildByName("hole"), nullptr);
    EXPECT_FALSE(guide->getChildByName("step_1")->findChildByName("hole")->isVisible());
    guide->DoNextStep();
    EXPECT_EQ(Shown(), std::vector<std::string>{"step_2"});
    EXPECT_TRUE(Completed().empty());
    guide->DoNextStep();  // no step 3: step 4 is never shown
    EXPECT_TRUE(guide->IsDone());
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_EQ(Completed(), std::vector<int>{15110004});
    EXPECT_EQ(owner.sent.back().body, teachingtest::Int(15110004)) << "sub-command 2 with the task id";
    // Calls after the end must have no effect, or the task would be listed twice.
    guide->DoNextStep();
    guide->Done();
    EXPECT_EQ(Completed(), std::vector<int>{15110004}) << "reported once";
}

TEST_F(TeacherGuideTest, AMissingLayoutCompletesTheTaskAtTheFirstStep) {
    Start(15119999);
    EXPECT_TRUE(guide->IsDone());
    EXPECT_EQ(Completed(), std::vector<int>{15119999});
}

TEST_F(TeacherGuideTest, ATouchInTheHoleReachesTheControlBelowAndOneOutsideIsSwallowed) {
    // Step 1 of the textbook picker's guide leaves open (268, 440) to (548, 520).
    auto* inHole = engine::ui::Button::create();
    // The explicit size counts once adapting to the content is off. Centred on (408, 480), 280 by
    // 80 fills the hole exactly.
    inHole->ignoreContentAdaptWithSize(false);
    inHole->setContentSize({280, 80});
    inHole->setPosition({408, 480});
    auto* outside = engine::ui::Button::create();
    outside->ignoreContentAdaptWithSize(false);
    outside->setContentSize({200, 70});
    outside->setPosition({700, 300});
    std::vector<std::string> clicks;
    inHole->addClickEventListener([&](engine::Ref*) { clicks.push_back("in"); });
    outside->addClickEventListener([&](engine::Ref*) { clicks.push_back("out"); });
    Start(15110003);
    // The negative order puts both buttons under the guide although they are added after it, so a
    // tap reaches them just where the guide lets it through.
    screen->addChild(inHole, -1);
    screen->addChild(outside, -1);
    engine::testing::tapAt({408, 480});
    engine::testing::tapAt({700, 300});
    engine::testing::tapAt({268 - 2, 480});  // just left of the hole
    EXPECT_EQ(clicks, std::vector<std::string>{"in"});

    // Once the guide is done the control is free again.
    guide->Done();
    engine::testing::tapAt({700, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"in", "out"}));
}

}  // namespace
