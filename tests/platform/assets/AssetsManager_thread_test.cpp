/*
 * Drives AssetsManager from the version check to the unpacked store, mostly against a loopback
 * HTTP server. The fixture ties together the server, a recorder for the delegate's reports and a
 * scene node that keeps the managers alive. A test sets the served version and zip, makes a
 * manager, runs it until the recorder holds an end report, and then looks at the reports, the
 * files and the remembered version. The recorder is shared by the managers of a test, so it has to
 * be reset before a further run; an old report would end the wait at once. One test swaps the
 * server for a recording transport to see what the transfers were asked for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "../host/TcpPeer.h"
#include "../network/LoopbackHttpServer.h"
#include "ZipFixtures.h"
#include "engine/2d/Node.h"
#include "engine/assets/AssetsManager.h"
#include "engine/base/KeyValueStore.h"
#include "engine/network/Downloader.h"
#include "engine/network/RecordingTransport.h"
#include "engine/testing/TestKit.h"

using engine::assets::AssetsManager;
using testsupport::PumpUntil;
using testsupport::ReadFile;
using testsupport::Snapshot;
using testsupport::WriteFile;
using testsupport::WriteZip;
using testsupport::ZipEntry;
using Kind = testsupport::ZipEntry::Kind;
using Code = AssetsManager::ErrorCode;

namespace {

struct Recorder : AssetsManager::IDelegate {
    std::vector<int> percents;
    std::vector<Code> errors;
    int successes = 0;
    std::function<void()> onEnd;  // runs after an end report, inside the callback
    void onError(Code code) override {
        // The report is stored before the hook runs, so a hook that drops the manager still leaves
        // it counted.
        errors.push_back(code);
        if (onEnd) onEnd();
    }
    void onProgress(int percent) override { percents.push_back(percent); }
    void onSuccess() override {
        ++successes;
        if (onEnd) onEnd();
    }
    bool Ended() const { return successes + errors.size() > 0; }
};

// The content server of one package: a version file and a zip, both changeable by the test.
class PackageServer {
public:
    PackageServer() {
        srv.server().Get("/pkg/ver.txt", [this](const httplib::Request&, httplib::Response& res) {
            // Handlers can run on the server's own threads while the test changes the content
            // through Set, so both take this lock.
            std::lock_guard<std::mutex> lock(mutex);
            ++versionHits;
            if (versionStatus != 200) {
                res.status = versionStatus;
                return;
            }
            res.set_content(version, "text/plain");
        });
        srv.server().Get("/pkg/pak.zip", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            ++zipHits;
            if (zipStatus != 200) {
                res.status = zipStatus;
                return;
            }
            // Streamed in pieces, so the progress has steps.
            const std::string body = zip;
            // The body is captured by value because the provider is called after this handler has
            // returned, when the lock is released and the local copy is gone.
            res.set_content_provider(body.size(), "application/zip",
                                     [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // Sends at most 8192 bytes a call, and the server calls
                                         // again with the offset moved on. A body of 20000 bytes
                                         // goes out as 8192, 8192 and 3616.
                                         sink.write(body.data() + offset, std::min<size_t>(length, 8192));
                                         return true;
                                     });
        });
        // Both routes are registered before the server starts, so no early request can miss one.
        srv.Start();
    }
    void Set(const std::string& v, const std::string& zipBytes) {
        std::lock_guard<std::mutex> lock(mutex);
        version = v;
        zip = zipBytes;
    }
    // The query takes no part in matching the route, so the handler for /pkg/ver.txt answers
    // whatever value r has.
    std::string VersionUrl() { return srv.Url("/pkg/ver.txt?r=1700000000"); }
    std::string ZipUrl() { return srv.Url("/pkg/pak.zip"); }

    testsupport::LoopbackHttpServer srv;
    std::mutex mutex;
    std::string version;
    std::string zip;
    int versionStatus = 200;
    int zipStatus = 200;
    int versionHits = 0;
    int zipHits = 0;
};

class AssetsManagerTest : public ::testing::Test {
protected:
    // Builds the zip in one scratch file and returns its bytes for the server to hold. WriteZip
    // truncates the file, so each call can reuse the path.
    std::string Zip(const std::vector<ZipEntry>& entries) {
        const std::string path = scratch / "build.zip";
        EXPECT_TRUE(WriteZip(path, entries));
        return ReadFile(path);
    }
    AssetsManager* Make(const std::string& store) {
        AssetsManager* m = AssetsManager::create(server.ZipUrl(), server.VersionUrl(), store);
        m->setDelegate(&rec);
        m->setConnectionTimeout(3);
        // Being a child of the scene is what keeps the manager alive once the pool lets go of its
        // own reference.
        scene->addChild(m);
        return m;
    }
    // Success and error both count as an end, so a true result says only that a report came; the
    // caller checks which one.
    bool Run(AssetsManager* m) {
        m->update();
        return PumpUntil([&] { return rec.Ended(); });
    }

    // Members are built in this order and destroyed in reverse, so the engine scope is there
    // before the scene node is created.
    engine::testing::EngineScope scope;
    testsupport::ScratchDir scratch;
    PackageServer server;
    Recorder rec;
    engine::Node* scene = [] {
        engine::Node* n = engine::Node::create();
        // Without this reference the node would go with the pool's one, while the fixture still
        // uses the raw pointer.
        n->retain();
        return n;
    }();
    // Runs before the members are destroyed, so managers held only by the scene go while the
    // recorder they report to still exists.
    ~AssetsManagerTest() override { scene->release(); }
};

}  // namespace

TEST_F(AssetsManagerTest, NewVersionIsFetchedUnpackedAndRemembered) {
    const std::string store = scope.writablePath() + "tolvane/12";
    WriteFile(store + "/old.txt", "stays");
    server.Set("3\n", Zip({{"pak/", "", Kind::Folder},
                           {"pak/config.json", "{\"pages\":4}"},
                           {"pak/quiz/1.mp3", std::string(100000, 'm')}}));
    AssetsManager* m = Make(store);
    // The store was given without a closing slash and comes back with one.
    EXPECT_EQ(store + "/", m->getStoragePath());
    EXPECT_EQ("", m->getVersion());
    ASSERT_TRUE(Run(m));

    EXPECT_EQ(1, rec.successes);
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ("{\"pages\":4}", ReadFile(store + "/pak/config.json"));
    EXPECT_EQ("stays", ReadFile(store + "/old.txt"));
    // The server sent "3\n"; the line end is not part of the remembered version.
    EXPECT_EQ("3", m->getVersion());
    ASSERT_FALSE(rec.percents.empty());
    EXPECT_EQ(100, rec.percents.back());
    // The percentages must grow strictly, so reporting the same value twice fails as well.
    for (size_t i = 1; i < rec.percents.size(); ++i) EXPECT_GT(rec.percents[i], rec.percents[i - 1]);
    EXPECT_FALSE(m->isUpdating());
    // Nothing left beside the store.
    EXPECT_FALSE(std::filesystem::exists(store + ".package.zip"));
    EXPECT_FALSE(std::filesystem::exists(store + ".package.zip.tmp"));
}

TEST_F(AssetsManagerTest, SameVersionIsNoNewVersionUntilTheVersionIsDeleted) {
    const std::string store = scope.writablePath() + "httpd/www/";
    server.Set("v1", Zip({{"velta3/index.html", "<html/>"}}));
    AssetsManager* m = Make(store);
    ASSERT_TRUE(Run(m));
    ASSERT_EQ(1, rec.successes);

    // Assigning a fresh Recorder clears the counts and the hook but keeps the object's address, so
    // the delegate pointer held by the manager stays good. The third run below relies on that and
    // doesn't set the delegate again.
    rec = Recorder();
    m->setDelegate(&rec);
    ASSERT_TRUE(Run(m));
    ASSERT_EQ(1u, rec.errors.size());
    EXPECT_EQ(Code::NO_NEW_VERSION, rec.errors[0]);
    // Still the one hit of the first run: the second run stopped after reading the version file.
    EXPECT_EQ(1, server.zipHits);

    // The version is kept per package, whatever the query of its URL.
    AssetsManager* again = AssetsManager::create(server.ZipUrl(), server.srv.Url("/pkg/ver.txt?r=99"), store);
    EXPECT_EQ("v1", again->getVersion());
    // The version is not kept inside one manager: deleting it through this one makes the other
    // forget it too, and its next run fetches the package a second time.
    again->deleteVersion();
    EXPECT_EQ("", m->getVersion());
    rec = Recorder();
    ASSERT_TRUE(Run(m));
    EXPECT_EQ(1, rec.successes);
    EXPECT_EQ(2, server.zipHits);
}

TEST_F(AssetsManagerTest, RefusedPackagesLeaveTheStoreAndTheVersionAsTheyWere) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        // Zero keeps the manager's own limit. In the last case the two files hold 3000 bytes each:
        // either fits into 5000, but together they make 6000.
        uint64_t limit;
    };
    // The first three packages begin with a good pak/a.txt, which the store already holds with
    // other content. Unpacking entry by entry straight into the store would change that file
    // before the bad entry is met, and the snapshots would differ.
    const std::vector<Case> cases = {
        {"dot-dot", {{"pak/a.txt", "a"}, {"../../escape.txt", "x"}}, 0},
        {"absolute", {{"pak/a.txt", "a"}, {"/tmp/tessaly-abs.txt", "x"}}, 0},
        {"link", {{"pak/a.txt", "a"}, {"pak/res", "/etc", Kind::Link}}, 0},
        {"over the size limit", {{"pak/a.bin", std::string(3000, 'a')}, {"pak/b.bin", std::string(3000, 'b')}}, 5000},
    };
    const std::string store = scope.writablePath() + "tolvane/7/";
    WriteFile(store + "pak/a.txt", "version 1 content");
    for (const Case& c : cases) {
        rec = Recorder();
        server.Set(std::string("bad-") + c.what, Zip(c.entries));
        AssetsManager* m = Make(store);
        if (c.limit) m->setMaxUnpackedSize(c.limit);
        // Taken after the manager is made, so the comparison covers just what the run itself does
        // to the tree.
        const auto before = Snapshot(scope.writablePath());
        ASSERT_TRUE(Run(m)) << c.what;
        ASSERT_EQ(1u, rec.errors.size()) << c.what;
        EXPECT_EQ(Code::UNCOMPRESS, rec.errors[0]) << c.what;
        EXPECT_EQ(0, rec.successes) << c.what;
        EXPECT_EQ("", m->getVersion()) << c.what;
        // Same tree, except that the key-value store may have been written.
        auto after = Snapshot(scope.writablePath());
        auto strip = [](std::map<std::string, std::string> s) {
            s.erase(engine::KeyValueStore::kFileName);
            return s;
        };
        EXPECT_EQ(strip(before), strip(after)) << c.what;
        EXPECT_FALSE(std::filesystem::exists("/tmp/tessaly-abs.txt"));
    }
}

TEST_F(AssetsManagerTest, NetworkAndFileFailures) {
    const std::string store = scope.writablePath() + "store/";
    server.Set("2", Zip({{"a.txt", "a"}}));
    struct Case {
        const char* what;
        int versionStatus;
        int zipStatus;
        Code code;
    } cases[] = {
        {"version file missing", 404, 200, Code::NETWORK},
        {"package missing", 200, 500, Code::NETWORK},
    };
    for (const Case& c : cases) {
        rec = Recorder();
        server.versionStatus = c.versionStatus;
        server.zipStatus = c.zipStatus;
        ASSERT_TRUE(Run(Make(store))) << c.what;
        ASSERT_EQ(1u, rec.errors.size()) << c.what;
        EXPECT_EQ(c.code, rec.errors[0]) << c.what;
    }
    server.versionStatus = server.zipStatus = 200;

    rec = Recorder();
    // Make uses the running server's URLs, so the manager for a port that refuses connections is
    // built by hand.
    AssetsManager* refused = AssetsManager::create(
        server.ZipUrl(), "http://127.0.0.1:" + std::to_string(testsupport::RefusingPort()) + "/ver.txt", store);
    refused->setDelegate(&rec);
    scene->addChild(refused);
    ASSERT_TRUE(Run(refused));
    EXPECT_EQ(std::vector<Code>{Code::NETWORK}, rec.errors);

    rec = Recorder();
    server.Set("", Zip({{"a.txt", "a"}}));
    ASSERT_TRUE(Run(Make(store)));
    EXPECT_EQ(std::vector<Code>{Code::NETWORK}, rec.errors);  // an empty version file

    rec = Recorder();
    // Both transfers succeed here; the failure comes from opening the package, hence another code
    // than above.
    server.Set("4", "this is no zip");
    ASSERT_TRUE(Run(Make(store)));
    EXPECT_EQ(std::vector<Code>{Code::UNCOMPRESS}, rec.errors);

    rec = Recorder();
    server.Set("5", Zip({{"a.txt", "a"}}));
    // With a file named "plain" in place, no folder can be made below it. The package itself is
    // good, so the error concerns the store and not the zip.
    WriteFile(scope.writablePath() + "plain", "a file, not a folder");
    ASSERT_TRUE(Run(Make(scope.writablePath() + "plain/store")));
    EXPECT_EQ(std::vector<Code>{Code::CREATE_FILE}, rec.errors);
}

TEST_F(AssetsManagerTest, TheDelegateMayDropTheManagerFromItsReport) {
    server.Set("9", Zip({{"a.txt", "a"}}));
    AssetsManager* m = Make(scope.writablePath() + "s/");
    // The removal happens while the manager's own report is still on the stack, so code that
    // follows the delegate call can't count on the object being there.
    rec.onEnd = [&] { m->removeFromParent(); };  // the scene held the last reference
    ASSERT_TRUE(Run(m));
    EXPECT_EQ(1, rec.successes);
    EXPECT_EQ(0u, scene->getChildrenCount());
}

TEST_F(AssetsManagerTest, ReleasedWhileFetchingReportsNothing) {
    testsupport::Gate gate;
    server.srv.AddSlowRoute("/slow/ver.txt", gate);
    AssetsManager* m = AssetsManager::create(server.ZipUrl(), server.srv.Url("/slow/ver.txt"), scope.writablePath());
    m->setDelegate(&rec);
    // This manager is never put into the scene. The test holds the reference itself, so that it
    // decides when the last one goes.
    m->retain();
    engine::testing::runPasses(1);  // the pool lets go of its reference
    m->update();
    EXPECT_TRUE(m->isUpdating());
    m->update();  // a second start while one runs changes nothing
    // The last reference goes while the version request is still held by the gate. The gate opens
    // only afterwards, and the five passes give a late report the chance to show up.
    m->release();
    gate.Open();
    engine::testing::runPasses(5);
    EXPECT_FALSE(rec.Ended());
}

TEST_F(AssetsManagerTest, ConnectionTimeOutReachesTheTransfers) {
    auto transport = std::make_shared<engine::network::RecordingTransport>();
    transport->Push("ver.txt", engine::network::RecordingTransport::Reply(200, "1"));
    transport->Push("pak.zip", engine::network::RecordingTransport::Reply(200, Zip({{"x.txt", "x"}})));
    engine::network::Downloader::setTransport(transport);
    // The transport and the inline mode are static settings of Downloader, shared with whatever
    // runs next. Both are put back before the checks, because a failing ASSERT leaves the test at
    // once.
    engine::network::Downloader::setInlineTransfers(true);
    AssetsManager* m = AssetsManager::create("http://cdn/pak.zip", "http://cdn/ver.txt?r=5", scope.writablePath() + "p");
    m->setDelegate(&rec);
    m->setConnectionTimeout(3);
    scene->addChild(m);
    m->update();
    engine::testing::runUntilIdle();
    engine::network::Downloader::setTransport(nullptr);
    engine::network::Downloader::setInlineTransfers(false);
    EXPECT_EQ(1, rec.successes);
    const auto calls = transport->Calls();
    // One call for the version file and one for the package. The 3 seconds set on the manager must
    // arrive in both as 3 * 1000 = 3000 ms.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(3000, calls[0].connectTimeoutMs);
    EXPECT_EQ(3000, calls[1].connectTimeoutMs);
    EXPECT_EQ("x", ReadFile(scope.writablePath() + "p/x.txt"));
}
