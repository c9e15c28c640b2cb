/*
 * Uses the spew hook and the version string from several threads at once and checks that no line
 * or value is lost or mixed up. Both tests join their threads before they restore the shared
 * state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "android/LogSink.h"
#include "engine/testing/LogRecorder.h"
#include "base/Spew.h"
#include "util/MySpewFunc.h"
#include "util/VersionUtil.h"

namespace {

TEST(HostBridgeThreadTest, TheLogHookKeepsLinesWholeFromManyThreads) {
    engine::testing::LogRecorder capture;
    const bool echo = android::LogSink::getInstance().isEcho();
    android::LogSink::getInstance().setEcho(false);
    SpewOutputFunc_t previous = SpewOutputFunc(MySpewFunc);
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Msg("thread %d line %d", t, i);
        });
    }
    for (std::thread& th : threads) th.join();
    SpewOutputFunc(previous);
    android::LogSink::getInstance().setEcho(echo);

    std::set<std::string> seen;
    for (const android::LogLine& line : capture.linesWithTag(kAppLogTag)) seen.insert(line.text);
    // Each text is unique, so 4 threads with 200 lines each must leave 800 entries in the set; a
    // lost line would lower the count.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_EQ(seen.count("thread 3 line 199"), 1u);
}

TEST(HostBridgeThreadTest, TheVersionSetOnTheHostThreadIsReadWhole) {
    const std::string a(64, 'a');
    const std::string b(64, 'b');
    std::thread host([&] {
        for (int i = 0; i < 2000; ++i) VersionUtil::SetVersion(i % 2 ? a : b);
    });
    for (int i = 0; i < 2000; ++i) {
        std::string v = VersionUtil::GetVersion();
        // With one repeated letter per value, a mixture of both would show. Empty is allowed
        // because the reader may come before the first write.
        ASSERT_TRUE(v.empty() || v == a || v == b);
    }
    host.join();
    VersionUtil::SetVersion("");
}

}  // namespace
