/*
 * Three threads write sixty distinct integer keys into the one shared store while each also reads
 * a common key, then the store is reloaded and every key is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/KeyValueStore.h"
#include "engine/testing/TestKit.h"

namespace et = engine::testing;

namespace {

TEST(KeyValueStoreThreadTest, WritesFromSeveralThreadsAllLand) {
    et::EngineScope scope;
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([store, t] {
            for (int i = 0; i < 20; ++i) {
                store->setIntegerForKey("t" + std::to_string(t) + "_" + std::to_string(i), i);
                store->getIntegerForKey("t0_0");
            }
        });
    }
    for (auto& th : threads) th.join();
    store->reload();
    for (int t = 0; t < 3; ++t) {
        // The default of -1 lies outside the written values 0 to 19, so a lost key cannot pass for
        // one.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(store->getIntegerForKey("t" + std::to_string(t) + "_" + std::to_string(i), -1), i);
    }
}

}  // namespace
