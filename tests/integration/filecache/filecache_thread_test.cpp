/*
 * Downloads files through the FileManager singleton from a devserver in the same process and
 * checks the result from three sides. Recorder keeps the events each requester received, the cache
 * path shows what reached the disk, and CountingModule shows which requests the server really got.
 * Downloads are started with StartLoadingFile and finish while PumpUntil waits. The tests cover a
 * shared download, a cache hit, an encoded url and two kinds of failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../Classes/filecache/FileCacheTestKit.h"
#include "../../platform/host/TcpPeer.h"
#include "../../platform/network/LoopbackHttpServer.h"
#include "Server.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "util/FileManager.h"

using filecachetest::Recorder;
using testsupport::PumpUntil;

namespace {

// Serves a large generated body under "/counted/", counting the requests and keeping their paths.
class CountingModule : public devserver::Module {
public:
    explicit CountingModule(std::string body) : m_body(std::move(body)) {}
    std::string Name() const override { return "counting"; }
    bool Install(devserver::Registry& registry, std::string& /*error*/) override {
        registry.Get(
            "/counted/.*",
            [this](const httplib::Request& request, httplib::Response& response) {
                {
                    // Handlers run on the server's threads while the test reads the paths, so both
                    // sides take the lock. The body is const and needs none.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_paths.push_back(request.path);
                }
                response.set_content(m_body, "application/octet-stream");
            },
            "counted/<any>");
        return true;
    }
    std::vector<std::string> Paths() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_paths;
    }

private:
    const std::string m_body;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_paths;
};

// A file that cannot be opened reads as "", which never equals the 200000-byte body.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Body() {
    std::string body(200000, '\0');
    for (size_t i = 0; i < body.size(); ++i) {
        // Gives 7, 38, 69 and so on, wrapping at 256. As 31 is odd, all 256 byte values occur
        // before the pattern repeats, zero and line ends included, so a cut or translated file
        // shows up.
        body[i] = static_cast<char>(i * 31 + 7);
    }
    return body;
}

class FileCacheIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        auto module = std::make_unique<CountingModule>(body);
        // The pointer is taken before the move, since the server owns the module from then on; it
        // is valid as long as the server is.
        counting = module.get();
        server.AddModule(std::move(module));
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
    }
    void TearDown() override { server.Stop(); }

    bool Ended(const Recorder& r) const { return !r.Ends().empty(); }

    const std::string body = Body();
    tsly::FileManager* cache = tsly::FileManager::getInstance();
    engine::testing::EngineScope scope;
    devserver::Server server;
    CountingModule* counting = nullptr;
};

TEST_F(FileCacheIntegration, OneDownloadForTwoRequestersThenTheCacheServesTheUrl) {
    const std::string url = server.BaseUrl() + "counted/big.bin";
    Recorder first("first "), second("second ");
    cache->StartLoadingFile(url, &first);
    // Nothing has been pumped yet, so this request arrives while the first is still under way and
    // has to join it.
    cache->StartLoadingFile(url, &second);
    ASSERT_TRUE(PumpUntil([&] { return Ended(first) && Ended(second); }));

    EXPECT_EQ(first.Ends(), std::vector<std::string>{"first complete " + url});
    EXPECT_EQ(second.Ends(), std::vector<std::string>{"second complete " + url});
    ASSERT_GE(first.events.size(), 2u);
    // The last event is the completion, so the one before it must report the full size. The size
    // check above keeps `size() - 2` from wrapping below zero.
    EXPECT_EQ(first.events[first.events.size() - 2], "first progress " + url + " 200000/200000");
    EXPECT_EQ(ReadAll(tsly::GetFilePath(url)), body);
    EXPECT_EQ(counting->Paths().size(), 1u);

    Recorder third("third ");
    cache->StartLoadingFile(url, &third);
    // Checked without pumping: for a cached file the completion is reported inside
    // StartLoadingFile itself.
    EXPECT_EQ(third.events, std::vector<std::string>{"third complete " + url});
    EXPECT_TRUE(PumpUntil([] { return true; }));
    EXPECT_EQ(counting->Paths().size(), 1u);
}

TEST_F(FileCacheIntegration, StaticFileArrivesWholeAndAUrlWithSpaceAndChineseIsEncoded) {
    const std::string dot = server.BaseUrl() + "sample/dot.png";
    // The three escaped bytes are one Chinese character in UTF-8. The space after them also ends
    // the last hex escape, which would otherwise take in the digit 1.
    const std::string odd = server.BaseUrl() + "counted/\xe5\x9b\xbe 1.bin";
    Recorder r;
    cache->StartLoadingFile(dot, &r);
    cache->StartLoadingFile(odd, &r);
    ASSERT_TRUE(PumpUntil([&] { return r.Ends().size() == 2; }));
    EXPECT_EQ(ReadAll(tsly::GetFilePath(dot)), ReadAll(server.DataPath("files/sample/dot.png")));
    EXPECT_EQ(ReadAll(tsly::GetFilePath(odd)), body);
    // Only the second url falls under "/counted/"; dot.png is served from the data folder.
    ASSERT_EQ(counting->Paths().size(), 1u);
    EXPECT_EQ(counting->Paths()[0], "/counted/\xe5\x9b\xbe 1.bin");  // the server decoded what went out encoded
}

TEST_F(FileCacheIntegration, MissingFileAndRefusedConnectionAreErrorsThatLeaveNothing) {
    const std::string missing = server.BaseUrl() + "sample/none.png";
    const std::string refused = "http://127.0.0.1:" + std::to_string(testsupport::RefusingPort()) + "/a.png";
    Recorder r;
    cache->StartLoadingFile(missing, &r);
    cache->StartLoadingFile(refused, &r);
    ASSERT_TRUE(PumpUntil([&] { return r.Ends().size() == 2; }));
    const auto ends = r.Ends();
    // Searched for because the two errors may end in either order. An HTTP error gives -2 with its
    // status, here 404; a connection that never opened gives -1 with 0.
    EXPECT_NE(std::find(ends.begin(), ends.end(), "error " + missing + " -2 404"), ends.end());
    EXPECT_NE(std::find(ends.begin(), ends.end(), "error " + refused + " -1 0"), ends.end());
    // A failure must leave no cached file, no entry that still counts as loading and no partial
    // ".tmp" file, for either kind of error.
    for (const std::string& url : {missing, refused}) {
        EXPECT_FALSE(cache->IsFileExist(url));
        EXPECT_FALSE(cache->IsFileLoading(url));
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(tsly::GetFilePath(url) + ".tmp"));
    }
}

}  // namespace
