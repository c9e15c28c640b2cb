/*
 * Drives Downloader from task creation to its final report, first against a loopback HTTP server
 * and then against a scripted transport. Attach routes the downloader's callbacks into a Reports
 * object, and PumpUntil runs the engine until that object shows an ending, since results are
 * delivered on the engine thread during passes. The tests cover progress sums, files on disk,
 * error codes, cancelling, the limit on parallel transfers and destruction with work outstanding.
 * Transport and inline mode are static settings shared by all downloaders, so the fixture puts
 * them back after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "../assets/ZipFixtures.h"
#include "../host/TcpPeer.h"
#include "LoopbackHttpServer.h"
#include "engine/base/Director.h"
#include "engine/network/Downloader.h"
#include "engine/network/RecordingTransport.h"
#include "engine/testing/TestKit.h"

using engine::network::DownloadTask;
using engine::network::Downloader;
using engine::network::DownloaderHints;
using testsupport::LoopbackHttpServer;
using testsupport::PumpUntil;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Everything a downloader reported, as seen on the engine thread.
struct Reports {
    struct Progress {
        int64_t delta, total, expected;
    };
    std::vector<Progress> progress;
    int errors = 0, fileOk = 0, dataOk = 0;
    int errorCode = 0, errorInternal = 0;
    std::string errorText;
    std::vector<unsigned char> data;
    std::string identifier;
    // Sticky: one callback on a wrong thread sets it, and later correct ones do not clear it.
    bool offEngineThread = false;

    // Progress does not count as an end; only an error or one of the two success callbacks does.
    bool Ended() const { return errors + fileOk + dataOk > 0; }

    // The callbacks hold a plain pointer to this object, so it has to stay alive as long as the
    // downloader may report. Attaching a second Reports to the same downloader replaces all four
    // callbacks, and the first one then receives nothing more.
    void Attach(Downloader& d) {
        auto check = [this] { offEngineThread |= !engine::Director::getInstance()->isEngineThread(); };
        d.onTaskProgress = [this, check](const DownloadTask&, int64_t delta, int64_t total, int64_t expected) {
            check();
            progress.push_back({delta, total, expected});
        };
        d.onTaskError = [this, check](const DownloadTask& t, int code, int internal, const std::string& text) {
            check();
            ++errors;
            errorCode = code;
            errorInternal = internal;
            errorText = text;
            identifier = t.identifier;
        };
        d.onFileTaskSuccess = [this, check](const DownloadTask& t) {
            check();
            ++fileOk;
            identifier = t.identifier;
        };
        d.onDataTaskSuccess = [this, check](const DownloadTask& t, std::vector<unsigned char>& bytes) {
            check();
            ++dataOk;
            data = bytes;
            identifier = t.identifier;
        };
    }
};

class DownloaderTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the static settings are reset while the
    // engine scope still exists.
    void TearDown() override {
        Downloader::setTransport(nullptr);
        Downloader::setInlineTransfers(false);
    }
    engine::testing::EngineScope scope;
};

// A repeating a to z pattern rather than one constant byte, so that a chunk written at the wrong
// offset usually changes the text. For example, index 27 holds 'b', because 27 % 26 is 1.
std::string Payload(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

}  // namespace

TEST_F(DownloaderTest, FileTaskReportsProgressAndEndsInPlace) {
    const std::string payload = Payload(300000);
    LoopbackHttpServer srv;
    srv.server().Get("/video.mp4", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(payload.size(), "video/mp4", [&](size_t offset, size_t length, httplib::DataSink& sink) {
            // Hands out at most 16384 bytes per call; the server calls again with a larger offset
            // until the whole length is sent. For 300000 bytes that takes 19 calls: 18 full ones
            // make 294912, and the last carries 5088.
            sink.write(payload.data() + offset, std::min<size_t>(length, 16384));
            return true;
        });
    });
    ASSERT_GT(srv.Start(), 0);

    // The test creates neither of these folders itself, so the downloader has to cope with a
    // nested target path.
    const std::string target = scope.writablePath() + "cache/deep/abc";
    Downloader d(DownloaderHints{32, 45, ".tmp"});
    Reports r;
    r.Attach(d);
    auto task = d.createDownloadFileTask(srv.Url("/video.mp4"), target, "video-1");
    EXPECT_EQ(1, d.getTaskCount());
    ASSERT_TRUE(PumpUntil([&] { return r.Ended(); }));

    EXPECT_EQ(1, r.fileOk);
    EXPECT_EQ("video-1", r.identifier);
    EXPECT_EQ(payload, ReadFile(target));
    // The partial file uses the suffix given in the hints and must be gone once success is
    // reported.
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
    ASSERT_FALSE(r.progress.empty());
    int64_t sum = 0, last = 0;
    for (const auto& p : r.progress) {
        sum += p.delta;
        // With last starting at 0, this demands that each report moves the total forward, so an
        // empty or repeated report fails here.
        EXPECT_GT(p.total, last);
        EXPECT_EQ(static_cast<int64_t>(payload.size()), p.expected);
        last = p.total;
    }
    // The deltas must add up to the same figure as the final total; a lost or doubled report would
    // make the two disagree.
    EXPECT_EQ(static_cast<int64_t>(payload.size()), sum);
    EXPECT_EQ(static_cast<int64_t>(payload.size()), last);
    EXPECT_FALSE(r.offEngineThread);
    EXPECT_EQ(0, d.getTaskCount());
}

TEST_F(DownloaderTest, DataTaskDeliversTheBytes) {
    LoopbackHttpServer srv;
    srv.server().Get("/pic.png", [](const httplib::Request&, httplib::Response& res) {
        // The explicit length of 8 is needed because the literal contains a zero byte, at which
        // the plain constructor would stop after six characters.
        res.set_content(std::string("\x89PNG\r\n\0x", 8), "image/png");
    });
    ASSERT_GT(srv.Start(), 0);
    Downloader d;
    Reports r;
    r.Attach(d);
    auto task = d.createDownloadDataTask(srv.Url("/pic.png"), "/cache/7f");
    EXPECT_TRUE(task->isDataTask());
    EXPECT_EQ(srv.Url("/pic.png"), task->requestURL);
    ASSERT_TRUE(PumpUntil([&] { return r.Ended(); }));
    EXPECT_EQ(1, r.dataOk);
    EXPECT_EQ("/cache/7f", r.identifier);
    EXPECT_EQ(std::string("\x89PNG\r\n\0x", 8), std::string(r.data.begin(), r.data.end()));
}

TEST_F(DownloaderTest, FailuresLeaveNoFileAndKeepTheOldOne) {
    LoopbackHttpServer srv;
    srv.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no", "text/plain");
    });
    ASSERT_GT(srv.Start(), 0);
    const std::string target = scope.writablePath() + "kept.bin";
    WriteFile(target, "older copy");

    // The internal code carries the HTTP status when the server did answer, as with 404, and is 0
    // when no answer was obtained at all.
    struct Case {
        std::string url;
        int code;
        int internal;
    } cases[] = {
        {srv.Url("/missing"), Downloader::kErrorStatus, 404},
        {"http://127.0.0.1:" + std::to_string(testsupport::RefusingPort()) + "/x", Downloader::kErrorNetwork, 0},
        {"not a url", Downloader::kErrorNetwork, 0},
    };
    for (const Case& c : cases) {
        Downloader d;
        Reports r;
        r.Attach(d);
        // The target already holds an older copy. Each failing case uses a fresh downloader on
        // that same path, so the later cases also prove that the earlier ones left it untouched.
        d.createDownloadFileTask(c.url, target);
        ASSERT_TRUE(PumpUntil([&] { return r.Ended(); })) << c.url;
        EXPECT_EQ(1, r.errors) << c.url;
        EXPECT_EQ(c.code, r.errorCode) << c.url;
        EXPECT_EQ(c.internal, r.errorInternal) << c.url;
        EXPECT_FALSE(r.errorText.empty());
        EXPECT_EQ("older copy", ReadFile(target)) << c.url;
        EXPECT_FALSE(std::filesystem::exists(target + ".tmp")) << c.url;
    }

    // A storage folder that cannot be made: the file error, with nothing fetched.
    WriteFile(scope.writablePath() + "plainfile", "x");
    Downloader d;
    Reports r;
    r.Attach(d);
    // A folder cannot be made beneath a regular file. The URL would answer 404, so getting the
    // file error instead of the status error shows that the folder problem is found first.
    d.createDownloadFileTask(srv.Url("/missing"), scope.writablePath() + "plainfile/sub/out.bin");
    ASSERT_TRUE(PumpUntil([&] { return r.Ended(); }));
    EXPECT_EQ(Downloader::kErrorFile, r.errorCode);
}

TEST_F(DownloaderTest, CancelStopsAStalledTransfer) {
    LoopbackHttpServer srv;
    testsupport::Gate gate;
    srv.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000000, "application/octet-stream",
                                 [&](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The first call, at offset 0, sends 1000 of the announced
                                     // 1000000 bytes. The next call comes with offset 1000 and
                                     // blocks on the gate, so the transfer has visibly begun but
                                     // cannot finish.
                                     if (offset > 0) {
                                         gate.Wait();
                                         return false;
                                     }
                                     sink.write(std::string(1000, 'x').data(), 1000);
                                     return true;
                                 });
    });
    ASSERT_GT(srv.Start(), 0);
    const std::string target = scope.writablePath() + "big.bin";
    Downloader d;
    Reports r;
    r.Attach(d);
    auto task = d.createDownloadFileTask(srv.Url("/stall"), target);
    // Waiting for progress makes sure the cancel hits a running transfer and not one still waiting
    // to start.
    ASSERT_TRUE(PumpUntil([&] { return !r.progress.empty(); }));
    EXPECT_TRUE(d.cancelTask(task));
    // The first cancel already took the task, so a second one finds nothing to cancel and must not
    // cause another report.
    EXPECT_FALSE(d.cancelTask(task));
    EXPECT_FALSE(r.Ended());  // the report comes on a later pass
    ASSERT_TRUE(PumpUntil([&] { return r.Ended(); }));
    EXPECT_EQ(1, r.errors);
    EXPECT_EQ(Downloader::kErrorCancelled, r.errorCode);
    // The worker lets go of its partial file once its transfer has stopped.
    ASSERT_TRUE(PumpUntil([&] { return !std::filesystem::exists(target + ".tmp"); }));
    // Releases the server's handler, which would otherwise sit out its 20 second limit. The extra
    // passes then give a late second report the chance to appear, and the counts below show that
    // none does.
    gate.Open();
    engine::testing::runPasses(3);
    EXPECT_EQ(1, r.errors);
    EXPECT_EQ(0, r.fileOk);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DownloaderTest, AtMostTheHintedNumberOfTransfersRunAtOnce) {
    LoopbackHttpServer srv;
    std::atomic<int> now{0}, peak{0};
    srv.server().Get(R"(/f/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        // Raises peak to n without a lock. When another handler changes peak first, the exchange
        // fails and reloads p, and the loop ends as soon as p is at least n. With n = 2 and p = 1
        // it stores 2; if another thread has stored 2 already, it just stops.
        const int n = ++now;
        int p = peak.load();
        while (n > p && !peak.compare_exchange_weak(p, n)) {
        }
        res.set_content(req.matches[1].str(), "text/plain");
        --now;
    });
    ASSERT_GT(srv.Start(), 0);
    Downloader d(DownloaderHints{2, 45, ".tmp"});
    int done = 0;
    std::vector<std::string> got;
    // done and got are plain variables, which relies on the callbacks running on the thread that
    // pumps the engine.
    d.onDataTaskSuccess = [&](const DownloadTask& t, std::vector<unsigned char>& bytes) {
        ++done;
        got.push_back(t.identifier + "=" + std::string(bytes.begin(), bytes.end()));
    };
    for (int i = 0; i < 8; ++i) d.createDownloadDataTask(srv.Url("/f/" + std::to_string(i)), std::to_string(i));
    ASSERT_TRUE(PumpUntil([&] { return done == 8; }));
    // An upper bound only: the handler is so short that two transfers may never overlap, and a
    // peak of 1 is just as valid.
    EXPECT_LE(peak.load(), 2);
    // Parallel transfers may end in any order. The identifiers are single digits, so sorting as
    // text gives numeric order.
    std::sort(got.begin(), got.end());
    EXPECT_EQ("0=0", got[0]);
    EXPECT_EQ("7=7", got[7]);
}

TEST_F(DownloaderTest, ADestroyedDownloaderReportsNothing) {
    auto transport = std::make_shared<engine::network::RecordingTransport>();
    transport->Always("", engine::network::RecordingTransport::Reply(200, Payload(10000)));
    Downloader::setTransport(transport);
    Downloader::setInlineTransfers(true);
    Reports r;
    {
        Downloader d;
        // Reports is declared outside the block, so it outlives the downloader and can still be
        // examined after the passes below. No pass runs before the downloader is destroyed, so
        // nothing could have been delivered earlier.
        r.Attach(d);
        d.createDownloadDataTask("http://cdn/x");
        EXPECT_FALSE(r.Ended());
    }
    engine::testing::runPasses(3);
    EXPECT_FALSE(r.Ended());
    EXPECT_TRUE(r.progress.empty());
}

TEST_F(DownloaderTest, ScriptedTransferIsDeterministic) {
    auto transport = std::make_shared<engine::network::RecordingTransport>();
    transport->SetChunkSize(4096);
    transport->Push("/a", engine::network::RecordingTransport::Reply(200, Payload(10000)));
    transport->Push("/b", engine::network::RecordingTransport::Reply(500, "oops"));
    Downloader::setTransport(transport);
    Downloader::setInlineTransfers(true);
    Downloader d;
    Reports r;
    r.Attach(d);
    d.createDownloadDataTask("http://cdn/a");
    engine::testing::runPasses(1);
    ASSERT_EQ(1, r.dataOk);
    // The 10000 bytes come in three chunks of 4096, 4096 and 1808, yet a single pass yields one
    // progress report carrying the full total.
    ASSERT_EQ(1u, r.progress.size());
    EXPECT_EQ(10000, r.progress[0].total);
    EXPECT_EQ(10000, r.progress[0].expected);

    Reports r2;
    // Redirects the same downloader to a clean record, so the second task's outcome is not mixed
    // with the first.
    r2.Attach(d);
    d.createDownloadDataTask("http://cdn/b");
    engine::testing::runPasses(1);
    EXPECT_EQ(Downloader::kErrorStatus, r2.errorCode);
    EXPECT_EQ(500, r2.errorInternal);
    // The downloader was built without hints, so this pins the default read timeout of 45 seconds,
    // passed to the transport in milliseconds.
    EXPECT_EQ(45000, transport->Calls()[0].readTimeoutMs);
}
