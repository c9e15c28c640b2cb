// The answer fish on the manual clock at 1/60 s with seeded randoms: speeds, facing, swimming and the wrap,
// nearness, the speed-up, and the verdicts with their animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "RozOdorTestKit.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/widgets/Widget.h"
#include "rozodor/RozOdorGameItem.h"

namespace {

using namespace rozodortest;

constexpr float kStep = 1.0f / 60.0f;
// The right edge of the water; with a fish 100 wide the wrap's outer bound is 100 + 1136 = 1236.
constexpr float kWidth = 1136.0f;

// Judges every tap by its flag, as the play scene would.
struct Judge : RozOdorGameItem::IDelegate {
    // The verdict is given inside the click callback, so when a tap returns the fish is already
    // answered and its sound already asked for.
    void OnClickGameItem(RozOdorGameItem* fish) override {
        calls.push_back("click " + fish->GetAnswer());
        if (right) {
            fish->Success();
        } else {
            fish->Fail();
        }
    }
    void OnActionCompleted(bool ok) override {
        calls.push_back(ok ? "done right" : "done wrong");
        // Taken at the moment of the report, because afterwards the fish has left its parent;
        // without a lastFish it is false.
        parentAtDone = lastFish && lastFish->getParent() != nullptr;
    }
    Strings calls;
    bool right = false;
    // Holds no reference; the fixture's list keeps the fish alive.
    RozOdorGameItem* lastFish = nullptr;
    bool parentAtDone = false;
};

class AnswerFishTest : public RozOdorFixture {
protected:
    void TearDown() override {
        // Balances the retain in Make. A test that releases fish itself must also take them out of
        // the list, or they would be released twice here.
        for (RozOdorGameItem* fish : held) fish->release();
        held.clear();
        RozOdorFixture::TearDown();
    }
    // A new fish held by the test, as the scene's lists hold theirs.
    RozOdorGameItem* Make(const std::string& answer = "15") {
        RozOdorGameItem* fish = RozOdorGameItem::CreateItem(&judge, answer);
        EXPECT_NE(fish, nullptr);
        // The reference from creation is gone after a pass, as the pool test's count of 1 shows,
        // so this one keeps the fish alive outside a scene.
        fish->retain();
        held.push_back(fish);
        return fish;
    }
    RozOdorGameItem* Swimming(const std::string& answer = "15") {
        RozOdorGameItem* fish = Make(answer);
        // Entering the scene draws a direction, so a test that needs a certain velocity sets it
        // after this call.
        scene->addChild(fish);
        engine::testing::runPasses(1);
        return fish;
    }
    static engine::Node* Text(RozOdorGameItem* fish) { return fish->GetBody()->getChildByName("Text_1"); }
    static bool HasChild(RozOdorGameItem* fish, const std::string& name) {
        // Looks at the fish's own children, not the body's: the effects sit beside the body and
        // can be seen while the body is hidden or scaled.
        for (engine::Node* child : fish->getChildren()) {
            if (child->getName() == name) return true;
        }
        return false;
    }
    bool TapFish(RozOdorGameItem* fish) {
        engine::Node* button = fish->GetBody()->getChildByName("Button_1");
        // False means there is no button. True says only that a tap was sent to its centre, not
        // that the fish accepted it, so disabled and answered fish give true as well.
        if (!button) return false;
        engine::testing::tapAt(engine::testing::worldCenter(button));
        return true;
    }

