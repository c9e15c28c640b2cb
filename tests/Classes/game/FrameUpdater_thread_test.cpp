/*
 * Checks that Shutdown called on one thread returns only after a tick running on the engine thread
 * has ended. The owner thread waits for inTick, sets shutdownStarted and calls Shutdown, while the
 * tick waits for that flag before it finishes. Mutex and condition variable fix this order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/testing/TestKit.h"
#include "game/FrameUpdater.h"

namespace {

// A target whose tick waits until another thread has begun shutting the updater down.
class SlowTarget {
public:
    void Update(float) {
        std::unique_lock<std::mutex> lock(mutex);
        ++ticks;
        inTick = true;
        changed.notify_all();
        // Waiting releases the mutex, so the owner can set the flag. The time limit lets the test
        // fail instead of hanging.
        changed.wait_for(lock, std::chrono::seconds(5), [this] { return shutdownStarted; });
        tickEnded = true;
        inTick = false;
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool inTick = false;
    bool shutdownStarted = false;
    std::atomic<bool> tickEnded{false};
    std::atomic<int> ticks{0};
};

TEST(FrameUpdaterThread, ShutdownFromAnotherThreadWaitsForTheTickInProgress) {
    engine::testing::EngineScope engine;
    SlowTarget target;
    FrameUpdater<SlowTarget>* updater = new FrameUpdater<SlowTarget>();
    updater->SetTarget(&target);
    ScheduleFrameUpdater(updater, 0.0f);

    std::atomic<bool> endedBeforeShutdownReturned{false};
    std::thread owner([&] {
        {
            std::unique_lock<std::mutex> lock(target.mutex);
            ASSERT_TRUE(target.changed.wait_for(lock, std::chrono::seconds(5), [&] { return target.inTick; }));
            // Set before Shutdown, which blocks until the tick ends; set afterwards, the tick
            // would sit out its five seconds.
            target.shutdownStarted = true;
            target.changed.notify_all();
        }
        updater->Shutdown();
        endedBeforeShutdownReturned = target.tickEnded.load();
        updater->release();
    });
    engine::testing::runPasses(1);
    owner.join();
    EXPECT_TRUE(endedBeforeShutdownReturned);

    // The timer is taken out on the engine thread; no tick reaches the target any more.
    engine::testing::runPasses(3);
    EXPECT_EQ(target.ticks.load(), 1);
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->scheduledCount(), 0u);
}

}  // namespace
