/*
 * Checks when FrameUpdater calls its target and when it stops. Counter notes the calls and the
 * last time step, and runPasses moves the scheduler on. The target is set before scheduling;
 * Shutdown, or destruction without it, must end the calls, even when it happens inside a tick.
 */
#include "game/FrameUpdater.h"

#include <gtest/gtest.h>

#include "engine/testing/TestKit.h"

namespace {

class Counter {
public:
    void Update(float dt) {
        ++calls;
        lastDt = dt;
        if (onUpdate) onUpdate();
    }
    int calls = 0;
    float lastDt = 0.0f;
    std::function<void()> onUpdate;
};

class FrameUpdaterTest : public ::testing::Test {
protected:
    engine::testing::EngineScope engine;
    Counter counter;
};

TEST_F(FrameUpdaterTest, CallsTheTargetAtItsInterval) {
    FrameUpdater<Counter>* updater = new FrameUpdater<Counter>();
    updater->SetTarget(&counter);
    ScheduleFrameUpdater(updater, 0.25f);
    // Three passes add up to 0.375, which crosses 0.25 once; two more reach 0.625 and cross 0.5.
    // The target gets the time gathered since its last call, not the 0.125 of a single pass.
    engine::testing::runPasses(3, 0.125f);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FLOAT_EQ(counter.lastDt, 0.25f);
    engine::testing::runPasses(2, 0.125f);
    EXPECT_EQ(counter.calls, 2);
    updater->Shutdown();
    updater->release();
    engine::testing::runPasses(4, 0.125f);
    EXPECT_EQ(counter.calls, 2);
}

TEST_F(FrameUpdaterTest, ShutDownBeforeItsFirstTickNeverCallsTheTarget) {
    FrameUpdater<Counter> updater;
    updater.SetTarget(&counter);
    ScheduleFrameUpdater(&updater, 0.0f);
    updater.Shutdown();
    engine::testing::runPasses(3);
    // A tick that was already due finds no target.
    updater.Update(0.1f);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled(FrameUpdater<Counter>::kScheduleKey,
                                                                              &updater));
}

TEST_F(FrameUpdaterTest, AnOwnerThatShutsDownAndReleasesInsideTheTickNeitherHangsNorFreesIt) {
    FrameUpdater<Counter>* updater = new FrameUpdater<Counter>();
    updater->SetTarget(&counter);
    ScheduleFrameUpdater(updater, 0.0f);
    // Captures the pointer by reference so that the callback can clear it, which the last check
    // relies on. The updater must survive its own tick after this release.
    counter.onUpdate = [&updater] {
        updater->Shutdown();
        updater->release();  // the owner's only reference
        updater = nullptr;
    };
    engine::testing::runPasses(3);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(updater, nullptr);
}

TEST_F(FrameUpdaterTest, UnscheduledWhenDestroyedWithoutShutdown) {
    {
        FrameUpdater<Counter> updater;
        updater.SetTarget(&counter);
        ScheduleFrameUpdater(&updater, 0.0f);
        engine::testing::runPasses(1);
    }
    engine::testing::runPasses(2);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->scheduledCount(), 0u);
}

}  // namespace
