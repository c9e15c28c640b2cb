// The web game's road in tessaly-host (tools/host/scripts/webgame.txt), twice over one writable folder and one
// settings file against a devserver this test starts: the first run fetches the package, the second opens
// the page at once.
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

namespace {

using hostrun::HostRun;
using hostrun::Joined;
using hostrun::MissingInOrder;
using hostrun::RunHost;

// Both runs in the test share this fixture's folder, settings file and server, so what the first
// run leaves on disk is what the second one finds.
class WebGameScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook goes in before Start, so even the first record is kept. It and Count take the
        // same mutex, so the server may report while the test is reading.
        server.SetRecordHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            records.push_back(text);
        });
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        const std::string root = server.BaseUrl();
        // Drops the base URL's last character, the slash. The service roots go without it, while
        // web_site_root keeps it, and blank_page_url needs it because "blank.html" is joined on
        // directly.
        const std::string services = root.substr(0, root.size() - 1);
        settings = scratch.file("settings.txt");
        // The stream is a temporary that closes at the end of this statement, so the settings are
        // fully written before a host process reads them.
        std::ofstream(settings) << "web_site_root = " << root << "\n"
                                << "event_service_root = " << services << "\n"
                                << "statistics_service_root = " << services << "\n"
                                << "interface_service_root = " << services << "\n"
                                << "reading_content_root = " << services << "\n"
                                << "main_site_root = " << services << "\n"
                                << "blank_page_url = " << root << "blank.html\n"
                                << "local_web_port = 0\n";
        writable = scratch.file("writable");
        std::filesystem::create_directories(writable);
    }
    // Stops the server while the hook's targets still exist: records and mutex are declared after
    // server, so they are destroyed before it.
    void TearDown() override { server.Stop(); }

    // Takes no arguments on purpose of comparison: two calls differ only in what the writable
    // folder already holds.
    HostRun Run() {
        return RunHost({"--param", "Velta|", "--settings", settings, "--writable", writable, "--script",
                        testsupport::SourcePath("tools/host/scripts/webgame.txt")},
                       scratch);
    }
    // Compares whole records, so one with more text after the name does not count.
    int Count(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count(records.begin(), records.end(), text));
    }

    engine::testing::TempDir scratch;
    devserver::Server server;
    std::mutex mutex;
    std::vector<std::string> records;
    std::string settings;
    std::string writable;
};

TEST_F(WebGameScriptTest, ThePageItsBridgeAndASecondRunWithoutDownload) {
    const std::string resources = writable + "/httpd/www/velta3/res/raw-assets/resources/";
    // What both runs must print, in this order; other lines may stand between. The web view entry
    // stops before the port, which the settings leave open with local_web_port = 0.
    const std::vector<std::string> road = {
        "host: start parameter \"Velta|\"",
        "web view: http://127.0.0.1:",
        "http: GET /velta3/index.html 200 395",
        "web view: setProgressBar('velta3_animals|100')",
        "web view: setProgressBar('velta3_animals|101')",
        "sound: " + resources + "sound/ding.mp3",
        "web view: onDing()",
        "host call: APIDelegate(start_voice_record, 15.00000000|1.00000000)",
        "host call: APIDelegate(stop_voice_record, )",
        "sound: " + writable + "/voice/take_1.mp3",
        "web view: setProgressBar('velta3_escape|-1')",
        "web view: about:blank",
        "host call: closeActivity(0)",
        "host: the activity is closed, code 0",
    };
    const HostRun first = Run();
    ASSERT_EQ(0, first.status) << Joined(first.lines);
    EXPECT_EQ(MissingInOrder(first.lines, road), "") << Joined(first.lines);
    // The download must come before the page opens. It is checked apart from the road because the
    // second run reuses the road and must not download.
    EXPECT_EQ(MissingInOrder(first.lines, {"http: GET /Quorvel/velta/velta3/velta3.zip 200",
                                           "web view: http://127.0.0.1:"}),
              "")
        << Joined(first.lines);
    EXPECT_EQ(1, Count("GET web game velta3/velta3.zip"));
    EXPECT_TRUE(std::filesystem::exists(resources + "animals/cat.png"));
    EXPECT_FALSE(std::filesystem::exists(resources + "ok.txt")) << "the refused package left nothing";
    // MissingInOrder only proves that lines are present, so absence is checked by searching the
    // whole output.
    const std::string all = Joined(first.lines);
    EXPECT_EQ(all.find("web view: http://evil.test"), std::string::npos) << "the foreign page never opened";
    EXPECT_EQ(all.find("?1"), std::string::npos) << "never the query";

    const HostRun second = Run();
    ASSERT_EQ(0, second.status) << Joined(second.lines);
    // The sub-package is current too: 101 at once, without steps.
    std::vector<std::string> again = road;
    // The text must equal the road's entry exactly: erase needs a real element, and find gives
    // end() when there is none.
    again.erase(std::find(again.begin(), again.end(), "web view: setProgressBar('velta3_animals|100')"));
    EXPECT_EQ(MissingInOrder(second.lines, again), "") << Joined(second.lines);
    // Taking the entry off the road only stops requiring it; this search proves that the step did
    // not happen.
    EXPECT_EQ(Joined(second.lines).find("velta3_animals|100"), std::string::npos);
    // The records are not cleared between runs, so these are totals: the zip stays at the first
    // run's 1, while the txt is asked for once per run and reaches 2.
    EXPECT_EQ(1, Count("GET web game velta3/velta3.zip")) << "no download: the page at once";
    EXPECT_EQ(2, Count("GET web game velta3/velta3.txt"));
}

}  // namespace
