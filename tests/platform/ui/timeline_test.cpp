/*
 * Plays a Timeline loaded from the star.csb fixture and checks which frame it reaches and which
 * callbacks fire on the way. The timeline runs as an action on its node, so et::advance moves it
 * only while that node is in the running scene. Most tests read one shared log, where the order of
 * the entries matters as much as their presence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPaths.h"
#include "UiTestScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"

using namespace engine;
using namespace engine::ui;
namespace et = engine::testing;

namespace {

class TimelineTest : public uitest::UiTest {
protected:
    TimelineTest() {
        FileUtils::getInstance()->addSearchPath(testsupport::FixturePath("layouts"));
        star = LayoutLoader::createNode("star.csb");
        timeline = LayoutLoader::createTimeline("star.csb");
        scene->addChild(star);
        star->runAction(timeline);
        // The frame is read inside the callback, so a looping play logs the end it reached and not
        // the frame it wrapped to.
        timeline->setLastFrameCallFunc([this] { log.push_back("last@" + std::to_string(timeline->getCurrentFrame())); });
        timeline->setAnimationEndCallFunc("GetStar", [this] { log.push_back("GetStar"); });
        timeline->setAnimationEndCallFunc("AllStar", [this] { log.push_back("AllStar"); });
    }

    // Neither pointer is retained here: the scene holds the star, and the timeline runs as the
    // star's action.
    Node* star = nullptr;
    Timeline* timeline = nullptr;
    std::vector<std::string> log;
};

TEST_F(TimelineTest, FramesFollowTheClockAtSixtyASecond) {
    ASSERT_TRUE(star && timeline);
    EXPECT_EQ(timeline->getDuration(), 80);
    timeline->gotoFrameAndPlay(0, false);
    // Half a second is 30 frames, short of GetStar's end at 40, so nothing is logged yet.
    et::advance(0.5);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_TRUE(log.empty());
    et::advance(0.25);  // frame 45: GetStar (0 to 40) has ended on the way
    EXPECT_EQ(log, std::vector<std::string>{"GetStar"});
    // Sixty more frames would lead to 105, but a play without loop stops at 80. The named
    // animation reports its end before the last-frame callback.
    et::advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"GetStar", "AllStar", "last@80"}));
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 80);

    timeline->setTimeSpeed(2);
    timeline->gotoFrameAndPlay(0, true);
    log.clear();
    et::advance(1.5);  // 180 frames: two rounds of 80 and 20 frames more
    EXPECT_EQ(log, (std::vector<std::string>{"GetStar", "AllStar", "last@80", "GetStar", "AllStar", "last@80"}));
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, UnevenPassesStillReachTheEnd) {
    // Passes of a tenth of a second cut short by the clock's rounding leave a frame a hair below an integer.
    const struct {
        double chunk;
        int chunks;
    } cases[] = {{0.1, 16}, {0.05, 32}, {1.0 / 3, 5}};
    // Each case adds up to more than the 80 frames needed: 16 times 0.1 s is 96 frames, 5 thirds
    // of a second are 100.
    for (const auto& c : cases) {
        log.clear();
        timeline->gotoFrameAndPlay(0, false);
        for (int i = 0; i < c.chunks; ++i) et::advance(c.chunk);
        EXPECT_EQ(log, (std::vector<std::string>{"GetStar", "AllStar", "last@80"})) << c.chunk;
        EXPECT_FALSE(timeline->isPlaying()) << c.chunk;
    }
}

TEST_F(TimelineTest, NamedAnimationsPlayTheirStretch) {
    ASSERT_TRUE(timeline->play("AllStar", false));
    EXPECT_EQ(timeline->getStartFrame(), 40);
    // The stretch starts at 40, which is also GetStar's end, yet GetStar must not be reported.
    et::advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"AllStar", "last@80"}));
    log.clear();
    ASSERT_TRUE(timeline->play("GetStar", true));
    et::advance(0.7);  // 42 frames: round the loop once
    EXPECT_EQ(log, (std::vector<std::string>{"GetStar", "last@40"}));
    EXPECT_EQ(timeline->getCurrentFrame(), 2);
    // An unknown name is refused and leaves the current loop running.
    EXPECT_FALSE(timeline->play("nothing", true));
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, PausedAtAFrameTheTracksShowIt) {
    Node* lit = star->getChildByName("lit");
    Node* unlit = star->getChildByName("unlit");
    EXPECT_FALSE(lit->isVisible());
    timeline->gotoFrameAndPause(80);
    EXPECT_TRUE(lit->isVisible());
    EXPECT_EQ(unlit->getOpacity(), 55);
    // Going back from 80 to 40 must undo what frame 80 showed, and both jumps show at once,
    // without a pass in between.
    timeline->gotoFrameAndPause(40);
    EXPECT_FALSE(lit->isVisible());
    EXPECT_EQ(unlit->getOpacity(), 155);
    et::advance(1.0);
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimelineTest, ACallbackMayReplayOrDropTheNode) {
    // Replayed from its own last-frame callback: the rest of the pass belongs to the new play.
    int rounds = 0;
    timeline->setLastFrameCallFunc([&] {
        if (++rounds < 3) timeline->gotoFrameAndPlay(70, 80, false);
    });
    timeline->gotoFrameAndPlay(70, 80, false);
    // Three runs of 10 frames take half of this second, so all of them must fit into one advance.
    et::advance(1.0);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(timeline->isPlaying());

    // The node taken away from inside the callback.
    timeline->setAnimationEndCallFunc("GetStar", [this] { star->removeFromParent(); });
    // GetStar ends at frame 40, so the star leaves the scene in the middle of this advance, while
    // its own timeline is still calling back.
    timeline->gotoFrameAndPlay(0, true);
    et::advance(1.0);
    et::runPasses(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(TimelineNested, ANestedFilesTimelineRunsUnderTheNodesTag) {
    et::EngineScope scope;
    FileUtils::getInstance()->addSearchPath(testsupport::FixturePath("layouts"));
    Node* root = LayoutLoader::createNode("login/LoginScreen.csb");
    ASSERT_NE(root, nullptr);
    Node* shine = root->findChildByName("login_word_shine");
    ASSERT_NE(shine, nullptr);
    // As the screens restart a layout's animations: the action kept under the node's own tag.
    auto* attached = dynamic_cast<Timeline*>(shine->getActionByTag(shine->getTag()));
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->getTarget(), shine);
    EXPECT_FALSE(attached->isPlaying());  // held at frame 0 until played
    attached->gotoFrameAndPlay(0, false);
    Node* lit = shine->getChildByName("lit");
    EXPECT_FALSE(lit->isVisible());
    // The root has no parent yet, so this reference keeps it alive through the passes until
    // addChild takes it over.
    root->retain();
    et::advance(1.5);  // actions of a node outside the running scene wait
    EXPECT_EQ(attached->getCurrentFrame(), 0);
    Director::getInstance()->runWithScene(Scene::create());
    et::runPasses(1);
    Director::getInstance()->getRunningScene()->addChild(root);
    root->release();
    et::advance(1.5);
    EXPECT_EQ(attached->getCurrentFrame(), 80);
    EXPECT_TRUE(lit->isVisible());
}

}  // namespace

namespace {

TEST_F(TimelineTest, ObserversHearPlaysOfNamedAnimationsOnly) {
    std::vector<std::string> plays;
    // Observers belong to the class and not to one timeline. This one writes to a local vector, so
    // it has to be removed before the test returns.
    const int id = Timeline::addPlayObserver([&](const Timeline::PlayRecord& r) {
        plays.push_back(r.node + " " + r.animation + (r.loop ? " loop" : ""));
    });
    EXPECT_TRUE(timeline->play("GetStar", false));
    timeline->gotoFrameAndPlay(0, true);
    EXPECT_FALSE(timeline->play("NoSuch", true));
    EXPECT_TRUE(timeline->play("AllStar", true));
    Timeline::removePlayObserver(id);
    timeline->play("GetStar", false);
    // Missing here are the play by frame number, the refused name and the play after the removal.
    EXPECT_EQ(plays, (std::vector<std::string>{star->getName() + " GetStar", star->getName() + " AllStar loop"}));
}

}  // namespace
