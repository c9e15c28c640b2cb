// The video library's download list across a restart: two tessaly-host runs on one writable folder and one
// settings file against a devserver this test starts (cache files are named after whole URLs, so the roots
// stay the same): tools/host/scripts/downloads-1.txt, then downloads-2.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "../host/HostRun.h"
#include "Server.h"
#include "TestPaths.h"
#include "VideoAssetsModule.h"

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::MissingInOrder;
using hostrun::RunHost;

class FableRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            records.push_back(text);
        });
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        assets = server.Find<devserver::VideoAssetsModule>();
        ASSERT_TRUE(assets);
        // A slow clip waits half way until the run is over (Run), so that the script pauses it there.
        assets->HoldSlowAtHalf(true);
        const std::string root = server.BaseUrl();
        const std::string services = root.substr(0, root.size() - 1);
        settings = scratch.file("settings.txt");
        std::ofstream(settings) << "web_site_root = " << root << "\n"
                                << "event_service_root = " << services << "\n"
                                << "statistics_service_root = " << services << "\n"
                                << "video_service_root = " << root << "api/\n"
                                << "video_assets_root = " << root << "\n"
                                << "interface_service_root = " << services << "\n"
                                << "picture_server_root = " << root << "pic\n"
                                << "reading_content_root = " << services << "\n"
                                << "main_site_root = " << services << "\n"
                                << "blank_page_url = " << root << "blank.html\n";
        writable = scratch.file("writable");
        std::filesystem::create_directories(writable);
    }
    void TearDown() override {
        assets->ReleaseSlow();
        assets->HoldSlowAtHalf(false);
        server.Stop();
    }

    HostRun Run(const std::string& script) {
        HostRun run = RunHost({"--param", "Fable|10001|1|0", "--settings", settings, "--writable", writable,
                               "--script", testsupport::SourcePath("tools/host/scripts/" + script)},
                              scratch);
        // The host is gone: the transfers held for it end.
        assets->ReleaseSlow();
        return run;
    }
    // The service's records since `from` that hold the text.
    int Count(const std::string& text, size_t from = 0) {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count_if(records.begin() + static_cast<std::ptrdiff_t>(from), records.end(),
                                              [&](const std::string& r) { return r.find(text) != std::string::npos; }));
    }
    size_t Recorded() {
        std::lock_guard<std::mutex> lock(mutex);
        return records.size();
    }

    engine::testing::TempDir scratch;
    devserver::Server server;
    devserver::VideoAssetsModule* assets = nullptr;
    std::string settings;
    std::string writable;
    std::mutex mutex;
    std::vector<std::string> records;
};

TEST_F(FableRestartTest, TheDownloadListAndTheSearchHistoryOutliveTheRun) {
    const HostRun first = Run("downloads-1.txt");
    EXPECT_EQ(first.status, 0) << Joined(first.lines) << first.errors;
    EXPECT_EQ(MissingInOrder(first.lines,
                             {"host: servers at http://127.0.0.1:",
                              "http: GET /videohtml5/video/chengyu/101.mp4 200",
                              "name=\"btnPlayer\" tag=101 visible=yes",
                              "name=\"btnPause\" tag=107 visible=yes",
                              "name=\"sprWaiting\" tag=-1 visible=yes",  // the second slow clip waits its turn
                              "text=\"50.0%\"",                          // half of the first slow clip
                              "name=\"btnContinue\" tag=107 visible=yes",
                              "name=\"btnPause\" tag=110 visible=yes",  // the next one loads
                              "text=\"狐假虎威\"",                       // found
                              "host: quit"}),
              "")
        << Joined(first.lines);
    EXPECT_EQ(Count("video file chengyu/101.mp4"), 1);
    EXPECT_EQ(Count("video file chengyu/107.mp4"), 1);
    EXPECT_EQ(Count("video file chengyu/110.mp4"), 1);

    const size_t before = Recorded();
    const HostRun second = Run("downloads-2.txt");
    EXPECT_EQ(second.status, 0) << Joined(second.lines) << second.errors;
    EXPECT_EQ(MissingInOrder(second.lines,
                             {"name=\"txtProgress\" tag=-1 visible=yes text=\"0.0M\"",  // loaded: its total alone
                              "name=\"btnPlayer\" tag=101 visible=yes",
                              "name=\"btnContinue\" tag=107 visible=yes",
                              "text=\"50.0%\"",
                              "name=\"btnPause\" tag=110 visible=yes",  // loading again
                              "video: setFileName ",                   // the clip from its cached file
                              "host call: requestOrientation(landscape)",
                              "video: COMPLETED",
                              "text=\"狐\"",  // the search history
                              "host: quit"}),
              "")
        << Joined(second.lines);
    EXPECT_EQ(Count("video file chengyu/101.mp4", before), 0) << "played from the device";
    EXPECT_EQ(Count("video file chengyu/107.mp4", before), 0) << "paused: not asked for";
    EXPECT_EQ(Count("video file chengyu/110.mp4", before), 1) << "asked for again";
}

}  // namespace
