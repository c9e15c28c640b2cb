/*
 * Eight threads send messages and asserts at the same time while one hook stores what it gets
 * under a mutex. Once the threads are joined, the stored texts are compared with a list built
 * independently. Both lists are sorted first, because the order of arrival between threads is not
 * fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Spew.h"

namespace {

std::mutex g_textsMutex;
std::vector<std::string> g_texts;

SpewRetval_t CollectSpew(SpewType_t, const char* text) {
    std::lock_guard<std::mutex> lock(g_textsMutex);
    g_texts.emplace_back(text);
    return SPEW_CONTINUE;
}

// Every text the hook receives must be exactly one that a thread sent: no torn, mixed or lost messages,
// and each thread's assert prefix names its own file and line.
TEST(SpewThreads, MessagesFromManyThreadsArriveWhole) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 400;
    g_texts.clear();
    SpewOutputFunc(CollectSpew);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const std::string file = "src/thread" + std::to_string(t) + ".cpp";
            for (int i = 0; i < kPerThread; ++i) {
                Msg("thread %d message %d with a longer tail to widen the window", t, i);
                // These two calls belong together and run on the same thread: the first leaves the
                // file and line, the second puts them in front of its text. With t = 3 and i = 5
                // the hook gets "thread3.cpp (3) : check 5" and a newline, without the folder.
                _SpewInfo(SPEW_ASSERT, file.c_str(), t);
                _SpewMessage("check %d", i);
            }
        });
    }
    for (std::thread& th : threads) {
        th.join();
    }
    SpewOutputFunc(nullptr);

    std::vector<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPerThread; ++i) {
            expected.push_back("thread " + std::to_string(t) + " message " + std::to_string(i) +
                               " with a longer tail to widen the window");
            expected.push_back("thread" + std::to_string(t) + ".cpp (" + std::to_string(t) + ") : check " +
                               std::to_string(i) + "\n");
        }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(g_texts.begin(), g_texts.end());
    EXPECT_EQ(g_texts, expected);
}

}  // namespace
