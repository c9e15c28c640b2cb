/*
 * Shows message boxes from four threads at once while a fifth thread reads the shared record, then
 * checks that no box was lost.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/media/MessageBox.h"

namespace {

// The desktop host reads the boxes on its own thread while the engine shows them.
TEST(MessageBoxThread, BoxesShownWhileAnotherThreadReadsAreAllKept) {
    engine::testing::clearMessageBoxes();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // Each thread has its own range, 0 to 49, 100 to 149 and so on, so the set of texts
            // holds 200 only if every box was kept.
            for (int i = 0; i < 50; ++i) engine::MessageBox(std::to_string(t * 100 + i), "t");
        });
    }
    std::thread reader([] {
        for (int i = 0; i < 50; ++i) (void)engine::testing::messageBoxes().size();
    });
    for (std::thread& th : threads) th.join();
    reader.join();
    std::set<std::string> texts;
    for (const engine::MessageBoxRecord& r : engine::testing::messageBoxes()) texts.insert(r.text);
    EXPECT_EQ(texts.size(), 200u);
    engine::testing::clearMessageBoxes();
}

}  // namespace
