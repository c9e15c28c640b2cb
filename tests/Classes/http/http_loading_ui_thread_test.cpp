#include <gtest/gtest.h>

#include <thread>

#include "LoadingOverlayFixture.h"

namespace {

using httptest::HttpLoadingUITest;

// The host's dialog answers on its own thread; the overlay handles the click, and sends its second series,
// on the engine thread.
TEST_F(HttpLoadingUITest, ADialogAnsweredOnTheHostThread) {
    FailFirstSeriesThenAnswer("units");

    std::thread hostThread([] { host::EngineJavaHelper::Click(0); });
    hostThread.join();
    EXPECT_EQ(3u, m_transport->CallCount()) << "nothing happens on the host's thread";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(4u, m_transport->CallCount());
    ASSERT_EQ(1u, m_delegate.done.size());
    EXPECT_EQ("units", m_delegate.done[0].first);
}

}  // namespace
