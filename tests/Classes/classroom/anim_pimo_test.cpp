/*
 * Drives the mascot animations on the shipped layouts by stepping the engine clock and looking at
 * which animation is current. Most tests play through an AnimPimoManager, as an idle loop with
 * extras, a sequence or a single play, with Listener gathering the completion reports. One test
 * creates AnimPimo directly to count its talk bubbles, and the last reaches a manager through
 * SubjectPageScene. Managers made here put their pictures into the fixture's container and are
 * shut down before they are destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../examine/ExamineTestKit.h"
#include "classroom/AnimPimo.h"
#include "engine/2d/Scene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "examine/ExamineBoardUtil.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace {

struct Listener : AnimPimoManager::IDelegate {
    void OnAnimComplete(int number) override { heard.push_back(number); }
    std::vector<int> heard;
};

CUtlVector<int> Ints(std::initializer_list<int> values) {
    CUtlVector<int> out;
    for (int v : values) out.AddToTail(v);
    return out;
}

class AnimPimoTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = examinetest::RunShippedScene();
        container = engine::Node::create();
        container->setPosition(engine::Vec2(568, 320));
        scene->addChild(container);
        // A fixed seed makes draws from these engines repeat from run to run, which keeps the
        // random checks stable.
        Vesk::SeedRandomEngines(7);
    }
    void TearDown() override { ResourceUtil::setFileNamePath(""); }

    // Runs the clock for that long, noting every animation that comes up in the container.
    std::vector<int> Watch(AnimPimoManager& manager, double seconds) {
        std::vector<int> shown;
        // The animation already up when watching starts is not listed; only later changes are.
        AnimPimo* last = manager.GetCurrent();
        for (double t = 0; t < seconds; t += 0.05) {
            engine::testing::runPasses(1, 0.05f);
            AnimPimo* now = manager.GetCurrent();
            // Changes are told by pointer, so a new object with the same number is listed again. A
            // gap without an animation is not listed, but whatever follows it counts as a change.
            if (now != last && now) {
                shown.push_back(now->GetNumber());
            }
            last = now;
        }
        return shown;
    }

    engine::testing::EngineScope scope;
    engine::Scene* scene = nullptr;
    engine::Node* container = nullptr;
    Listener listener;
};

TEST_F(AnimPimoTest, IdleExtrasComeAsPermutationsWithTheMainLoopBetween) {
    AnimPimoManager manager(container, &listener);
    manager.Play(1, Ints({2, 4, 5}), 3);
    EXPECT_EQ(manager.GetCurrent()->GetNumber(), 1);
    const std::vector<int> shown = Watch(manager, 4.2 * 9);
    ASSERT_GE(shown.size(), 18u);
    for (size_t i = 0; i + 1 < 18; i += 2) {
        EXPECT_NE(shown[i], 1) << i;
        EXPECT_EQ(shown[i + 1], 1) << "main again after the extra " << shown[i];
    }
    for (size_t round = 0; round < 3; ++round) {
        // Extras sit at every second place, so round 1 takes places 6, 8 and 10. Sorting removes
        // the random order and leaves the check that each extra comes once per round.
        std::vector<int> extras = {shown[round * 6], shown[round * 6 + 2], shown[round * 6 + 4]};
        std::sort(extras.begin(), extras.end());
        EXPECT_EQ(extras, (std::vector<int>{2, 4, 5})) << "round " << round;
    }
    EXPECT_TRUE(listener.heard.empty());
    manager.Shutdown();
}

TEST_F(AnimPimoTest, ATouchOnTheMainAnimationPlaysAnExtraAndRestartsTheInterval) {
    AnimPimoManager manager(container, &listener);
    manager.Play(1, Ints({2, 4, 5}), 3);
    // Two seconds stay below the 3 given to Play, so the extra seen next comes from the touch, not
    // from the timer.
    engine::testing::advance(2.0);
    EXPECT_GT(manager.GetElapsed(), 1.5f);
    ASSERT_TRUE(engine::testing::tap("touch_box"));
    const int extra = manager.GetCurrent()->GetNumber();
    EXPECT_TRUE(extra == 2 || extra == 4 || extra == 5) << extra;
    EXPECT_LT(manager.GetElapsed(), 0.2f);
    ASSERT_TRUE(engine::testing::tap("touch_box"));
    EXPECT_EQ(manager.GetCurrent()->GetNumber(), extra) << "a touch on an extra does nothing";
    manager.Shutdown();
}

TEST_F(AnimPimoTest, ASequenceIsHeardInOrderAndEndsOnItsLastPicture) {
    AnimPimoManager manager(container, &listener);
    manager.Play(Ints({11, 12}));
    const std::vector<int> shown = Watch(manager, 4);
    // 11 is up before watching starts, so 12 is the one change seen, while the listener hears
    // both.
    EXPECT_EQ(shown, std::vector<int>{12});
    EXPECT_EQ(listener.heard, (std::vector<int>{11, 12}));
    EXPECT_EQ(manager.GetCurrent()->GetNumber(), 12);
    manager.Shutdown();
    EXPECT_EQ(container->getChildrenCount(), 0u);
}

TEST_F(AnimPimoTest, ASinglePlayReportsOnlyWhenNotLooped) {
    const struct {
        bool loop;
        std::vector<int> heard;
    } cases[] = {{false, {3}}, {true, {}}};
    for (const auto& c : cases) {
        Listener heard;
        // Declared after its listener and so destroyed before it, which keeps the listener pointer
        // valid for the manager's whole life.
        AnimPimoManager manager(container, &heard);
        manager.Play(3, c.loop);
        engine::testing::advance(2.5);
        EXPECT_EQ(heard.heard, c.heard) << c.loop;
        manager.Shutdown();
    }
}

TEST_F(AnimPimoTest, OneBubbleShowsEachWithTheSameChance) {
    const struct {
        int number;
        int bubbles;
    } cases[] = {{1, 2}, {2, 5}, {6, 0}};
    for (const auto& c : cases) {
        std::vector<int> counts(5, 0);
        // Gives each bubble an expected count of 100: 200 plays for two bubbles, 500 for five.
        // Without bubbles there are still 100 plays.
        const int plays = 100 * std::max(1, c.bubbles);
        for (int i = 0; i < plays; ++i) {
            AnimPimo* pimo = AnimPimo::create();
            ASSERT_TRUE(pimo->Init(nullptr, c.number, true));
            // The talk count is the last bubble's index: 4 for five bubbles, -1 for none.
            EXPECT_EQ(pimo->GetTalkCount(), c.bubbles - 1);
            int visible = 0;
            for (int b = 0; b < 5; ++b) {
                engine::Node* talk = ExamineBoardUtil::FindNode(pimo->GetLayout(), "talk_" + std::to_string(b));
                if (talk && talk->isVisible()) {
                    ++visible;
                    ++counts[b];
                }
            }
            EXPECT_EQ(visible, c.bubbles > 0 ? 1 : 0);
        }
        for (int b = 0; b < c.bubbles; ++b) {
            // Forty either way is more than four standard deviations, which are about 7 for 200
            // plays and 9 for 500, so an even draw fits easily.
            EXPECT_GT(counts[b], 60) << "anim " << c.number << " bubble " << b;
            EXPECT_LT(counts[b], 140) << "anim " << c.number << " bubble " << b;
        }
    }
}

TEST_F(AnimPimoTest, AShutdownManagerHearsNoMoreTicks) {
    auto* manager = new AnimPimoManager(container, &listener);
    manager->Play(1, Ints({2}), 1);
    manager->Shutdown();
    delete manager;
    // Two seconds go past the interval of 1, so a tick still registered would reach the deleted
    // manager here.
    engine::testing::advance(2);
    EXPECT_EQ(container->getChildrenCount(), 0u);
}

}  // namespace

#include "classroom/SubjectPageScene.h"

namespace {

TEST_F(AnimPimoTest, ASubjectSceneIdlesItsMascotAndAMissingLayoutAddsNothing) {
    SubjectPageScene* layer = nullptr;
    engine::Scene* subject = SubjectPageScene::createScene(&layer);
    ASSERT_NE(layer, nullptr);
    layer->retain();  // looked at after its scene has gone
    EXPECT_EQ(layer->getParent(), subject);
    EXPECT_EQ(layer->LoadScene("no-such-subject"), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->GetMascot(), nullptr);
    engine::Director::getInstance()->replaceScene(subject);
    engine::testing::runPasses(1);
    ASSERT_NE(layer->LoadScene("yuwen"), nullptr);
    ASSERT_NE(layer->GetMascot(), nullptr);
    EXPECT_EQ(layer->GetMascot()->GetMode(), AnimPimoManager::kIdle);
    EXPECT_EQ(layer->GetMascot()->GetCurrent()->GetNumber(), 1);
    // Long enough for an extra to replace animation 1; which one is random, so any of the three
    // will do.
    engine::testing::advance(15.2);
    const int extra = layer->GetMascot()->GetCurrent()->GetNumber();
    EXPECT_TRUE(extra == 2 || extra == 4 || extra == 5) << extra;
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The pass lets the scene change take effect. The layer outlives it through the reference
    // taken above, which is given back at the end.
    engine::testing::runPasses(1);
    EXPECT_EQ(layer->GetMascot(), nullptr) << "the exit shuts the mascot down";
    layer->release();
}

}  // namespace
