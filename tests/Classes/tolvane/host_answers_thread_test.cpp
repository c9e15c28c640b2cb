/*
 * Sends the host's answers from a second thread and then runs the engine's passes by hand, which
 * separates the moment an answer arrives from the moment it takes effect. Between the two the page
 * may have closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "HomePageFixture.h"

namespace {

using tolvanetest::HomePageTest;
using tolvanetest::Week;

// Joining here means the answer has been handed over when the helper returns, so the tests have no
// race of their own.
void FromHostThread(const char* command, const char* value) {
    std::thread host([=] { nativeAPIReturn(command, value); });
    host.join();
}

TEST_F(HomePageTest, HostAnswersFromAnotherThreadReachTheLivePageOnTheEngineThread) {
    Open(Week());
    m_page->Play(m_page->GetEntries()[0]);
    ASSERT_FALSE(PlayButton()->isEnabled());

    FromHostThread("play_video", "exit");
    EXPECT_FALSE(PlayButton()->isEnabled()) << "not before the engine's pass";
    engine::testing::runPasses(2);
    EXPECT_TRUE(PlayButton()->isEnabled());
    EXPECT_EQ(nullptr, s_PlayVideoCallback) << "one answer per command";

    FromHostThread("qvd_collection", "100|1");
    engine::testing::runPasses(2);
    EXPECT_EQ(1, m_page->GetEntries()[0].IsColl);
}

// Both answers are waiting when the page closes. The passes afterwards run them with no live page
// to act on.
TEST_F(HomePageTest, AnAnswerForAPageThatHasGoneReachesNobody) {
    Open(Week());
    m_page->Play(m_page->GetEntries()[0]);
    FromHostThread("play_video", "exit");
    FromHostThread("qvd_collection", "100|1");
    Close();  // before the posted answers run
    EXPECT_EQ(nullptr, tolvane::HomePage::GetLivePage());
    engine::testing::runPasses(3);
}

TEST_F(HomePageTest, OnlyExitGivesPlayBack) {
    Open(Week());
    // The word is compared exactly. Play is called anew in each round because the answer before it
    // used up the callback.
    for (const char* answer : {"", "exited", "EXIT", "play"}) {
        m_page->Play(m_page->GetEntries()[0]);
        FromHostThread("play_video", answer);
        engine::testing::runPasses(2);
        EXPECT_FALSE(PlayButton()->isEnabled()) << answer;
    }
}

}  // namespace
