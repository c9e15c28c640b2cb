/*
 * Checks that a click made on the host's thread is only posted there, while the delegate is called
 * on the engine thread, which here is the test's own thread. Delivery needs a pass on that thread.
 */
#include <thread>

#include "NativeDialogFixture.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace {

using apputil_test::NativeDialogTest;
using apputil_test::RecordingDelegate;

TEST_F(NativeDialogTest, AClickOnTheHostThreadIsHandledOnTheEngineThread) {
    RecordingDelegate delegate;
    MessageBoxUtil::PopupDialog("t", "m", "a", "b", &delegate);
    std::thread host([] { EXPECT_TRUE(host::EngineJavaHelper::Click(1)); });
    // The click has been made once the join returns, so the empty list that follows shows posting
    // and not a slow thread.
    host.join();
    EXPECT_TRUE(delegate.clicks.empty());
    engine::testing::runPasses(1);
    ASSERT_EQ(delegate.clicks, (std::vector<int>{1}));
    EXPECT_EQ(delegate.threads[0], std::this_thread::get_id());
    EXPECT_TRUE(engine::Director::getInstance()->isEngineThread());
}

TEST_F(NativeDialogTest, ClicksRacingTheEnginePassesReachTheCurrentDelegateOnce) {
    RecordingDelegate delegate;
    MessageBoxUtil::PopupOKDialog("t", "m", &delegate);
    std::thread host([] {
        host::EngineJavaHelper::Click(0);
        host::EngineJavaHelper::Click(3);  // dropped
        host::EngineJavaHelper::Click(1);  // finds no delegate: the first click cleared it
    });
    // Waits for the first post so that passes can start; the join after it makes sure the other
    // clicks are in before the last passes run.
    ASSERT_TRUE(engine::Director::getInstance()->getScheduler()->waitForPostedFunction(5.0));
    host.join();
    engine::testing::runPasses(3);
    EXPECT_EQ(delegate.clicks, (std::vector<int>{0}));
    for (std::thread::id id : delegate.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