    Judge judge;
    // One reference for each entry, including fish that were added to the scene or have left it.
    std::vector<RozOdorGameItem*> held;
};

TEST_F(AnswerFishTest, BodiesAndPlacesAreDrawnWithinTheWater) {
    std::set<std::string> bodies;
    // With five bodies drawn evenly, the chance that 120 draws miss one of them is about one in a
    // hundred billion.
    for (int i = 0; i < 120; ++i) {
        RozOdorGameItem* fish = Make();
        bodies.insert(fish->GetBody()->getName());
        const engine::Size size = fish->GetItemSize();
        const engine::Vec2 at = fish->GetBodyPosition();
        ASSERT_GT(size.width, 0);
        EXPECT_EQ(size.height, 60);
        // The place keeps one full width from either edge: a body 100 wide lies between x 100 and
        // 1036.
        EXPECT_GE(at.x, size.width);
        EXPECT_LE(at.x, kWidth - size.width);
        EXPECT_GE(at.y, 60);
        EXPECT_LE(at.y, 470);
        EXPECT_FLOAT_EQ(fish->GetSpeed(), 5.0f) << "until a level is set";
    }
    EXPECT_EQ(bodies, (std::set<std::string>{"yu1", "yu2", "yu3", "yu4", "yu5"}));
}

TEST_F(AnswerFishTest, SpeedsByLevelIndexAndTheFacingOfEachDirection) {
    struct Case {
        int level;
        float lo, hi;
    };
    // The ranges are half open and two wide. An index outside 0 to 2 gets the range of index 0, as
    // 3 and 7 show.
    const Case cases[] = {{0, 1.5f, 3.5f}, {1, 2.5f, 4.5f}, {2, 3.5f, 5.5f}, {3, 1.5f, 3.5f}, {7, 1.5f, 3.5f}};
    for (const Case& c : cases) {
        // Both start outside every range in the table, so the first fish replaces them.
        float least = 100, most = 0;
        int left = 0;
        for (int i = 0; i < 150; ++i) {
            RozOdorGameItem* fish = Make("7+8");
            fish->SetLevel(c.level);
            least = std::min(least, fish->GetSpeed());
            most = std::max(most, fish->GetSpeed());
            scene->addChild(fish);  // entering: the answer is shown and a direction drawn
            const float v = fish->GetVelocity();
            ASSERT_FLOAT_EQ(std::fabs(v), fish->GetSpeed());
            const float facing = v > 0 ? 1.0f : -1.0f;
            EXPECT_EQ(fish->GetBody()->getScaleX(), facing);
            EXPECT_EQ(Text(fish)->getScaleX(), facing) << "mirrored twice: readable";
            EXPECT_EQ(TextOf(fish->GetBody(), "Text_1"), "7+8");
            left += v < 0;
            // The test's list still holds the fish; taking it out keeps one fish in the scene at a
            // time.
            fish->removeFromParent();
        }
        EXPECT_GE(least, c.lo) << c.level;
        EXPECT_LT(most, c.hi) << c.level;
        // The bounds above would also pass for a constant speed; these two demand that the range
        // is used. With even draws, 150 fish miss the lowest tenth of the range about once in
        // seven million runs.
        EXPECT_LT(least, c.lo + 0.2f) << c.level;
        EXPECT_GT(most, c.hi - 0.2f) << c.level;
        // An even draw gives about 75 of 150 to the left; 41 to 109 is more than five standard
        // deviations either way.
        EXPECT_GT(left, 40) << c.level;
        EXPECT_LT(left, 110) << c.level;
    }
}

TEST_F(AnswerFishTest, AFixedStepPerUpdateAndTheWrapAtBothEdges) {
    RozOdorGameItem* fish = Swimming();
    const float w = fish->GetItemSize().width;
    struct Case {
        float velocity;
        float x;
        float after;
    };
    // The wrap depends on the direction as well as the place. With w = 100 the fourth fish is
    // beyond the right edge at 1241 but swims left, so it takes a plain step to 1238.5 instead of
    // being moved. A wrap sets the place without adding a step: the first row lands on 1236
    // exactly.
    const Case cases[] = {
        {-2.5f, -1000, w + kWidth},          // swimming left beyond the left edge: at once to the right
        {2.5f, -1000, -997.5f},              // swimming right: it comes in from the left
        {2.5f, w + kWidth + 1, -w},          // beyond the right edge: back to the left
        {-2.5f, w + kWidth + 5, w + kWidth + 2.5f},
        {2.5f, -w - 5, -w - 2.5f},
    };
    for (const Case& c : cases) {
        fish->SetVelocity(c.velocity);
        fish->SetBodyPosition({c.x, 200});
        fish->Update(kStep);
        EXPECT_FLOAT_EQ(fish->GetBodyPosition().x, c.after) << c.velocity << " " << c.x;
        EXPECT_FLOAT_EQ(fish->GetBodyPosition().y, 200);
    }
    // From x = -1000 at 2.5 a step, the fish needs about (1000 - w) / 2.5 updates to show.
    fish->SetVelocity(2.5f);
    fish->SetBodyPosition({-1000, 200});
    int updates = 0;
    // The cap ends the loop if the fish never comes in. With w = 100 it takes 900 / 2.5 = 360
    // updates, and the tolerance of 1 allows for the last part step.
    while (fish->GetBodyPosition().x < -w && updates < 1000) {
        fish->Update(0.5f);  // the step does not scale with the time
        ++updates;
    }
    EXPECT_NEAR(updates, (1000 - w) / 2.5f, 1.0f);
}

TEST_F(AnswerFishTest, NearOnlyWithCloseVelocitiesAndCloseBodies) {
    RozOdorGameItem* a = Swimming();
    RozOdorGameItem* b = Swimming();
    // The bodies are drawn at random and may differ in width; the limit across is measured by the
    // wider one, whichever fish is asked.
    const float w = std::max(a->GetItemSize().width, b->GetItemSize().width);
    struct Case {
        float va, vb;
        float dx, dy;
        bool near;
    };
    // All three conditions must hold: velocity difference truncated to at most 1, and distances
    // across and up below two thirds of the size. With w = 120 the limit across is 80, so 80 is
    // not near and 79 is. Velocities 1.5 and -1.5 differ by 3, so fish passing each other in the
    // same place are not near.
    const Case cases[] = {
        {2.9f, 1.5f, 10, 10, true},         // truncated difference 1
        {3.6f, 1.5f, 10, 10, false},        // truncated difference 2
        {1.5f, 3.6f, 0, 0, false},
        {-2.9f, -1.5f, -20, 5, true},
        {1.5f, -1.5f, 0, 0, false},
        {2.9f, 1.5f, std::ceil(w * 2 / 3), 0, false},
        {2.9f, 1.5f, std::floor(w * 2 / 3 - 1), 0, true},
        {2.9f, 1.5f, -std::ceil(w * 2 / 3), 0, false},
        {2.9f, 1.5f, 0, 40, false},         // 2/3 of 60 is 40
        {2.9f, 1.5f, 0, -39.5f, true},      // truncated to 39
    };
    for (const Case& c : cases) {
        a->SetVelocity(c.va);
        b->SetVelocity(c.vb);
        a->SetBodyPosition({500, 200});
        b->SetBodyPosition({500 + c.dx, 200 + c.dy});
        EXPECT_EQ(a->IsNear(b), c.near) << c.va << " " << c.vb << " " << c.dx << " " << c.dy;
        EXPECT_EQ(b->IsNear(a), c.near) << "either way round";
    }
    // These velocities at one place are near by the first row of the table, so only the speed-up
    // can change the answer.
    a->SetVelocity(2.9f);
    b->SetVelocity(1.5f);
    b->SetBodyPosition({500, 200});
    a->SpeedUp(true);
    EXPECT_FALSE(a->IsNear(b)) << "not while this one speeds up";
    EXPECT_TRUE(b->IsNear(a)) << "the other's speed-up does not count";
    EXPECT_FALSE(a->IsNear(a));
    EXPECT_FALSE(a->IsNear(nullptr));
}

TEST_F(AnswerFishTest, ASpeedUpGoesAcrossWithTheFishAndUpOrDownByItsPlace) {
    RozOdorGameItem* fish = Swimming();
    struct Case {
        float y;
        bool up;
        float velocity;
        float across, upDown;
    };
    // The part across takes the sign of the velocity. Up or down follows the request only between
    // the edges: 440 still goes up when asked, 441 already goes down.
    const Case cases[] = {
        {480, true, 2, 1.7f, -1}, {480, false, 2, 1.7f, -1},  // near the top: always down
        {40, false, -2, -1.7f, 1}, {40, true, -2, -1.7f, 1},  // near the bottom: always up
        {200, false, 2, 1.7f, -1}, {200, true, 2, 1.7f, 1},
        {441, true, 2, 1.7f, -1},  {440, true, 2, 1.7f, 1},
    };
    for (const Case& c : cases) {
        fish->SetVelocity(c.velocity);
        fish->SetBodyPosition({500, c.y});
        fish->SpeedUp(c.up);
        EXPECT_TRUE(fish->IsSpeedUp());
        EXPECT_FLOAT_EQ(fish->GetSpeedUpX(), c.across) << c.y << " " << c.up;
        EXPECT_FLOAT_EQ(fish->GetSpeedUpY(), c.upDown) << c.y << " " << c.up;
    }
    // One second of 1/60 s updates: faster across and moving up, then the plain step again.
    fish->SetVelocity(2);
    fish->SetBodyPosition({300, 200});
    fish->SpeedUp(true);
    for (int i = 0; i < 30; ++i) fish->Update(kStep);
    // Each update adds the velocity and the extra, 2 + 1.7 = 3.7, so 30 updates give 300 + 111 =
    // 411; upwards it is 1 an update, 200 to 230.
    EXPECT_NEAR(fish->GetBodyPosition().x, 300 + 30 * 3.7f, 0.01f);
    EXPECT_NEAR(fish->GetBodyPosition().y, 230, 0.01f);
    int more = 0;
    // The cap keeps a speed-up that never ends from hanging the test.
    while (fish->IsSpeedUp() && more < 100) {
        fish->Update(kStep);
        ++more;
    }
    // Sixty steps of 1/60 s add up to one second only within rounding, so the end may fall one
    // update early or late.
    EXPECT_NEAR(30 + more, 60, 1) << "a speed-up lasts one second";
    const float x = fish->GetBodyPosition().x;
    const float y = fish->GetBodyPosition().y;
    fish->Update(kStep);
    EXPECT_FLOAT_EQ(fish->GetBodyPosition().x, x + 2);
    EXPECT_FLOAT_EQ(fish->GetBodyPosition().y, y);
    // Outside the band it speeds up across only.
    fish->SetBodyPosition({300, 20});
    fish->SpeedUp(false);
    fish->Update(kStep);
    EXPECT_FLOAT_EQ(fish->GetBodyPosition().y, 20);
    // The extra across still counts: 300 + 2 + 1.7.
    EXPECT_FLOAT_EQ(fish->GetBodyPosition().x, 303.7f);
}

TEST_F(AnswerFishTest, AWrongAnswerDimsTheFishThenItCanBeTappedAgain) {
    // Must exist before the tap, since the verdict's sound starts within it.
    engine::testing::SoundRecorder sounds;
    RozOdorGameItem* fish = Swimming("12");
    // At velocity 0 updates leave the body where it is, so the second tap meets the same button.
    fish->SetVelocity(0);
    ASSERT_TRUE(TapFish(fish));
    EXPECT_EQ(judge.calls, Strings{"click 12"});
    EXPECT_TRUE(fish->IsAnswered());
    ASSERT_FALSE(sounds.records().empty());
    EXPECT_NE(sounds.records().back().find("sound/rozodor_wrong.mp3"), std::string::npos);
    EXPECT_TRUE(HasChild(fish, "dianji")) << "the net";
    const engine::Vec2 at = fish->GetBodyPosition();
    // Without the answered state one update at this velocity would move the fish by 3, so an
    // unchanged place shows that the state holds it.
    fish->SetVelocity(3);
    fish->Update(kStep);
    EXPECT_EQ(fish->GetBodyPosition(), at) << "no swimming while answered";
    ASSERT_TRUE(TapFish(fish));
    EXPECT_EQ(judge.calls, Strings{"click 12"}) << "a second tap during the verdict";

    // The verdict has two parts of 0.3 s. This ends just after the first, at 0.31 s, and the next
    // advance just after the second, at 0.64 s.
    engine::testing::advance(0.31);
    EXPECT_TRUE(HasChild(fish, "jian")) << "the minus after the first 0.3 s";
    // The sign of the scale is the facing, so only its size is compared; 0.9 is the smallest point
    // before it grows back to 1.
    EXPECT_NEAR(std::fabs(fish->GetBody()->getScaleX()), 0.9f, 0.02f);
    EXPECT_TRUE(fish->IsAnswered());
    engine::testing::advance(0.33);
    EXPECT_EQ(judge.calls, (Strings{"click 12", "done wrong"}));
    EXPECT_FALSE(fish->IsAnswered());
    EXPECT_NEAR(std::fabs(fish->GetBody()->getScaleX()), 1.0f, 0.01f);
    EXPECT_TRUE(fish->GetBody()->isVisible());
    // The fish is free again before its effects have finished, so they get another half second to
    // remove themselves.
    engine::testing::advance(0.5);
    EXPECT_FALSE(HasChild(fish, "dianji")) << "effects leave when played";
    EXPECT_FALSE(HasChild(fish, "jian"));
    fish->SetVelocity(0);
    ASSERT_TRUE(TapFish(fish));
    EXPECT_EQ(judge.calls, (Strings{"click 12", "done wrong", "click 12"}));
}

TEST_F(AnswerFishTest, ARightAnswerBurstsTheFishAndItLeavesAfterReporting) {
    engine::testing::SoundRecorder sounds;
    judge.right = true;
    RozOdorGameItem* fish = Swimming("15");
    // Set before the tap, so that the report finds it and can note whether the fish still has a
    // parent.
    judge.lastFish = fish;
    fish->SetVelocity(0);
    ASSERT_TRUE(TapFish(fish));
    ASSERT_FALSE(sounds.records().empty());
    EXPECT_NE(sounds.records().back().find("sound/rozodor_right.mp3"), std::string::npos);
    engine::testing::advance(0.32);
    EXPECT_FALSE(fish->GetBody()->isVisible());
    EXPECT_TRUE(HasChild(fish, "jia"));
    // The two bursts are counted by their description, among the fish's own children.
    EXPECT_EQ(std::count_if(fish->getChildren().begin(), fish->getChildren().end(),
                            [](engine::Node* n) { return n->getDescription() == "Particle"; }),
              2);
    EXPECT_EQ(judge.calls, Strings{"click 15"});
    // The burst takes 0.3 s and the delay 0.5 s, so the report is due at 0.8 s: nothing at 0.77 s,
    // done at 0.87 s.
    engine::testing::advance(0.45);
    EXPECT_EQ(judge.calls, Strings{"click 15"}) << "the 0.5 s delay";
    EXPECT_NE(fish->getParent(), nullptr);
    engine::testing::advance(0.1);
    EXPECT_EQ(judge.calls, (Strings{"click 15", "done right"}));
    EXPECT_TRUE(judge.parentAtDone) << "reported before it leaves";
    EXPECT_EQ(fish->getParent(), nullptr);
    // The passes let the finished actions drop their references before the count is read.
    engine::testing::runPasses(2);
    EXPECT_EQ(fish->getReferenceCount(), 1u) << "only the test's list holds it";
}

TEST_F(AnswerFishTest, DisabledFishAndPoolFishThatNeverSwim) {
    RozOdorGameItem* fish = Swimming();
    fish->SetVelocity(0);
    fish->SetEnabled(false);
    // The button is still found and tapped, so this is true; the silence of the judge is what
    // shows the fish is disabled.
    ASSERT_TRUE(TapFish(fish));
    EXPECT_TRUE(judge.calls.empty());
    fish->SetEnabled(true);
    ASSERT_TRUE(TapFish(fish));
    EXPECT_EQ(judge.calls.size(), 1u);

    // A pool: made, never added, dropped with its list (the leak check sees a fish that keeps itself).
    for (int i = 0; i < 5; ++i) Make();
    engine::testing::runPasses(1);
    // Starts at 1 because the first fish is in the scene, which holds a reference of its own.
    for (size_t i = 1; i < held.size(); ++i) EXPECT_EQ(held[i]->getReferenceCount(), 1u) << i;
    for (size_t i = 1; i < held.size(); ++i) held[i]->release();
    // The released fish leave the list, so TearDown releases only the first.
    held.resize(1);
}

}  // namespace
