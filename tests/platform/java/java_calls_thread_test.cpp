/*
 * Runs three threads that each fire a Java native and look up a recorded static 200 times, while a
 * fourth keeps registering and removing another static on the same JavaCalls singleton. The
 * lambdas count into atomics, and the totals are read only after every thread is joined, so a lost
 * call or a missed lookup shows up as a number below 600.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/JavaCallRecorder.h"
#include "java/JavaCalls.h"

namespace {

// Natives arrive on the Java side's threads while the core registers and calls statics on its own.
TEST(JavaCallsThreadTest, CallsAndRegistrationFromSeveralThreads) {
    java::JavaNatives& natives = java::JavaNatives::getInstance();
    std::atomic<int> received{0};
    // The class is registered with dots here and called with slashes below, so the counts also
    // depend on both spellings reaching the same entry.
    ASSERT_TRUE(natives.addFunction("com.brennick.framework.network.NetworkHelper", "nativeOnDataArrived",
                                    "(Ljava/lang/String;[B)V",
                                    [&](const std::string& name, const java::ByteArray& bytes) {
                                        if (name == "def" && bytes.size() == 3) ++received;
                                    }));
    engine::testing::JavaCallRecorder recorder;
    ASSERT_TRUE(recorder.record("Host", "getReachableStatus", "()I", java::JavaValue(std::int32_t{1})));
    std::atomic<int> lookups{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                natives.callWith("com/brennick/framework/network/NetworkHelper", "nativeOnDataArrived",
                                 "(Ljava/lang/String;[B)V", "def", java::ByteArray{1, 2, 3});
                if (java::JavaCalls::getInstance().callWith("Host", "getReachableStatus", "()I").found) ++lookups;
            }
        });
    }
    threads.emplace_back([] {
        for (int i = 0; i < 200; ++i) {
            java::JavaCalls::getInstance().addFunction("Host", "openAppMarket", "()V", [] {});
            java::JavaCalls::getInstance().remove("Host", "openAppMarket", "()V");
        }
    });
    for (auto& th : threads) th.join();
    // Three threads times 200 rounds; the fourth thread adds nothing to these counts.
    EXPECT_EQ(received.load(), 600);
    EXPECT_EQ(lookups.load(), 600);
    EXPECT_EQ(recorder.count("getReachableStatus"), 600u);
    natives.removeClass("com.brennick.framework.network.NetworkHelper");
}

}  // namespace
