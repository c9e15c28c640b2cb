// The recorded-works page: which file each take plays from, the fetch of the rest, and the pages with their
// thumbnail strip.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>

#include "RecordFixture.h"
#include "engine/base/KeyValueStore.h"
#include "engine/testing/Recorders.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/PageView.h"
#include "tolvane/reading/WorksPage.h"
#include "util/FileManager.h"

namespace {

using tolvane::reading::WorksPage;

// Builds the book's data for any number of pages. The picture names repeat after three, so page 4
// uses p0.png and t0.png again. For 0 pages the list is empty.
std::string WorksEntry(int pages) {
    std::string list;
    for (int i = 0; i < pages; ++i) {
        const std::string p = "p" + std::to_string(i % 3);
        list += std::string(i ? "," : "") + "{\"img\":\"" + p + ".png\",\"thumbnail\":\"t" + std::to_string(i % 3) +
                ".png\"}";
    }
    return "{\"id\":3,\"dir\":\"record\",\"share_title\":\"我读的绘本\",\"list\":[" + list + "]}";
}

// Fixture for the page of recorded works. Open queues the server's story reply, builds the page
// and starts it; Settle then lets the requests finish, and passes of the engine bring the results
// to the screen.
class WorksTest : public tolvanetest::ReadingSoundTest {
protected:
    void TearDown() override {
        // The page is shut down while the base fixture's transport and scene are still in place.
        Close();
        ReadingSoundTest::TearDown();
    }
    void Open(const std::vector<std::string>& sounds, int pages) {
        Close();
        // The parent's list is emptied after Close, so it holds just what the new page asks for.
        m_parent.changes.clear();
        m_entry = boost::property_tree::ptree();
        std::istringstream in(WorksEntry(pages));
        boost::property_tree::read_json(in, m_entry);
        // Queued before OnInit, which sends the request. The number of takes comes from sounds and
        // the number of pages from the entry, so the two can differ.
        m_transport->Push("NewQRLMReadStory", httptest::RecordingTransport::Reply(200, tolvanetest::StoryReply(sounds)));
        m_page = new WorksPage(&m_parent, &m_entry, testsupport::SourcePath("tools/devserver/data/reading/books/12/"),
                               12, "u1", "http://s.test/share");
        m_page->OnInit();
        engine::testing::runPasses(2);
    }
    // Does nothing without a page, so Open and TearDown can both call it. OnShutdown comes before
    // the pointer is dropped, as the page has to be told while it still exists.
    void Close() {
        if (m_page) {
            m_page->OnShutdown();
            m_page = nullptr;
        }
    }
    engine::ui::PageView* Pages() const {
        return dynamic_cast<engine::ui::PageView*>(m_page->GetUI()->GetRoot()->getChildByName("container"));
    }
    engine::ui::ListView* Strip() const {
        return dynamic_cast<engine::ui::ListView*>(m_page->GetUI()->GetRoot()->getChildByName("listview"));
    }
    std::string Writable(const std::string& name) const {
        return engine::FileUtils::getInstance()->getWritablePath() + name;
    }

