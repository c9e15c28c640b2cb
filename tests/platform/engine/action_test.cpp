/*
 * Runs actions on nodes of a running scene and checks what they do to position, scale, rotation,
 * colour and opacity. The fixture installs a view and puts a scene on the director, since actions
 * wait while their node is outside the scene. A test starts its actions, moves time on through
 * passes of the test kit and compares the node with values worked out by hand. The counts of
 * running actions show whether an action ended when it should.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/testing/TestKit.h"

using namespace engine;
namespace et = engine::testing;

namespace {

class ActionTest : public ::testing::Test {
protected:
    ActionTest() {
        et::installView(Size(1136, 640), Size(1136, 640));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        et::runPasses(1);
    }

    // The cases without a setup rely on what a new node starts with: scale 1, rotation 0, full
    // opacity and white. The scene holds the node, so the returned pointer stays good through the
    // passes.
    Node* addNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }

    // Built before the constructor's body runs, so the engine is up when the view and the scene
    // are set.
    et::EngineScope scope;
    Scene* scene = nullptr;
};

struct EndCase {
    const char* name;
    std::function<void(Node*)> setup;
    // A function and not a finished action, so each action is created right before it is run and
    // doesn't lie in the table unowned while earlier cases run their passes.
    std::function<Action*()> make;
    std::function<void(Node*, float t)> check;  // t = 0.5 halfway, 1 at the end
};

void expectPos(Node* n, float x, float y) {
    EXPECT_NEAR(n->getPositionX(), x, 1e-3);
    EXPECT_NEAR(n->getPositionY(), y, 1e-3);
}

TEST_F(ActionTest, EachKindReachesItsEndValueOnTheClock) {
    auto none = [](Node*) {};
    // Some expected values are less than obvious. ScaleBy multiplies, so from 2 by 0.9 it ends at
    // 1.8. RotateTo from 350 to 10 turns by +20 and not by -340: it stands at 360 halfway and ends
    // at 370, without being wrapped back to 10.
    const EndCase cases[] = {
        {"MoveTo", [](Node* n) { n->setPosition(10, 10); }, [] { return MoveTo::create(1, Vec2(110, 210)); },
         [](Node* n, float t) { expectPos(n, 10 + 100 * t, 10 + 200 * t); }},
        {"MoveBy", [](Node* n) { n->setPosition(10, 10); }, [] { return MoveBy::create(1, Vec2(-20, 40)); },
         [](Node* n, float t) { expectPos(n, 10 - 20 * t, 10 + 40 * t); }},
        {"ScaleTo pair", none, [] { return ScaleTo::create(1, 1.2f, 0.8f); },
         [](Node* n, float t) {
             EXPECT_NEAR(n->getScaleX(), 1 + 0.2f * t, 1e-4);
             EXPECT_NEAR(n->getScaleY(), 1 - 0.2f * t, 1e-4);
         }},
        {"ScaleTo 0 in 0 s", none, [] { return ScaleTo::create(0, 0); },
         [](Node* n, float) { EXPECT_EQ(n->getScale(), 0.0f); }},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(1, 0.9f); },
         [](Node* n, float t) { EXPECT_NEAR(n->getScale(), 2 - 0.2f * t, 1e-4); }},
        {"RotateTo takes the short way", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 10); },
         [](Node* n, float t) { EXPECT_NEAR(n->getRotation(), 350 + 20 * t, 1e-3); }},
        {"RotateBy -360", none, [] { return RotateBy::create(1, -360); },
         [](Node* n, float t) { EXPECT_NEAR(n->getRotation(), -360 * t, 1e-3); }},
        {"FadeTo 0 in 0 s", none, [] { return FadeTo::create(0, 0); },
         [](Node* n, float) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeOut", none, [] { return FadeOut::create(1); },
         [](Node* n, float t) { EXPECT_NEAR(n->getOpacity(), 255 * (1 - t), 1); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
         [](Node* n, float t) { EXPECT_NEAR(n->getOpacity(), 255 * t, 1); }},
        {"TintBy darkens", none, [] { return TintBy::create(1, -255, -255, -255); },
         [](Node* n, float t) { EXPECT_NEAR(n->getColor().r, 255 * (1 - t), 1); }},
        {"TintTo", [](Node* n) { n->setColor(Color3B(0, 0, 0)); }, [] { return TintTo::create(1, 255, 100, 0); },
         [](Node* n, float t) {
             // Channels are whole numbers, so 255 * 0.5 = 127.5 can't be met exactly; the
             // tolerance of 1 allows rounding either way.
             EXPECT_NEAR(n->getColor().r, 255 * t, 1);
             EXPECT_NEAR(n->getColor().g, 100 * t, 1);
         }},
        {"BezierTo", [](Node* n) { n->setPosition(0, 0); },
         [] { return BezierTo::create(1, BezierConfig{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)}); },
         [](Node* n, float t) {
             // The config's first point is the end and the other two are the control points. At
             // 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8, so x = 3/8 * 100 + 1/8 * 100 = 50
             // and y = 3/8 * 100 + 3/8 * 100 = 75.
             if (t == 1) expectPos(n, 100, 0);
             else expectPos(n, 50, 75);  // the cubic at 0.5
         }},
        {"EaseBounceOut ends on the target", [](Node* n) { n->setPosition(0, 0); },
         [] { return EaseBounceOut::create(MoveTo::create(1, Vec2(100, 0))); },
         [](Node* n, float t) {
             // Comparing t for equality is exact, because the loop below passes only the literals
             // 0.5 and 1.
             if (t == 1) expectPos(n, 100, 0);
             else EXPECT_NEAR(n->getPositionX(), 100 * ActionEase::ease(ActionEase::Curve::BounceOut, 0.5f), 1e-3);
         }},
        {"EaseBackIn ends on the target", [](Node* n) { n->setPosition(0, 0); },
         [] { return EaseBackIn::create(MoveTo::create(1, Vec2(100, 0))); },
         [](Node* n, float t) {
             if (t == 1) expectPos(n, 100, 0);
             else EXPECT_LT(n->getPositionX(), 0.0f);  // backs off first
         }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        c.setup(node);
        Action* action = c.make();
        node->runAction(action);
        // The static_cast checks nothing, so every case added to the table has to make a
        // FiniteTimeAction.
        float duration = static_cast<FiniteTimeAction*>(action)->getDuration();
        if (duration > 0) {
            // Half the time in steps of a twentieth, 0.5 s in steps of 0.05 s for a 1 s action, so
            // the first check meets the action halfway and still running.
            et::advance(duration / 2, duration / 20);
            c.check(node, 0.5f);
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
            et::advance(duration / 2, duration / 20);
        } else {
            // An action of no length has no halfway point; a single pass must set the end value
            // and end it.
            et::runPasses(1);
        }
        c.check(node, 1.0f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, EasingCurvesStartAndEndInPlace) {
    using C = ActionEase::Curve;
    // A curve may leave the range from 0 to 1 on its way, but one that is off at the ends would
    // make a node jump at the start or miss its target.
    for (C curve : {C::BounceIn, C::BounceOut, C::ExponentialIn, C::ExponentialOut, C::BackIn, C::BackOut,
                    C::ElasticIn, C::ElasticOut}) {
        SCOPED_TRACE(static_cast<int>(curve));
        EXPECT_NEAR(ActionEase::ease(curve, 0), 0, 1e-3);
        EXPECT_NEAR(ActionEase::ease(curve, 1), 1, 1e-3);
    }
    EXPECT_GT(ActionEase::ease(C::ElasticOut, 0.1f), 1.0f);  // overshoots early
    EXPECT_LT(ActionEase::ease(C::ExponentialIn, 0.5f), 0.05f);
}

TEST_F(ActionTest, SequenceCallbacksFireWhenTheirTimeComes) {
    Node* node = addNode();
    std::vector<std::string> log;
    double now = 0;
    // The label is captured by value because it is a parameter of mark, gone when the callback
    // runs. The log and the time live as long as the test and are captured by reference, so the
    // callback reads the time as it is then.
    auto mark = [&](const char* what) { return CallFunc::create([&log, &now, what] {
        // Rounds to tenths of a second, so 0.4 is logged as 4 despite small errors in the sum.
        log.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(now * 10 + 0.5)));
    }); };
    node->runAction(Sequence::create({mark("start"), DelayTime::create(0.5f), mark("half"),
                                      MoveBy::create(0.5f, Vec2(10, 0)), mark("end")}));
    for (int i = 0; i < 12; ++i) {
        et::runPasses(1, 0.1f);
        // Read after the pass, so a callback logs the time of the pass before it. The one due at
        // 0.5 s runs in the fifth pass and logs 0.4, hence "half@4".
        now = scope.clock().now();
    }
    // Each callback runs in the pass whose time reaches it (the log reads the time before the pass).
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "half@4", "end@9"}));
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestAndReverses) {
    Node* node = addNode();
    auto* spawn = Spawn::create({ScaleBy::create(0.3f, 1.1f), TintBy::create(0.3f, -255, -255, -255),
                                 MoveBy::create(0.6f, Vec2(60, 0))});
    // The parts run side by side, so the longest one gives 0.6 s. The two that need 0.3 s keep
    // their end values for the rest, as the checks after the first 0.6 s show.
    EXPECT_NEAR(spawn->getDuration(), 0.6f, 1e-6);
    node->runAction(Sequence::create({spawn, spawn->reverse()}));
    et::advance(0.6, 0.05f);
    EXPECT_NEAR(node->getScale(), 1.1f, 1e-4);
    EXPECT_EQ(node->getColor(), Color3B(0, 0, 0));
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    et::advance(0.6, 0.05f);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(node->getColor(), Color3B(255, 255, 255));
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // MoveTo knows where to go but not where it came from, so it has no reverse and gives null.
    // One such part is enough to make the reverse of a whole sequence null.
    EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Vec2()), MoveTo::create(1, Vec2())})->reverse(), nullptr);
}

TEST_F(ActionTest, RepeatCountsAndRepeatForeverKeepsGoing) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { ++calls; })}), 3));
    Node* swing = addNode();
    auto* forever = RepeatForever::create(Sequence::create({RotateBy::create(0.5f, 10), RotateBy::create(0.5f, -10)}));
    forever->setTag(7);
    swing->runAction(forever);
    // Three rounds of 0.2 s are over after 0.6 s, well inside this second. The swing needs 0.5 s
    // each way, so it is back at 0 at the same moment.
    et::advance(1.0, 0.1f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(swing->getRotation(), 0, 1e-3);
    // 3.25 s in all, which is 0.25 s into the fourth swing: half of the 0.5 s turn by 10, so 5.
    et::advance(2.25, 0.05f);
    EXPECT_NEAR(swing->getRotation(), 5, 1e-2);
    EXPECT_EQ(swing->getActionByTag(7), forever);
    EXPECT_EQ(swing->getNumberOfRunningActionsByTag(7), 1u);
    swing->stopActionByTag(7);
    EXPECT_EQ(swing->getNumberOfRunningActions(), 0u);
    // Repeating zero times is refused with null when the action is created.
    EXPECT_EQ(Repeat::create(DelayTime::create(1), 0), nullptr);
}

TEST_F(ActionTest, StopAllFromInsideACallbackEndsTheSequence) {
    Node* node = addNode();
    bool after = false;
    node->runAction(Sequence::create({CallFunc::create([node] { node->stopAllActions(); }),
                                      CallFunc::create([&] { after = true; })}));
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    et::runPasses(3);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The move was started after the sequence, and the callback stopped it before it had any
    // effect on the position.
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(ActionTest, RemoveSelfFreesTheNodeAfterTheStep) {
    // Reports its own destruction through a flag that belongs to the test, because the node can't
    // be asked any more once it is gone.
    struct Watched : Node {
        bool* freed;
        explicit Watched(bool* f) : freed(f) {}
        ~Watched() override { *freed = true; }
    };
    bool freed = false;
    auto* node = new Watched(&freed);
    scene->addChild(node);
    // Gives up the reference that came with new. The scene is then the only owner, and removing
    // the node from it can free the node.
    node->release();
    bool called = false, afterRemoval = false;
    node->runAction(Sequence::create({FadeOut::create(0.2f), CallFunc::create([&] { called = true; }),
                                      RemoveSelf::create(), CallFunc::create([&] { afterRemoval = true; })}));
    et::advance(0.1, 0.1f);
    EXPECT_FALSE(freed);
    // The fade ends at 0.2 s. The callback and the removal take no time, so both follow within
    // this same pass.
    et::advance(0.1, 0.1f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(afterRemoval);  // the removal cleans the node up, which stops its actions
    EXPECT_TRUE(freed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, NumberOfRunningActionsAndStopByTagOrAll) {
    Node* node = addNode();
    Action* a = node->runAction(MoveBy::create(1, Vec2(1, 0)));
    a->setTag(1);
    Action* b = node->runAction(FadeOut::create(1));
    b->setTag(1);
    node->runAction(DelayTime::create(1));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(1), 2u);
    // Stops one action per call, although two carry the tag: 3 running become 2.
    // stopAllActionsByTag below clears the whole tag and leaves only the delay, which has none of
    // it.
    node->stopActionByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->runAction(a);  // ended actions may run again
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Asks the manager for its total as well, so an entry left behind for the node would show.
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionStartedInsideAPassCountsFromThatMoment) {
    Node* early = addNode();
    Node* inPass = addNode();
    early->runAction(MoveBy::create(1, Vec2(100, 0)));  // between passes: the next pass's time counts
    Director::getInstance()->getScheduler()->scheduleOnce(
        [inPass](float) { inPass->runAction(MoveBy::create(1, Vec2(100, 0))); }, inPass, 0, "start");
    et::runPasses(1, 0.5f);
    EXPECT_NEAR(early->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(inPass->getPositionX(), 0, 1e-3);  // started after the clock moved in this pass
    // Two passes of 0.5 s make up exactly the second that the move needs, so it ends here with
    // nothing counted from the pass in which it was started.
    et::runPasses(2, 0.5f);
    EXPECT_NEAR(inPass->getPositionX(), 100, 1e-3);
    EXPECT_EQ(inPass->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOutOfTheScene) {
    Node* node = Node::create();
    // Outside the scene nothing else keeps the node over the passes, so the test holds it until
    // the scene has taken it, and releases it only then.
    node->retain();
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    et::advance(0.5, 0.1f);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene->addChild(node);
    node->release();
    et::advance(1.0, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}

TEST_F(ActionTest, CloneRunsOnAnotherNodeIndependently) {
    Node* a = addNode();
    Node* b = addNode();
    auto* move = MoveBy::create(1, Vec2(10, 0));
    a->runAction(move);
    b->runAction(move);  // already running: refused
    // The clone brings its own state, so it can run while the first action is still busy on the
    // other node.
    b->runAction(move->clone());
    et::advance(1.0, 0.25f);
    EXPECT_NEAR(a->getPositionX(), 10, 1e-4);
    // 10 and not 20: only the clone moved this node, and the refused call added nothing.
    EXPECT_NEAR(b->getPositionX(), 10, 1e-4);
}

}  // namespace
