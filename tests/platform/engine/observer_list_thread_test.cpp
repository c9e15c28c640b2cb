// Observers added and removed on other threads while the engine thread tells them: every observer present
// for the whole round is called, none after its removal, and nothing races.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/ObserverList.h"

namespace {

TEST(ObserverListTest, ObserversComeAndGoFromOtherThreadsWhileItTells) {
    engine::ObserverList<int> list;
    std::atomic<int> steady{0};
    list.add([&](const int& n) { steady += n; });
    std::atomic<bool> stop{false};
    std::atomic<int> churned{0};
    std::thread churn([&] {
        while (!stop) {
            const int id = list.add([&](const int&) { ++churned; });
            list.remove(id);
        }
    });
    for (int i = 0; i < 2000; ++i) list.notify(1);
    stop = true;
    churn.join();
    EXPECT_EQ(steady.load(), 2000);

    // One observer removing another during a round: the removed one is not called in that round.
    std::vector<int> order;
    int second = 0;
    list.add([&](const int&) {
        order.push_back(1);
        list.remove(second);
    });
    second = list.add([&](const int&) { order.push_back(2); });
    list.notify(0);
    list.notify(0);
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
}

}  // namespace
