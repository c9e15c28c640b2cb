/*
 * Four threads write 200 lines each into one capture, which must hold all 800 of them with their
 * beginnings intact.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "android/LogSink.h"
#include "android/log.h"

namespace {

TEST(LogSinkThreadTest, LinesFromManyThreadsAreAllKeptWhole) {
    android::LogSink::getInstance().setEcho(false);
    android::LogSink::Capture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) __android_log_print(ANDROID_LOG_DEBUG, "T", "thread %d line %d", t, i);
        });
    }
    // All writers are joined before the lines are read, so the count is final: 4 * 200 = 800.
    for (auto& th : threads) th.join();
    android::LogSink::getInstance().setEcho(true);
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 800u);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    for (const auto& line : lines) EXPECT_EQ(line.text.rfind("thread ", 0), 0u);
}

}  // namespace
