// The host's recording and upload results come from its own threads; they reach the live page on the
// engine thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "RecordFixture.h"

namespace {

using tolvanetest::RecordTest;

void FromHostThread(const std::string& command, const std::string& value) {
    std::thread host([=] { nativeAPIReturn(command, value); });
    host.join();
}

TEST_F(RecordTest, ResultsFromAnotherThreadReachTheLivePageOnTheEngineThread) {
    Open();
    host::HostActivity::HandleWith("APIDelegate:start_voice_record", [](const std::vector<std::string>&) {});
    host::HostActivity::HandleWith("APIDelegate:upload_file", [](const std::vector<std::string>&) {});
    Screen()->OnClickRecord();
    FromHostThread("voice_record", "{\"ret\":2}");
    EXPECT_EQ(-1, Screen()->GetRecorderState()) << "not before the engine's pass";
    engine::testing::runPasses(2);
    EXPECT_EQ(0, Screen()->GetRecorderState());
    FromHostThread("voice_record", "{\"ret\":1,\"filename\":\"/tmp/t.mp3\",\"time\":1}");
    engine::testing::runPasses(2);
    EXPECT_EQ((std::vector<unsigned int>{1, 0, 0}), States());
    FromHostThread("upload_file", "{\"ret\":1,\"msg\":\"ok\",\"url\":\"http://u.test/t\",\"filename\":\"/tmp/t.mp3\"}");
    engine::testing::runPasses(2);
    EXPECT_EQ((std::vector<unsigned int>{3, 0, 0}), States());
    // Once the page has gone, a late result reaches nobody.
    FromHostThread("upload_file", "{\"ret\":0}");
    Close();
    engine::testing::runPasses(3);
}

}  // namespace