    // The page gets a pointer to this entry. Members are destroyed in reverse order, so the entry,
    // declared first, outlasts the page.
    boost::property_tree::ptree m_entry;
    NiPointer<WorksPage> m_page;
};

// Three takes, one for each source, in the order they are tried: the stored file, the cached copy
// of the address, then a download.
TEST_F(WorksTest, EachTakePlaysFromItsStoredFileTheCacheOrADownload) {
    const std::string kept = Writable("kept.mp3");
    std::ofstream(kept) << "mp3";
    const std::string gone = Writable("gone.mp3");
    // The key joins the book's number, 12, with the take's own, 1201 for the first. This file
    // exists, so the address of take 1 is never asked for.
    engine::KeyValueStore::getInstance()->setStringForKey("reading_12_1201", kept);
    engine::KeyValueStore::getInstance()->setStringForKey("reading_12_1202", gone);  // its file has vanished
    const std::string cached = "http://takes.test/b.mp3";
    // The cached copy is put where the file manager looks for this address, so take 2 is found
    // without a request.
    std::ofstream(tsly::GetFilePath(cached)) << "mp3";
    const std::string remote = "http://takes.test/c.mp3";
    m_transport->Push(remote, httptest::RecordingTransport::Reply(200, std::string(2000, 'x')));
    Open({"http://takes.test/a.mp3", cached, remote}, 3);
    ASSERT_TRUE(Settle());
    engine::testing::runPasses(2);
    const auto& takes = m_page->GetTakes();
    ASSERT_EQ(3, takes.Count());
    EXPECT_EQ(kept, takes[0].localPath) << "the stored take";
    EXPECT_EQ(tsly::GetFilePath(cached), takes[1].localPath) << "the cache, the stored file being gone";
    EXPECT_EQ(tsly::GetFilePath(remote), takes[2].localPath) << "downloaded";
    int downloads = 0;
    // Adds 1 for each call to the takes' host and 0 for others such as the story request. The
    // total of 1 proves that takes 1 and 2 were not fetched.
    for (const auto& call : m_transport->Calls()) downloads += call.url.find("takes.test") != std::string::npos;
    EXPECT_EQ(1, downloads);
    // The loading layer has to be gone once all takes have a file.
    EXPECT_EQ(nullptr, m_page->GetScene()->getChildByName(WorksPage::kLoadingName));
}

TEST_F(WorksTest, ProgressCountsEachTakesShare) {
    Open({"http://takes.test/a.mp3", "http://takes.test/b.mp3"}, 2);  // the downloads wait
    engine::testing::runPasses(2);
    // -1 stands for no loading layer or no bar, so a missing bar can't pass for 0 percent.
    auto percent = [this] {
        engine::Node* loading = m_page->GetScene()->getChildByName(WorksPage::kLoadingName);
        auto* bar = loading ? dynamic_cast<engine::ui::LoadingBar*>(loading->findChildByName("LoadingBar_1")) : nullptr;
        return bar ? bar->getPercent() : -1.0f;
    };
    // With two takes, each is worth 50 percent: half of the first gives 25. Once it is complete it
    // counts 50, and half of the second makes 75.
    m_page->OnLoadedProgress("http://takes.test/a.mp3", 500, 1000);
    EXPECT_FLOAT_EQ(25, percent());
    m_page->OnLoadedComplete("http://takes.test/a.mp3");
    m_page->OnLoadedProgress("http://takes.test/b.mp3", 500, 1000);
    EXPECT_FLOAT_EQ(75, percent());
}

TEST_F(WorksTest, EveryFailureLeadsBack) {
    struct Case {
        const char* what;
        std::string reply;
        // True where the story reply is fine and the failure comes later, in fetching the take; a
        // 404 is then queued for it.
        bool download;
    } cases[] = {{"a refused reply", tolvanetest::Envelope("null", 0), false},
                 {"no take", tolvanetest::StoryReply({}), false},
                 {"a take that cannot be fetched", tolvanetest::StoryReply({"http://takes.test/x.mp3"}), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        m_parent.changes.clear();
        if (c.download) {
            m_transport->Push("http://takes.test/x.mp3", httptest::RecordingTransport::Reply(404, ""));
        }
        std::istringstream in(WorksEntry(1));
        boost::property_tree::read_json(in, m_entry);
        m_transport->Push("NewQRLMReadStory", httptest::RecordingTransport::Reply(200, c.reply));
        m_page = new WorksPage(&m_parent, &m_entry, "/nowhere/pak/", 12, "u1", "");
        m_page->OnInit();
        // The first Settle ends the story request. The passes handle its reply and may start the
        // download, which the second Settle ends.
        ASSERT_TRUE(Settle());
        engine::testing::runPasses(3);
        ASSERT_TRUE(Settle());
        // One change and no more: a failure must not send the parent back twice.
        ASSERT_EQ(1u, m_parent.changes.size());
        EXPECT_EQ("StartReadingHomePage", m_parent.changes[0].name);
        EXPECT_EQ(0, m_parent.changes[0].a);
    }
}

TEST_F(WorksTest, TurningPlaysThePagesTakeAndAPageWithoutOnePlaysNothing) {
    // A real MP3, so that it plays.
    const std::string kept = Writable("kept.mp3");
    std::ifstream in(testsupport::SourcePath("res/tolvane/reading2/record/page.mp3"), std::ios::binary);
    std::ofstream(kept, std::ios::binary) << in.rdbuf();
    engine::KeyValueStore::getInstance()->setStringForKey("reading_12_1201", kept);
    engine::testing::SoundRecorder sounds;
    // The take has no address at all; the file stored under its key is enough to play it.
    Open({""}, 3);  // one take, three pages
    ASSERT_TRUE(Settle());
    engine::testing::runPasses(2);
    ASSERT_EQ(3u, Pages()->getItems().size());
    EXPECT_EQ(3u, Strip()->getItems().size());
    // The first page plays on entry, without a turn.
    ASSERT_EQ(1u, sounds.records().size());
    EXPECT_NE(std::string::npos, sounds.records()[0].find("kept.mp3"));
    engine::Node* first = Strip()->getItems()[0]->getChildByName("item");
    engine::Node* second = Strip()->getItems()[1]->getChildByName("item");
    // The current page's thumbnail is enlarged and shows its back frame without the cover; the
    // others keep their size.
    EXPECT_FLOAT_EQ(1.4f, first->getScale());
    EXPECT_FLOAT_EQ(1.0f, second->getScale());
    EXPECT_TRUE(first->getChildByName("bbg")->isVisible());
    EXPECT_FALSE(first->getChildByName("fg")->isVisible());

    Pages()->scrollToPage(1);
    engine::testing::advance(1.0);
    // Still one sound: the turn to a page without a take adds none, but the strip follows the turn
    // all the same.
    EXPECT_EQ(1u, sounds.records().size()) << "page 2 has no take";
    EXPECT_FLOAT_EQ(1.4f, second->getScale());
    EXPECT_FALSE(m_page->GetUI()->GetRoot()->getChildByName("left")->isVisible());
}

TEST_F(WorksTest, AThumbnailTapTurnsThePageButADragOfTheStripDoesNot) {
    Open({""}, 3);
    ASSERT_TRUE(Settle());
    engine::testing::runPasses(2);
    engine::Node* third = Strip()->getItems()[2]->getChildByName("item")->getChildByName("bg");
    const engine::Vec2 at = engine::testing::worldCenter(third);
    // Two moves of 6 points to the left. The finger goes down on the thumbnail and comes up near
    // it, and still this counts as a drag and not as a tap.
    engine::testing::drag(at, {at + engine::Vec2(-6, 0), at + engine::Vec2(-12, 0)});
    engine::testing::advance(1.0);
    EXPECT_EQ(0, Pages()->getCurrentPageIndex()) << "a drag of 12 points";
    // The centre is worked out again, as the drag may have moved the strip.
    engine::testing::tapAt(engine::testing::worldCenter(third));
    engine::testing::advance(1.0);
    EXPECT_EQ(2, Pages()->getCurrentPageIndex());
}

TEST_F(WorksTest, ShareSendsTheBooksTitleAndBackLeavesOnlyWhileThePageLives) {
    Open({""}, 3);
    ASSERT_TRUE(Settle());
    engine::testing::runPasses(2);
    engine::Node* root = m_page->GetUI()->GetRoot();
    // Both places are read while the page lives, because they are tapped again after its shutdown,
    // when the page is no longer asked for its screen.
    const engine::Vec2 share = engine::testing::worldCenter(root->getChildByName("btnShare"));
    const engine::Vec2 back = engine::testing::worldCenter(root->getChildByName("btnBack"));
    engine::testing::tapAt(share);
    // The title comes from the entry's share_title and the address from the page's last argument,
    // joined by a bar.
    EXPECT_EQ(std::vector<std::string>{"share=我读的绘本|http://s.test/share"}, HostCommands());
    engine::testing::tapAt(back);
    ASSERT_EQ(1u, m_parent.changes.size());
    EXPECT_EQ("StartReadingHomePage", m_parent.changes[0].name);
    EXPECT_EQ(0, m_parent.changes[0].a);
    EXPECT_EQ(0, m_parent.changes[0].b);
    // The screen outlives its page in the shown scene: its buttons then reach nobody.
    m_page->OnShutdown();
    engine::testing::tapAt(share);
    engine::testing::tapAt(back);
    // Both counts are as before the shutdown, so neither tap got through to the host or the
    // parent.
    EXPECT_EQ(1u, HostCommands().size());
    EXPECT_EQ(1u, m_parent.changes.size());
    // Dropped by hand, so that Close in TearDown doesn't shut the page down a second time.
    m_page = nullptr;
}

// The rows fit 100 * current / (pages - 1): page index 1 of 3 gives 50. With one page or none that
// has no usable divisor, and -1 tells the strip to stay where it is.
TEST(WorksStrip, WithOnePageTheStripStays) {
    struct Case {
        int current, pages;
        float percent;
    } cases[] = {{0, 1, -1}, {0, 0, -1}, {0, 2, 0}, {1, 2, 100}, {1, 3, 50}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.percent, WorksPage::UI::JumpPercent(c.current, c.pages)) << c.current << "/" << c.pages;
    }
}

}  // namespace
