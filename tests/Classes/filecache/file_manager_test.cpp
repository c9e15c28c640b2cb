/*
 * Checks that tsly::FileManager fetches a URL once for all who ask, keeps it on disk under a name
 * made from the URL, and tells each requester how it ended. The scripted transport answers inside
 * StartLoadingFile, but the reports come on later engine passes, so a test starts a download, runs
 * some passes and then compares. Recorder notes the reports as text lines, and Ends leaves out the
 * progress lines. Several tests also look at the disk directly, for the finished file and for the
 * ".tmp" file beside it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FileCacheTestKit.h"
#include "SpewCapture.h"
#include "engine/network/Downloader.h"
#include "engine/network/RecordingTransport.h"
#include "engine/testing/TestKit.h"
#include "util/FileManager.h"

using engine::network::RecordingTransport;
using filecachetest::Recorder;

namespace {

// A missing file reads as an empty string, so a comparison proves that the file exists only if it
// expects some content.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder does not count, which matters where a test puts a folder at the path on purpose.
bool IsRegularFile(const std::string& path) {
    // The word struct is needed because stat is also the name of a function.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class FileManagerTest : public ::testing::Test {
protected:
    // Splits bodies into pieces of four bytes, so the eight bytes of "PNGDATA!" do not arrive in
    // one go.
    FileManagerTest() { transport->SetChunkSize(4); }

    tsly::FileManager* cache = tsly::FileManager::getInstance();
    // The order of these members matters. The downloads need a running engine, also in their
    // destructor, which runs passes, so the scope is built before them and destroyed after them.
    // The reference comes last because it points into downloads.
    engine::testing::EngineScope scope;
    filecachetest::InlineDownloads downloads;
    std::shared_ptr<RecordingTransport>& transport = downloads.transport;
};

const char kUrl[] = "http://example.com/a.png";

TEST_F(FileManagerTest, CachePathIsTheWritableFolderAndTheMd5OfTheUrl) {
    struct Case {
        std::string url;
        const char* md5;
    };
    const Case cases[] = {
        {kUrl, "b876851593b9e119ed73f38561576bda"},
        {"http://cdn.test/\xe5\x9b\xbe\xe7\x89\x87 1.png", "9a1f835e0c4c4b1ca698205293830e9b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tsly::ConvertUrlToFileName(c.url), c.md5);
        EXPECT_EQ(tsly::GetFilePath(c.url), scope.writablePath() + c.md5);
        std::string path;
        // True although nothing was downloaded: GetFile works out the path and does not say that
        // the file is there.
        EXPECT_TRUE(cache->GetFile(c.url, path));
        EXPECT_EQ(path, tsly::GetFilePath(c.url));
        // Opened only now, so that the single message counted below is the one from
        // GetFileLocalPath.
        testsupport::SpewCapture spew;
        EXPECT_EQ(cache->GetFileLocalPath(c.url), path);
        ASSERT_EQ(spew.Texts(SPEW_MESSAGE).size(), 1u);
        EXPECT_EQ(spew.Texts(SPEW_MESSAGE)[0], " ======GetFileLocalPath " + c.url + ", " + path + "\n");
    }
}

TEST_F(FileManagerTest, OneDownloadServesEveryRequesterAndLaterRequestsComeFromTheCache) {
    transport->Push(kUrl, RecordingTransport::Reply(200, "PNGDATA!"));
    Recorder first("first "), second("second ");

    EXPECT_EQ(cache->StartLoadingFile(kUrl, &first), 1);
    EXPECT_EQ(cache->StartLoadingFile(kUrl, &second), 1);
    EXPECT_EQ(cache->StartLoadingFile(kUrl, &first), 1);  // asked twice, told once
    EXPECT_TRUE(cache->IsFileLoading(kUrl));
    EXPECT_FALSE(cache->IsFileExist(kUrl));
    engine::testing::runPasses(3);

    ASSERT_EQ(transport->CallCount(), 1u);
    EXPECT_EQ(transport->Calls()[0].url, kUrl);
    EXPECT_EQ(first.Ends(), std::vector<std::string>{std::string("first complete ") + kUrl});
    EXPECT_EQ(second.Ends(), std::vector<std::string>{std::string("second complete ") + kUrl});
    // Both hear the same progress, ending with every byte, before the end.
    ASSERT_GE(first.events.size(), 2u);
    // The last event is the completion, so the one before it must be the final progress, with 8 of
    // 8 bytes received.
    EXPECT_EQ(first.events[first.events.size() - 2], std::string("first progress ") + kUrl + " 8/8");
    EXPECT_EQ(first.events.size(), second.events.size());
    EXPECT_FALSE(cache->IsFileLoading(kUrl));
    EXPECT_EQ(ReadAll(tsly::GetFilePath(kUrl)), "PNGDATA!");
    EXPECT_EQ(cache->GetFileSize(kUrl), 8);
    EXPECT_FALSE(IsRegularFile(tsly::GetFilePath(kUrl) + ".tmp"));

    // A second request for the URL: told inside the call, with no download.
    Recorder third;
    cache->StartLoadingFile(kUrl, &third);
    // Compares all events, not just the ends: a cached file brings no progress, and the report is
    // there before any pass has run.
    EXPECT_EQ(third.events, std::vector<std::string>{std::string("complete ") + kUrl});
    EXPECT_FALSE(cache->IsFileLoading(kUrl));
    engine::testing::runPasses(2);
    EXPECT_EQ(transport->CallCount(), 1u);
}

TEST_F(FileManagerTest, DownloadsUseTheCacheSettings) {
    const engine::network::DownloaderHints hints = tsly::FileManager::FileLoader::DownloadSettings();
    EXPECT_EQ(hints.countOfMaxProcessingTasks, 32u);
    EXPECT_EQ(hints.timeoutInSeconds, 45u);
    EXPECT_EQ(hints.tempFileNameSuffix, ".tmp");
    EXPECT_EQ(hints.connectTimeoutInSeconds, 0u);

    // The time-out reaches the transfer, for the connection and for reading alike.
    transport->Push(kUrl, RecordingTransport::Reply(200, "PNGDATA!"));
    Recorder recorder;
    cache->StartLoadingFile(kUrl, &recorder);
    engine::testing::runPasses(3);
    ASSERT_EQ(transport->CallCount(), 1u);
    // The settings leave the connection time-out at 0, and the general one takes its place: 45
    // seconds become 45000 milliseconds for both.
    EXPECT_EQ(transport->Calls()[0].connectTimeoutMs, 45000);
    EXPECT_EQ(transport->Calls()[0].readTimeoutMs, 45000);
}

TEST_F(FileManagerTest, UrlIsFetchedPercentEncodedButCachedUnderTheUrlAsGiven) {
    const std::string url = "http://cdn.test/\xe5\x9b\xbe\xe7\x89\x87 1.png";
    transport->Always("cdn.test", RecordingTransport::Reply(200, "x"));
    Recorder r;
    cache->StartLoadingFile(url, &r);
    engine::testing::runPasses(3);
    ASSERT_EQ(transport->CallCount(), 1u);
    // Each byte outside ASCII is escaped on its own and the space becomes %20. The report and the
    // MD5 name still use the URL as it was given, so callers never need the escaped form.
    EXPECT_EQ(transport->Calls()[0].url, "http://cdn.test/%E5%9B%BE%E7%89%87%201.png");
    EXPECT_EQ(r.Ends(), std::vector<std::string>{"complete " + url});
    EXPECT_TRUE(IsRegularFile(scope.writablePath() + "9a1f835e0c4c4b1ca698205293830e9b"));
    EXPECT_TRUE(cache->IsFileExist(url));
}

TEST_F(FileManagerTest, FailedDownloadLeavesNothingAndIsNotRetried) {
    struct Case {
        const char* name;
        RecordingTransport::Answer answer;
        // The two numbers are the error code and the internal code: -2 comes with the HTTP status,
        // -1 with 0 when no reply arrived at all.
        std::string expected;
    };
    const Case cases[] = {
        {"status", RecordingTransport::Reply(404, "missing"), std::string("error ") + kUrl + " -2 404"},
        {"network", RecordingTransport::Failure("connection refused"), std::string("error ") + kUrl + " -1 0"},
    };
    // The transport keeps its calls across the rounds. Exactly one more for each round shows that
    // a failure is not retried.
    size_t calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->Push(kUrl, c.answer);
        Recorder r;
        cache->StartLoadingFile(kUrl, &r);
        engine::testing::runPasses(3);
        EXPECT_EQ(transport->CallCount(), ++calls);
        EXPECT_EQ(r.Ends(), std::vector<std::string>{c.expected});
        EXPECT_FALSE(r.errorText.empty());
        EXPECT_FALSE(cache->IsFileExist(kUrl));
        EXPECT_FALSE(IsRegularFile(tsly::GetFilePath(kUrl) + ".tmp"));
        EXPECT_FALSE(cache->IsFileLoading(kUrl));
        EXPECT_EQ(cache->GetFileSize(kUrl), -1);
    }
}

TEST_F(FileManagerTest, FailedWriteIsAnErrorAndLeavesNoFile) {
    // A folder where the temporary file or the cache file would go makes the write fail.
    const std::string suffixes[] = {".tmp", ""};
    // With ".tmp" blocked the download cannot be written at all. With the final path blocked the
    // bytes can be written but not put in place, so the temporary file has to be removed again.
    for (const std::string& suffix : suffixes) {
        SCOPED_TRACE("folder at cache path + \"" + suffix + "\"");
        const std::string blocker = tsly::GetFilePath(kUrl) + suffix;
        ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
        transport->Push(kUrl, RecordingTransport::Reply(200, "PNGDATA!"));
        Recorder r;
        testsupport::SpewCapture spew;
        cache->StartLoadingFile(kUrl, &r);
        engine::testing::runPasses(3);
        ASSERT_EQ(r.Ends().size(), 1u);
        // rfind from position 0 tests for a prefix. The internal code after -3 is left open.
        EXPECT_EQ(r.Ends()[0].rfind(std::string("error ") + kUrl + " -3 ", 0), 0u) << r.Ends()[0];
        // In the second round a folder stands at this very path, so IsFileExist must not take it
        // for a cached file.
        EXPECT_FALSE(cache->IsFileExist(kUrl));
        EXPECT_FALSE(IsRegularFile(tsly::GetFilePath(kUrl) + ".tmp"));
        EXPECT_EQ(spew.Texts(SPEW_WARNING).size(), 1u);
        ::rmdir(blocker.c_str());
    }
}

TEST_F(FileManagerTest, RequestersWithdrawnBeforeOrDuringAReportHearNothingMore) {
    transport->Push(kUrl, RecordingTransport::Reply(200, "PNGDATA!"));
    Recorder a("a "), b("b "), c("c "), d("d ");
    // a withdraws b from inside its report; c left before the download ended; d withdraws itself.
    a.onComplete = [&] { cache->RemoveCallback(&b); };
    d.onComplete = [&] { cache->RemoveCallback(&d); };
    // a has to be registered before b, so that it can withdraw b before b's turn comes.
    for (Recorder* r : {&a, &b, &c, &d}) {
        cache->StartLoadingFile(kUrl, r);
    }
    cache->RemoveCallback(&c);
    engine::testing::runPasses(3);
    EXPECT_EQ(a.Ends(), std::vector<std::string>{std::string("a complete ") + kUrl});
    // Only the end is checked for b, which may have heard progress before a withdrew it. c left
    // before the first pass, so it must have no events at all.
    EXPECT_TRUE(b.Ends().empty());
    EXPECT_TRUE(c.events.empty());
    EXPECT_EQ(d.Ends(), std::vector<std::string>{std::string("d complete ") + kUrl});
}

TEST_F(FileManagerTest, RequesterDestroyedInsideAnotherReportIsNotCalled) {
    transport->Push(kUrl, RecordingTransport::Reply(200, "x"));
    Recorder a("a ");
    auto b = std::make_unique<Recorder>("b ");  // unregisters itself when destroyed
    // Destroys b while the manager is going through its requesters. Recorder's destructor calls
    // RemoveCallback, so the manager must notice the removal before it turns to the next one.
    a.onComplete = [&] { b.reset(); };
    cache->StartLoadingFile(kUrl, &a);
    cache->StartLoadingFile(kUrl, b.get());
    engine::testing::runPasses(3);  // ASan reports a call into the destroyed b
    EXPECT_EQ(a.Ends().size(), 1u);
    EXPECT_EQ(b, nullptr);
}

TEST_F(FileManagerTest, RetryFromAnErrorReportStartsAFreshDownload) {
    transport->Push(kUrl, RecordingTransport::Reply(500, ""));
    transport->Push(kUrl, RecordingTransport::Reply(200, "second try"));
    Recorder r;
    int tries = 0;
    // Asks again from inside the error report. The failed download must already be closed by then,
    // or this request would join it and never be answered.
    r.onError = [&] {
        // Only the first error asks again, so a second failure cannot go round in a loop.
        if (++tries == 1) {
            cache->StartLoadingFile(kUrl, &r);
        }
    };
    cache->StartLoadingFile(kUrl, &r);
    engine::testing::runPasses(6);
    EXPECT_EQ(transport->CallCount(), 2u);
    EXPECT_EQ(r.Ends(), (std::vector<std::string>{std::string("error ") + kUrl + " -2 500",
                                                  std::string("complete ") + kUrl}));
    EXPECT_EQ(ReadAll(tsly::GetFilePath(kUrl)), "second try");
}

TEST_F(FileManagerTest, RemoveCallbackForOneUrlLeavesTheOthers) {
    const std::string other = "http://example.com/b.png";
    transport->Always("example.com", RecordingTransport::Reply(200, "x"));
    Recorder r;
    cache->StartLoadingFile(kUrl, &r);
    cache->StartLoadingFile(other, &r);
    // Given a URL, the call withdraws the requester from that one download; its request for the
    // other URL stands.
    cache->RemoveCallback(kUrl, &r);
    engine::testing::runPasses(3);
    EXPECT_EQ(r.Ends(), std::vector<std::string>{"complete " + other});
    EXPECT_TRUE(cache->IsFileExist(kUrl));  // the download itself goes on
}

TEST_F(FileManagerTest, DeleteRemovesTheCachedAndTheTemporaryFile) {
    const std::string path = tsly::GetFilePath(kUrl);
    // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
    // before the size is read. The manager sees the file without having downloaded it.
    std::ofstream(path) << "abc";
    std::ofstream(path + ".tmp") << "ab";
    EXPECT_EQ(cache->GetFileSize(kUrl), 3);
    EXPECT_TRUE(cache->DeleteTempFile(kUrl));
    EXPECT_FALSE(IsRegularFile(path + ".tmp"));
    EXPECT_TRUE(cache->IsFileExist(kUrl));
    EXPECT_TRUE(cache->DeleteFile(kUrl));
    EXPECT_FALSE(cache->IsFileExist(kUrl));
    EXPECT_EQ(cache->GetFileSize(kUrl), -1);
    // Nothing is left to delete, and the result says so.
    EXPECT_FALSE(cache->DeleteFile(kUrl));
}

}  // namespace

namespace {

TEST_F(FileManagerTest, CancellingTheLastRequesterStopsTheTransferAndWritesNothing) {
    transport->Always(kUrl, RecordingTransport::Reply(200, "picture bytes"));
    Recorder stays("stays "), leaves("leaves ");
    cache->StartLoadingFile(kUrl, &stays);
    cache->StartLoadingFile(kUrl, &leaves);
    // Unlike RemoveCallback, which lets a download run on with nobody waiting, cancelling ends it
    // once the last requester has gone. Here one is still left.
    cache->CancelLoadingFile(kUrl, &leaves);
    EXPECT_TRUE(cache->IsFileLoading(kUrl)) << "another requester still waits";
    ASSERT_TRUE(engine::testing::runUntilIdle());
    EXPECT_EQ(stays.Ends(), std::vector<std::string>{"stays complete " + std::string(kUrl)});
    EXPECT_TRUE(leaves.events.empty());
    // Without this the next request would be answered from the cache and there would be no
    // transfer to cancel.
    ASSERT_TRUE(cache->DeleteFile(kUrl));

    Recorder only;
    cache->StartLoadingFile(kUrl, &only);
    cache->CancelLoadingFile(kUrl, &only);
    // Holds straight after the cancel, before any pass has run.
    EXPECT_FALSE(cache->IsFileLoading(kUrl));
    ASSERT_TRUE(engine::testing::runUntilIdle());
    EXPECT_TRUE(only.events.empty());
    EXPECT_FALSE(cache->IsFileExist(kUrl)) << "a success already on its way writes nothing";
    EXPECT_FALSE(IsRegularFile(tsly::GetFilePath(kUrl) + ".tmp"));

    // Asked again, the file comes from its first byte.
    cache->StartLoadingFile(kUrl, &only);
    ASSERT_TRUE(engine::testing::runUntilIdle());
    EXPECT_EQ(only.Ends(), std::vector<std::string>{"complete " + std::string(kUrl)});
    EXPECT_EQ(ReadAll(tsly::GetFilePath(kUrl)), "picture bytes");
    // One transfer shared by the first two requesters, one cancelled, and one for the repeated
    // request.
    EXPECT_EQ(transport->CallCount(), 3u);
}

}  // namespace
