/*
 * Posts functions from several threads and checks that each one runs once, on the engine thread,
 * and that a post wakes a waiting scheduler. The test's own thread plays the engine thread and
 * runs the passes while the others post.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/testing/TestKit.h"

namespace et = engine::testing;

namespace {

TEST(SchedulerThreadTest, FunctionsPostedFromManyThreadsRunOnceOnTheEngineThread) {
    et::EngineScope scope;
    engine::Director* director = engine::Director::getInstance();
    engine::Scheduler* scheduler = director->getScheduler();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::atomic<int> offEngine{0};
    int ran = 0;  // only touched on the engine thread
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                scheduler->performFunctionInEngineThread([&] {
                    if (!director->isEngineThread()) ++offEngine;
                    ++ran;
                });
            }
        });
    }
    std::atomic<bool> done{false};
    // Keeps the loop going when the queue happens to be empty while the workers are still posting.
    int probe = et::addBusyProbe([&] { return !done.load(); });
    std::thread joiner([&] {
        for (auto& t : threads) t.join();
        done = true;
        scheduler->performFunctionInEngineThread([] {});  // wakes the waiting loop
    });
    EXPECT_TRUE(et::runUntilIdle(100000, 30.0));
    joiner.join();
    et::removeBusyProbe(probe);
    // Picks up whatever is still queued, such as the joiner's empty function, which is posted only
    // after the probe has stopped reporting work.
    et::runUntilIdle();
    EXPECT_EQ(ran, kThreads * kPerThread);
    EXPECT_EQ(offEngine.load(), 0);
}

TEST(SchedulerThreadTest, WaitForPostedFunctionWakesOnPost) {
    et::EngineScope scope;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    std::thread poster([&] { scheduler->performFunctionInEngineThread([] {}); });
    EXPECT_TRUE(scheduler->waitForPostedFunction(30.0));
    poster.join();
    // Waiting does not run the function; it stays queued for the next pass.
    EXPECT_EQ(scheduler->pendingFunctionCount(), 1u);
}

}  // namespace
