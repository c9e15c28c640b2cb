/*
 * Drives a DownloadManager over a recorded transport and checks it through three views: its task
 * list, the reports a listener receives, and the lists it keeps in the key-value store under
 * "fable_waiting", "fable_pause" and "fable_loaded". A test scripts replies with Answer, adds
 * keys, then pumps the loop with Idle; transfers do not advance before that, so the state between
 * Add and Idle can be checked exactly. Other tests skip the loop and hand the manager its
 * downloader reports themselves. Cache files are found through the full URL, so the helpers build
 * paths with the same prefix as the manager.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../filecache/FileCacheTestKit.h"
#include "engine/base/KeyValueStore.h"
#include "engine/platform/FileUtils.h"
#include "fable/DownloadManager.h"

namespace {

using engine::network::RecordingTransport;

constexpr const char* kPrefix = "http://a.test/videohtml5/video/";

// Writes down each status report as "<key> <status> <loaded>/<total>".
struct Listener : DownloadManager::ICallback {
    void OnUpdateStatus(const std::string& key, double total, double loaded, int status) override {
        events.push_back(key + " " + std::to_string(status) + " " + std::to_string(static_cast<long>(loaded)) + "/" +
                         std::to_string(static_cast<long>(total)));
    }
    // Cuts the one character after "<key> " out of the matching events, which is enough while
    // statuses have one digit: "a.mp4 3 2000/2000" gives "3". Comparing the blank as well keeps
    // key "a" from matching events of "ab".
    std::vector<std::string> Statuses(const std::string& key) const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.compare(0, key.size() + 1, key + " ") == 0) {
                out.push_back(e.substr(key.size() + 1, 1));
            }
        }
        return out;
    }
    std::vector<std::string> events;
};

engine::KeyValueStore* Store() { return engine::KeyValueStore::getInstance(); }

std::string Url(const std::string& key) { return kPrefix + key; }

// The temporary stream closes at the end of the statement, so the file has its full size before
// the next line of a test runs.
void WriteCached(const std::string& key, size_t size) {
    std::ofstream(tsly::GetFilePath(Url(key)), std::ios::binary) << std::string(size, 'x');
}

// Counts a leftover ".tmp" file too, so false means that neither a finished nor a partial file
// remains.
bool Cached(const std::string& key) {
    return engine::FileUtils::getInstance()->isFileExist(tsly::GetFilePath(Url(key))) ||
           engine::FileUtils::getInstance()->isFileExist(tsly::GetFilePath(Url(key)) + ".tmp");
}

std::string Tasks(const DownloadManager& m) {
    std::string out;
    for (int i = 0; i < m.GetTasks().Count(); ++i) {
        const DownloadManager::Task& t = *m.GetTasks()[i];
        out += t.m_key + ":" + std::to_string(t.m_status) + ":" + std::to_string(static_cast<long>(t.m_loaded)) +
               "/" + std::to_string(static_cast<long>(t.m_total)) + " ";
    }
    return out;
}

class DownloadQueueTest : public ::testing::Test {
protected:
    void SetUp() override { downloads.transport->SetChunkSize(1000); }
    void Answer(const std::string& key, size_t size) {
        downloads.transport->Always(Url(key), RecordingTransport::Reply(200, std::string(size, 'v')));
    }
    static bool Idle() { return engine::testing::runUntilIdle(); }

    // Declared before the downloads, so the engine scope is built first and destroyed last.
    engine::testing::EngineScope scope;
    filecachetest::InlineDownloads downloads;
};

TEST_F(DownloadQueueTest, OneTransferAtATimeInTheOrderAdded) {
    Answer("a.mp4", 2000);
    Answer("b.mp4", 1500);
    Listener listener;
    DownloadManager m(kPrefix, "fable", true);
    m.Add("a.mp4", &listener);
    m.Add("b.mp4", &listener);
    EXPECT_EQ(Tasks(m), "a.mp4:0:0/0 b.mp4:2:0/0 ");
    EXPECT_EQ(Store()->getStringForKey("fable_waiting"), "a.mp4|b.mp4") << "a loading key stays stored as waiting";
    ASSERT_TRUE(Idle());
    std::vector<std::string> ends;  // progress left out: how often it comes is the downloader's business
    for (const std::string& e : listener.events) {
        // Keeps the start report and the reports of other statuses: "a.mp4 0 0/0" passes the first
        // test, "a.mp4 3 2000/2000" the second, while "a.mp4 0 1000/2000" fails both and is
        // dropped.
        if (e.find(" 0 0/0") != std::string::npos || e.find(" 0 ") == std::string::npos) {
            ends.push_back(e);
        }
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"a.mp4 0 0/0", "a.mp4 3 2000/2000", "b.mp4 0 0/0", "b.mp4 3 1500/1500"}));
    EXPECT_EQ(Store()->getStringForKey("fable_loaded"), "a.mp4|b.mp4");
    EXPECT_EQ(Store()->getStringForKey("fable_waiting"), "");
    EXPECT_EQ(downloads.transport->CallCount(), 2u);

    // Adding a queued key only adds the listener.
    Listener late;
    m.Add("a.mp4", &late);
    EXPECT_EQ(Tasks(m), "a.mp4:3:2000/2000 b.mp4:3:1500/1500 ");
    EXPECT_EQ(m.GetPath("a.mp4"), tsly::GetFilePath(Url("a.mp4")));
}

TEST_F(DownloadQueueTest, ACompleteFileNeedsAtLeast1024BytesAndItsAnnouncedSize) {
    // 1023 bytes fail although they match the announced size, and 1024 pass. 1024 of an announced
    // 2048 fail, while 2048 against an announced 1024 pass, so the announced size is a minimum.
    struct Case {
        double total;
        double loaded;
        long cachedSize;  // -1: no file
        int status;
    } cases[] = {
        {0, 0, -1, 4},       {1023, 1023, 1023, 4}, {1024, 1024, 1024, 3}, {2048, 1024, 1024, 4},
        {0, 0, 1500, 3},     // no length announced, or already cached: the file tells
        {0, 0, 500, 4},      {1024, 2048, 2048, 3},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new key per case, because a case that ends in status 3 keeps its file on disk.
        const std::string key = "c" + std::to_string(n++) + ".mp4";
        DownloadManager m(kPrefix, "fable", true);
        m.Add(key, nullptr);  // loading; no answer is run before the reports below
        if (c.cachedSize >= 0) {
            WriteCached(key, static_cast<size_t>(c.cachedSize));
        }
        // Loaded comes before total here, the reverse of ICallback::OnUpdateStatus.
        m.OnLoadedProgress(Url(key), c.loaded, c.total);
        m.OnLoadedComplete(Url(key));
        EXPECT_EQ(m.GetTask(key)->m_status, c.status) << key;
        EXPECT_EQ(Cached(key), c.status == 3) << key;
        EXPECT_EQ(m.ChkWaiting(key), c.status == 4) << key;
        EXPECT_EQ(m.ChkLoaded(key), c.status == 3) << key;
        // The next manager restores its queue from these lists, so they are emptied between cases.
        Store()->deleteValueForKey("fable_waiting");
        Store()->deleteValueForKey("fable_loaded");
    }
}

TEST_F(DownloadQueueTest, ReportsActOnlyOnTheTaskOfTheirUrl) {
    Listener listener;
    DownloadManager m(kPrefix, "fable", true);
    m.Add("a.mp4", &listener);
    m.Add("b.mp4", &listener);
    m.OnLoadedComplete(Url("b.mp4"));  // b waits: nothing happens
    m.OnLoadedError(Url("zzz.mp4"), -1, 0, "x");
    m.OnLoadedProgress(Url("b.mp4"), 10, 20);
    EXPECT_EQ(Tasks(m), "a.mp4:0:0/0 b.mp4:2:0/0 ");
    // The error takes the loading task out of the way, and the waiting b.mp4 starts within the
    // same call.
    m.OnLoadedError(Url("a.mp4"), -1, 0, "refused");
    EXPECT_EQ(Tasks(m), "a.mp4:4:0/0 b.mp4:0:0/0 ");
    EXPECT_TRUE(m.ChkWaiting("a.mp4")) << "queued again for the next run";
}

TEST_F(DownloadQueueTest, PauseResumeAndRemoveNotifyAndLeaveNoFileBehind) {
    Answer("a.mp4", 3000);
    Answer("b.mp4", 2000);
    Listener listener;
    DownloadManager m(kPrefix, "fable", true);
    m.Add("a.mp4", &listener);
    m.Add("b.mp4", &listener);
    m.Pause("a.mp4");
    // Add reports 0, then Pause reports 1 twice; a listener has to bear the repeated report.
    EXPECT_EQ(listener.Statuses("a.mp4"), (std::vector<std::string>{"0", "1", "1"}));
    EXPECT_EQ(listener.Statuses("b.mp4"), (std::vector<std::string>{"0"})) << "the next one starts";
    EXPECT_TRUE(m.ChkPause("a.mp4"));
    EXPECT_FALSE(m.ChkWaiting("a.mp4"));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Tasks(m), "a.mp4:1:0/0 b.mp4:3:2000/2000 ") << "the cancelled transfer reports nothing";
    EXPECT_FALSE(Cached("a.mp4"));

    m.Resume("a.mp4");
    EXPECT_EQ(listener.Statuses("a.mp4").back(), "0");
    EXPECT_FALSE(m.ChkPause("a.mp4"));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Tasks(m), "a.mp4:3:3000/3000 b.mp4:3:2000/2000 ");
    // The three calls are a.mp4's cancelled request, b.mp4's, and a.mp4's second one.
    EXPECT_EQ(downloads.transport->CallCount(), 3u) << "resumed from the first byte";

    // Stop pauses the loading one; removal of a loading task cancels it and deletes its files.
    Answer("c.mp4", 2000);
    m.Add("c.mp4", &listener);
    m.Stop();
    EXPECT_EQ(m.GetTask("c.mp4")->m_status, DownloadManager::STATUS_PAUSE);
    // Resumed first so that Remove meets a task that is loading, not paused.
    m.Resume("c.mp4");
    m.Remove("c.mp4");
    m.Remove("b.mp4");
    EXPECT_EQ(listener.Statuses("c.mp4"), (std::vector<std::string>{"0", "1", "0", "5"}));
    EXPECT_EQ(listener.Statuses("b.mp4").back(), "5");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Tasks(m), "a.mp4:3:3000/3000 ");
    EXPECT_FALSE(Cached("c.mp4"));
    EXPECT_FALSE(Cached("b.mp4"));
    EXPECT_EQ(Store()->getStringForKey("fable_loaded"), "a.mp4");
    EXPECT_EQ(Store()->getStringForKey("fable_waiting"), "");
    EXPECT_EQ(Store()->getStringForKey("fable_pause"), "");
}

// The loading task is among the removed ones, yet c starts after both deletions; a start in
// between could pick a task that is itself about to go.
TEST_F(DownloadQueueTest, RemovesDeletesInOrderThenStartsTheNext) {
    Listener listener;
    DownloadManager m(kPrefix, "fable", true);
    for (const char* key : {"a", "b", "c"}) {
        m.Add(key, &listener);
    }
    CUtlVector<std::string> keys;
    keys.AddToTail("b");
    keys.AddToTail("a");
    m.Removes(keys);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"a 0 0/0", "b 5 0/0", "a 5 0/0", "c 0 0/0"}));
    EXPECT_EQ(Store()->getStringForKey("fable_waiting"), "c");
}

TEST_F(DownloadQueueTest, TheStoredQueueComesBackInItsFixedOrder) {
    WriteCached("L1", 2000);
    WriteCached("L3", 1024);
    WriteCached("P2", 600);
    Store()->setStringForKey("fable_loaded", "L1|L2|L3");
    Store()->setStringForKey("fable_pause", "P1|P2|P3|L1");
    Store()->setStringForKey("fable_waiting", "W1|P1");
    Store()->setDoubleForKey("fable_total_P1", 5000);
    Store()->setDoubleForKey("fable_load_P1", 2500);
    Store()->setDoubleForKey("fable_total_P2", 800);
    Store()->setDoubleForKey("fable_load_P2", 600);
    DownloadManager m(kPrefix, "fable", true);
    // L1 is also in the paused list and P1 in the waiting list; L1 stays loaded and P1 paused,
    // each listed once. L2 has no file and L3 has exactly 1024 bytes, which the restore does not
    // accept, so both wait again. P3 has no stored figures and comes after W1.
    EXPECT_EQ(Tasks(m), "L1:3:2000/2000 L2:2:0/0 L3:2:0/0 P1:1:2500/5000 P2:2:0/0 W1:2:0/0 P3:2:0/0 ");
    EXPECT_FALSE(Cached("L3")) << "too small: deleted and queued again";
    EXPECT_FALSE(Cached("P2"));
    EXPECT_FALSE(Store()->hasKey("fable_total_P2"));
    // The old waiting entries stay in front, P1 included although it is paused, and the keys sent
    // back to waiting follow in task order.
    EXPECT_EQ(Store()->getStringForKey("fable_waiting"), "W1|P1|L2|L3|P2|P3");
    EXPECT_EQ(downloads.transport->CallCount(), 0u) << "nothing starts before the screen asks";

    DownloadManager empty("http://other.test/", "fable", false);
    EXPECT_EQ(empty.GetTasks().Count(), 0) << "the cover queue restores nothing";
}

TEST_F(DownloadQueueTest, TheCoverQueueNeverTouchesTheStore) {
    Store()->setStringForKey("fable_waiting", "W1");
    Store()->setStringForKey("fable_pause", "P1");
    Store()->setDoubleForKey("fable_total_P1", 5000);
    const std::string before = Store()->getStringForKey("fable_waiting") + Store()->getStringForKey("fable_pause");
    Answer("x.jpg", 2000);
    // P1 is a stored key too: loading and removing it would disturb the paused list and its stored
    // total if this queue used the store.
    Answer("P1", 2000);
    DownloadManager covers(kPrefix, "fable", false);
    covers.Add("x.jpg", nullptr);
    covers.Add("P1", nullptr);
    covers.Add("W1", nullptr);  // no answer: fails
    ASSERT_TRUE(Idle());
    covers.Remove("P1");
    covers.DeleteWaitingAll();
    EXPECT_EQ(Store()->getStringForKey("fable_waiting") + Store()->getStringForKey("fable_pause"), before);
    EXPECT_FALSE(Store()->hasKey("fable_loaded"));
    EXPECT_EQ(Store()->getDoubleForKey("fable_total_P1"), 5000);
    EXPECT_EQ(covers.GetTask("x.jpg")->m_status, DownloadManager::STATUS_LOADED);
}

TEST_F(DownloadQueueTest, KeysAndPrefix) {
    DownloadManager m(kPrefix, "fable", true);
    struct Case {
        std::string key;
        std::string url;
    } cases[] = {
        {"chengyu/101.mp4", std::string(kPrefix) + "chengyu/101.mp4"},
        {std::string(kPrefix) + "x.mp4", std::string(kPrefix) + "x.mp4"},
        // Holding the prefix elsewhere does not make a key a URL of its own.
        {"http://other.test/?u=" + std::string(kPrefix), std::string(kPrefix) + "http://other.test/?u=" + kPrefix},
    };
    // A key that begins with the prefix is taken as a full URL; the others get the prefix put in
    // front.
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetFullUrl(c.key), c.url);
    }
    // Split again on reload, this key would come back as "a" and "b", so Add refuses it.
    m.Add("a|b", nullptr);
    EXPECT_EQ(m.GetTasks().Count(), 0) << "the stored lists are joined by \"|\"";
    EXPECT_EQ(Store()->getStringForKey("fable_waiting"), "");
}

}  // namespace
