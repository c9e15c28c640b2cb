// The web games' packages from the devserver over loopback, through the real assets manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../../platform/host/TcpPeer.h"
#include "VeltaFixture.h"
#include "host/EngineJavaHelper.h"

namespace {

namespace fs = std::filesystem;

// Maps each path below root to its size as text, or to a slash for a folder. Two equal maps mean
// that nothing was added, removed or resized; a change of content with the same length would go
// unnoticed. An absent root sets ec and gives an empty map.
std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        files[fs::relative(it->path(), root).string()] = it->is_directory() ? "/" : std::to_string(it->file_size());
    }
    return files;
}

class VeltaLoopbackTest : public veltatest::VeltaTest {
protected:
    void SetUp() override {
        VeltaTest::SetUp();
        // Placed after the base SetUp() so that these settings have the last word. Transfers no
        // longer finish inline, which is why the tests here wait with PumpUntil().
        engine::network::Downloader::setTransport(nullptr);
        engine::network::Downloader::setInlineTransfers(false);
        // Lines can come in while the test thread counts them, so both sides take the mutex. The
        // hook is set before Start() so that it sees the first request.
        m_server.SetRecordHook([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        });
        ASSERT_TRUE(m_server.Start());
        const std::string base = m_server.BaseUrl();
        // Drops the last character of the base URL, since package paths bring their own leading
        // slash.
        TolvaneUrl = base.substr(0, base.size() - 1);
    }
    void TearDown() override {
        // The game goes first, while the server can still answer its transfers; the server stops
        // before the list its hook writes to is destroyed.
        Close();
        m_server.Stop();
        VeltaTest::TearDown();
    }
    size_t Served(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        // Counts whole lines equal to the given one since SetUp(), over all opens.
        for (const std::string& l : m_lines) n += l == line;
        return n;
    }
    void OpenGame(const std::string& name) {
        Close();
        m_game = new velta::Game(&m_parent, name, "");
        m_game->OnInit();
        // Ends on a page or on a dialog, so callers check which one they got. A failed assertion
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(testsupport::PumpUntil(
            [this] { return m_game->GetWebView() || !host::EngineJavaHelper::Shown().empty(); }));
    }
    bool LastScriptIs(const std::string& script) const {
        // Polled from the first pass on, when no script may have run yet; back() on an empty list
        // would be undefined.
        return View() && !Scripts().empty() && Scripts().back() == script;
    }

    devserver::Server m_server;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

TEST_F(VeltaLoopbackTest, APackageOnceThenUnchanged) {
    OpenGame("velta3");
    ASSERT_NE(nullptr, View());
    EXPECT_TRUE(Exists(WebRootFile("velta3/index.html")));
    EXPECT_EQ(1u, Served("GET web game velta3/velta3.zip"));
    OpenGame("velta3");
    ASSERT_NE(nullptr, View());
    // Two opens make two version queries but only one zip.
    EXPECT_EQ(2u, Served("GET web game velta3/velta3.txt"));
    EXPECT_EQ(1u, Served("GET web game velta3/velta3.zip")) << "code 2: the page at once";
    EXPECT_TRUE(host::EngineJavaHelper::Shown().empty());

    Page("velta://download|velta3|animals");
    ASSERT_TRUE(testsupport::PumpUntil([this] { return LastScriptIs("setProgressBar('velta3_animals|101')"); }));
    EXPECT_TRUE(Exists(velta::ResourceFolder("velta3") + "animals/dog.png"));
}

TEST_F(VeltaLoopbackTest, FaultPackagesFailAndLeaveTheFoldersAsTheyWere) {
    OpenGame("velta3");
    ASSERT_NE(nullptr, View());
    const std::string resources = velta::ResourceFolder("velta3");
    for (const char* fault : {"escape", "abs", "link", "many", "broken"}) {
        SCOPED_TRACE(fault);
        // Taken anew for each fault, so a difference points to the package just requested.
        const auto before = Snapshot(velta::WebRoot());
        Page(std::string("velta://download|velta3|") + fault);
        // The script holds the fault's name, so the -1 of an earlier round cannot end the wait.
        const std::string failed = std::string("setProgressBar('velta3_") + fault + "|-1')";
        ASSERT_TRUE(testsupport::PumpUntil([&] { return LastScriptIs(failed); }));
        EXPECT_EQ(before, Snapshot(velta::WebRoot()));
        EXPECT_TRUE(m_game->GetDownloaders().empty());
    }
    EXPECT_FALSE(Exists(velta::GameFolder("velta3") + "res/raw-assets/escape.txt"));
    // Lies outside the web root, where the snapshots would not see it.
    EXPECT_FALSE(Exists("/tmp/tessaly-web-game-abs.txt"));

    // As a game's own package: code 3, its dialog, the web root unchanged.
    for (const char* fault : {"escape", "many", "broken"}) {
        SCOPED_TRACE(fault);
        host::EngineJavaHelper::Clear();
        const auto before = Snapshot(velta::WebRoot());
        // The fault's name serves as the game's name here, which makes the faulty zip its main
        // package.
        OpenGame(fault);
        ASSERT_EQ(1u, host::EngineJavaHelper::Shown().size());
        EXPECT_EQ("处理资源文件出错，请退出重试", host::EngineJavaHelper::Shown()[0].message);
        EXPECT_EQ(before, Snapshot(velta::WebRoot()));
    }
}

TEST_F(VeltaLoopbackTest, AGameShutDownMidDownloadIsNotCalledBack) {
    OpenGame("velta3");
    ASSERT_NE(nullptr, View());
    engine::ui::WebView* view = View();
    engine::ui::RefGuard keep(view);
    Page("velta://download|velta3|numbers");
    // Waits until the version request has reached the server, so that Close() falls into a running
    // download and not before its start.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return Served("GET web game velta3/numbers.txt") == 1; }));
    Close();
    const size_t scripts = view->getEvaluatedScripts().size();
    // Extra passes give a late callback time to add a script; the count taken after Close() must
    // not grow.
    engine::testing::runPasses(20);
    ASSERT_TRUE(testsupport::PumpUntil([] { return true; }));
    EXPECT_EQ(scripts, view->getEvaluatedScripts().size()) << "nothing reaches the page after the shutdown";
    for (const std::string& s : view->getEvaluatedScripts()) {
        EXPECT_EQ(std::string::npos, s.find("numbers|101")) << s;
    }
}

}  // namespace
