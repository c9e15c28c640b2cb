/*
 * Tests the test kit itself: what an engine scope sets up and takes away again, when the idle loop
 * gives up, and which steps the manual clock accepts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"

namespace et = engine::testing;

namespace {

TEST(EngineScopeTest, GivesManualClockAndFreshWritableFolder) {
    // Kept outside the block so that the folder can be looked up once the scope has gone.
    std::string writable;
    {
        et::EngineScope scope;
        EXPECT_TRUE(engine::Clock::isManual());
        EXPECT_EQ(engine::Clock::get().now(), 0.0);
        EXPECT_EQ(engine::Clock::get().wallSeconds(), 1700000000);
        writable = scope.writablePath();
        EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), writable);
        EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(writable));
        scope.clock().advance(2.5);
        EXPECT_EQ(engine::Clock::get().now(), 2.5);
    }
    EXPECT_FALSE(engine::Clock::isManual());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(writable));
}

TEST(EngineScopeTest, RunUntilIdleGivesUpAfterMaxPasses) {
    et::EngineScope scope;
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // The function posts itself again whenever it runs, so the queue never empties and only the
    // pass limit ends the loop.
    std::function<void()> again = [&] { scheduler->performFunctionInEngineThread(again); };
    scheduler->performFunctionInEngineThread(again);
    EXPECT_FALSE(et::runUntilIdle(20));
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), 20u);
}

TEST(EngineScopeTest, ManualClockIgnoresBackwardSteps) {
    et::EngineScope scope;
    scope.clock().advance(-1.0);
    // NaN compares false with everything, so a plain test for negative steps would let it through.
    scope.clock().advance(std::nan(""));
    EXPECT_EQ(scope.clock().now(), 0.0);
    scope.clock().setWallTime(100.0);
    EXPECT_EQ(scope.clock().wallSeconds(), 100);
    EXPECT_EQ(scope.clock().now(), 0.0);
}

}  // namespace
