/*
 * Checks how the scheduler and the director's main loop order and time their work: interval
 * timers, per-pass updates, functions posted to the engine thread and the draining of the
 * autorelease pool. The tests step the engine by fixed amounts, so pass numbers and elapsed times
 * can be stated in advance. Within a pass timers run first, then posted functions, then pooled
 * objects are released. A timer added by a timer, or a function posted by a posted function, waits
 * for the next pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/testing/TestKit.h"

using engine::Director;
using engine::Scheduler;
namespace et = engine::testing;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
    et::EngineScope scope;
    // Timers are keyed by the address of their target together with a name, so a plain int will
    // do; its value is never used.
    int target = 0;
};

struct FireCase {
    const char* name;
    float interval;
    // Counts the firings after the first, so 2 gives three calls and 0 gives one.
    unsigned int repeat;
    float delay;
    float step;
    int passes;
    std::vector<int> firingPasses;  // 1-based pass numbers
};

TEST_F(SchedulerTest, TimersFireOnTheirIntervalAtMostOncePerPass) {
    // The expected passes follow from the added-up time. An interval of 0.05 needs three passes of
    // 1/60. A delay of 0.5 at 0.1 per pass ends on pass 5, and the interval of 0.2 then gives 7
    // and 9. A pass of 0.35 spans three intervals of 0.1 but still fires once.
    const FireCase cases[] = {
        {"interval 0 fires every pass", 0.0f, engine::kRepeatForever, 0.0f, 1.0f / 60, 4, {1, 2, 3, 4}},
        {"0.05 s on 1/60 passes", 0.05f, engine::kRepeatForever, 0.0f, 1.0f / 60, 9, {3, 6, 9}},
        {"long pass fires once, not twice", 0.1f, engine::kRepeatForever, 0.0f, 0.35f, 3, {1, 2, 3}},
        {"repeat 2 fires three times", 0.0f, 2, 0.0f, 0.1f, 6, {1, 2, 3}},
        {"delay then interval", 0.2f, engine::kRepeatForever, 0.5f, 0.1f, 10, {5, 7, 9}},
        {"once after delay", 0.0f, 0, 0.3f, 0.1f, 6, {3}},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> fired;
        int pass = 0;
        scheduler()->schedule([&](float) { fired.push_back(pass); }, &target, c.interval, c.repeat, c.delay, false,
                              "timer");
        // The loop must count with the outer variable, which the callback captured by reference; a
        // new one declared here would leave the callback recording 0.
        for (pass = 1; pass <= c.passes; ++pass) Director::getInstance()->mainLoop(c.step);
        EXPECT_EQ(fired, c.firingPasses);
        // The callback refers to locals of this loop turn, so the timer has to be gone before they
        // are.
        scheduler()->unscheduleAllForTarget(&target);
    }
}

TEST_F(SchedulerTest, CallbackGetsTimeSinceItLastFired) {
    std::vector<float> dts;
    scheduler()->schedule([&](float dt) { dts.push_back(dt); }, &target, 0.25f, false, "t");
    // With 0.25 to wait, nothing is due after 0.1 or 0.2; the third pass fires and hands over the
    // full 0.3, not the interval. Three passes later the same happens again.
    et::runPasses(6, 0.1f);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.3f, 1e-5);
    EXPECT_NEAR(dts[1], 0.3f, 1e-5);
}

TEST_F(SchedulerTest, TimersAndUpdatesRunInSchedulingOrder) {
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0;
    scheduler()->schedule([&](float) { order.push_back("a"); }, &a, 0.0f, false, "x");
    // Placed between two interval timers, so a scheduler that ran updates as a separate group
    // would move it out of the middle.
    scheduler()->scheduleUpdate(&b, [&](float) { order.push_back("b-update"); }, false);
    scheduler()->schedule([&](float) { order.push_back("c"); }, &c, 0.0f, false, "x");
    et::runPasses(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b-update", "c"}));
}

TEST_F(SchedulerTest, UnschedulingInsideCallbacks) {
    int a = 0, b = 0;
    int aCalls = 0, bCalls = 0, selfCalls = 0;
    // `a` removes `b` (later in the same pass) and itself; `self` unschedules itself while its lambda state lives.
    scheduler()->schedule(
        [&](float) {
            ++aCalls;
            scheduler()->unschedule("b", &b);
            scheduler()->unscheduleAllForTarget(&a);
        },
        &a, 0.0f, false, "a");
    scheduler()->schedule([&](float) { ++bCalls; }, &b, 0.0f, false, "b");
    auto big = std::make_shared<std::vector<int>>(1000, 7);
    scheduler()->schedule(
        [this, big, &selfCalls](float) {
            ++selfCalls;
            scheduler()->unschedule("self", &target);
            EXPECT_EQ((*big)[999], 7);  // the captured state must still be there after the unschedule
        },
        &target, 0.0f, false, "self");
    // From here the lambda holds the only reference, so the vector would die if unscheduling
    // destroyed a callback that is still running.
    big.reset();
    et::runPasses(3);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(scheduler()->scheduledCount(), 0u);
}

TEST_F(SchedulerTest, ScheduledDuringAPassStartsNextPass) {
    int fired = 0;
    scheduler()->scheduleOnce(
        [&](float) { scheduler()->schedule([&](float) { ++fired; }, &target, 0.0f, false, "inner"); }, &target, 0.0f,
        "outer");
    et::runPasses(1);
    // The inner timer has an interval of 0 and would be due at once, but it is not part of the
    // pass that created it.
    EXPECT_EQ(fired, 0);
    et::runPasses(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, RescheduleFromOwnCallbackReplacesIt) {
    std::vector<float> dts;
    scheduler()->scheduleOnce(
        [&](float dt) {
            dts.push_back(dt);
            // Same target and same key, so this takes the place of the timer now running; when the
            // old one finishes it must not take the new one with it.
            scheduler()->scheduleOnce([&](float dt2) { dts.push_back(dt2); }, &target, 0.2f, "k");
        },
        &target, 0.1f, "k");
    // The calls are due on pass 1 and, 0.2 later, on pass 3; the remaining passes show that
    // neither fires again.
    et::runPasses(5, 0.1f);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_TRUE(scheduler()->scheduledCount() == 0);
}

TEST_F(SchedulerTest, PausedTargetNeitherFiresNorCountsTime) {
    int fired = 0;
    scheduler()->schedule([&](float) { ++fired; }, &target, 0.3f, true, "t");
    et::runPasses(5, 0.1f);
    EXPECT_EQ(fired, 0);
    scheduler()->resumeTarget(&target);
    // The 0.5 s spent paused does not count: the interval of 0.3 still takes three passes after
    // the resume.
    et::runPasses(2, 0.1f);
    EXPECT_EQ(fired, 0);
    et::runPasses(1, 0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, UpdateOncePerTargetAndRemovable) {
    int calls = 0;
    scheduler()->scheduleUpdate(&target, [&](float) { ++calls; }, false);
    // A second update for the same target replaces the first, so a pass adds 10 and not 11.
    scheduler()->scheduleUpdate(&target, [&](float) { calls += 10; }, false);
    et::runPasses(1);
    EXPECT_EQ(calls, 10);
    scheduler()->unscheduleUpdate(&target);
    et::runPasses(1);
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(scheduler()->isUpdateScheduled(&target));
}

TEST_F(SchedulerTest, PostedWhileTheQueueRunsWaitsForTheNextPass) {
    std::vector<std::string> log;
    // Each function posts the next while the queue is being run, so the chain of three takes three
    // passes. Running it all in one would let a function that reposts itself hold up the pass for
    // good.
    scheduler()->performFunctionInEngineThread([&] {
        log.push_back("first");
        scheduler()->performFunctionInEngineThread([&] {
            log.push_back("second");
            scheduler()->performFunctionInEngineThread([&] { log.push_back("third"); });
        });
    });
    et::runPasses(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    et::runPasses(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(et::runUntilIdle());
    EXPECT_EQ(log.back(), "third");
}

// Shows when the last reference goes by logging its own destruction, so the log has to outlive it.
class Recorded : public engine::Ref {
public:
    explicit Recorded(std::vector<std::string>* log) : _log(log) {}
    ~Recorded() override { _log->push_back("freed"); }

private:
    std::vector<std::string>* _log;
};

TEST_F(SchedulerTest, PassRunsStepsInOrder) {
    std::vector<std::string> log;
    engine::ManualClock& clock = scope.clock();
    // The callback reads the clock itself, which shows that time has already moved to 0.5 when
    // timers run.
    scheduler()->scheduleOnce([&](float) { log.push_back("timer@" + std::to_string(clock.now())); }, &target, 0.0f,
                              "t");
    scheduler()->performFunctionInEngineThread([&] { log.push_back("posted"); });
    (new Recorded(&log))->autorelease();
    Director::getInstance()->mainLoop(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"timer@" + std::to_string(0.5), "posted", "freed"}));
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 1u);
}

TEST_F(SchedulerTest, AutoreleasedObjectLivesUntilTheEndOfThePass) {
    std::vector<std::string> log;
    Recorded* object = new Recorded(&log);
    object->autorelease();
    // There are now two references, the pool's and ours; the posted function gives up ours, and
    // the pool's goes later in the same pass.
    object->retain();
    scheduler()->performFunctionInEngineThread([&] {
        log.push_back("posted");
        object->release();  // the pool still holds one
    });
    et::runPasses(1);
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "freed"}));
}

TEST_F(SchedulerTest, ReleaseInsideOwnTimerCallback) {
    // The object unschedules and drops itself from inside its own callback; ASan would catch a use after free.
    struct SelfOwned : engine::Ref {
        int fired = 0;
        void start() {
            Director::getInstance()->getScheduler()->schedule([this](float) { tick(); }, this, 0.0f, false, "tick");
        }
        void tick() {
            ++fired;
            // Must come before the release, which destroys the object and would leave the
            // scheduler with a timer for a dead target.
            Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
            release();
        }
    };
    auto* object = new SelfOwned();
    object->start();
    et::runPasses(3);
    EXPECT_EQ(scheduler()->scheduledCount(), 0u);
}

TEST_F(SchedulerTest, ResetDropsTimersAndPostedFunctions) {
    int fired = 0;
    scheduler()->schedule([&](float) { ++fired; }, &target, 0.0f, false, "t");
    scheduler()->performFunctionInEngineThread([&] { ++fired; });
    Director::getInstance()->reset();
    et::runPasses(2);
    EXPECT_EQ(fired, 0);
}

TEST_F(SchedulerTest, AdvanceRunsPassesUntilTheTimeIsUsed) {
    int passes = 0;
    scheduler()->scheduleUpdate(&target, [&](float) { ++passes; }, false);
    // The last step is cut to 0.1 so that the clock lands on 1.0 instead of running on to 1.2.
    et::advance(1.0, 0.3f);
    EXPECT_EQ(passes, 4);  // 0.3, 0.3, 0.3, 0.1
    EXPECT_NEAR(scope.clock().now(), 1.0, 1e-6);
    EXPECT_NEAR(scope.clock().wallTime(), engine::Clock::kDefaultWallStart + 1.0, 1e-6);
}

}  // namespace
