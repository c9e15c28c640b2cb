/*
 * Checks the server configuration: how its XML becomes tables of servers, videos, ranks and
 * activities, and how it is fetched over HTTP. The first fixture hands documents straight to
 * OnGotData and queries the tables afterwards. The second runs the whole path, from Init through
 * the transport to the listener. The configuration is one shared object that keeps its tables
 * between loads and tests, so both fixtures have to bring it into a known state.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HttpTestKit.h"
#include "LogCapture.h"
#include "engine/base/Clock.h"
#include "util/AppSettings.h"
#include "util/ServerConfig.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

namespace {

// Keeps the results in order, so that a test can check how often the listener was told as well as
// what it was told.
struct RecordingListener : ServerConfig::IListener {
    std::vector<bool> results;
    void OnServerConfigInitDone(bool ok) override { results.push_back(ok); }
};

// Mixes valid entries with ones to be skipped: videos without a type or a name, a rank item
// without a value and one with an empty name. Changing an entry affects the counts and the
// expected log size in the tests below.
const char* const kComplete = R"(<?xml version="1.0" encoding="utf-8"?>
<loading>
  <ServerAddr>
    <server ip="10.0.0.1" port="10000"/>
    <server ip="10.0.0.2" port="10001"/>
  </ServerAddr>
  <RankEnable rank="kongzi:1|rozodor:0|mofang:2|broken|:1"/>
  <SubjectVideo>
    <yuwen>
      <video type="2" name="寓言故事"/>
      <video type="1" name="成语故事"/>
      <video name="no type"/>
    </yuwen>
    <english>
      <video type="3" name="英语动画"/>
      <video type="1" name="hidden by the first list"/>
      <video type="4"/>
    </english>
  </SubjectVideo>
  <Activity>
    <activity name="wushui" enable="1"/>
    <activity name="spring" enable="0"/>
    <activity name="summer" enable="3"/>
  </Activity>
  <HeJiaoYu>
    <platform name="和教育"/>
  </HeJiaoYu>
</loading>
)";

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

class ServerConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_config = ServerConfig::Instance();
        // This does not clear the videos or the rank text, which stay when their elements are
        // absent. A test that depends on those loads a document that sets them.
        Load("<empty/>");  // every table that a load empties starts empty
        m_listener.results.clear();
    }

    void Load(const std::string& document) {
        // The bytes live only until Load returns, so the document must be read completely inside
        // OnGotData.
        std::vector<char> bytes(document.begin(), document.end());
        m_config->OnGotData(&bytes);
    }

    // Finds the table's content by drawing from it, since GetServerAddress returns one random
    // entry at a time. With two equally likely servers, 200 draws practically cannot miss one. The
    // map removes repeats and sorts, so expected lists are written in ascending order.
    std::vector<std::string> Servers(int draws = 200) {
        std::map<std::string, int> seen;
        for (int i = 0; i < draws; ++i) {
            std::string host = "untouched";
            int port = -1;
            // A refused draw means that the table is empty, and the result is then an empty list.
            if (!m_config->GetServerAddress(host, port)) {
                return {};
            }
            seen[host + ":" + std::to_string(port)]++;
        }
        std::vector<std::string> out;
        for (auto& entry : seen) {
            out.push_back(entry.first);
        }
        return out;
    }

    ServerConfig* m_config = nullptr;
    RecordingListener m_listener;
};

TEST_F(ServerConfigTest, ReadsACompleteDocument) {
    httptest::LogCapture log;
    Load(kComplete);

    EXPECT_EQ((std::vector<std::string>{"10.0.0.1:10000", "10.0.0.2:10001"}), Servers());

    EXPECT_EQ("寓言故事", m_config->GetFirstSubjectVideo().GetNameByType(2));
    EXPECT_EQ("", m_config->GetFirstSubjectVideo().GetNameByType(3));
    CUtlVector<int> types;
    // An entry from before the call, to show that GetTypeList adds to the caller's list and does
    // not clear it.
    types.AddToTail(99);
    m_config->GetFirstSubjectVideo().GetTypeList(types);
    ASSERT_EQ(3, types.Count());
    EXPECT_EQ(99, types[0]) << "appended";
    EXPECT_EQ(1, types[1]) << "ascending";
    EXPECT_EQ(2, types[2]);
    // The second list has three entries, of which types 3 and 1 are complete, so Count is 2 and
    // the difference 1.
    EXPECT_EQ(1, m_config->GetSecondSubjectVideo().Count() - 1) << "the entry without a name is skipped";

    EXPECT_EQ("成语故事", m_config->GetSubjectVideoNameByType(1)) << "the first list wins";
    EXPECT_EQ("英语动画", m_config->GetSubjectVideoNameByType(3)) << "only in the second list";
    EXPECT_EQ("", m_config->GetSubjectVideoNameByType(4));

    EXPECT_TRUE(m_config->IsActivityEnable("wushui"));
    EXPECT_FALSE(m_config->IsActivityEnable("spring")) << "enable 0 is the same as absent";
    // Enabled with the value 3, as the rank "mofang" is with 2: the switch is not limited to 1.
    EXPECT_TRUE(m_config->IsActivityEnable("summer"));
    EXPECT_FALSE(m_config->IsActivityEnable("winter"));

    EXPECT_TRUE(m_config->IsRankEnable("kongzi"));
    EXPECT_FALSE(m_config->IsRankEnable("rozodor"));
    EXPECT_TRUE(m_config->IsRankEnable("mofang"));
    EXPECT_FALSE(m_config->IsRankEnable("broken")) << "an item without a value";
    EXPECT_TRUE(m_config->IsRankEnable("")) << "the empty name matches \":1\"";
    EXPECT_FALSE(m_config->IsRankEnable("absent"));

    // The document itself never goes to the log, only its size.
    EXPECT_FALSE(log.Contains("10.0.0.1")) << log.Log();
    // The size is in bytes, not characters; the Chinese names take several bytes each in UTF-8.
    EXPECT_TRUE(log.Contains(std::to_string(std::string(kComplete).size()) + " bytes")) << log.Log();
}

TEST_F(ServerConfigTest, ServerEntriesWithoutAUsableAddressAreSkipped) {
    struct Case {
        const char* entry;
        bool kept;
    };
    // Valid ports run from 1 to 65535, and the cases stand on both sides of each end. "8080abc" is
    // read as 8080, while "abc" gives no number at all. 99999999999 does not fit a 32-bit int and
    // must be refused, not cut down to some other port.
    const Case cases[] = {
        {R"(<s ip="h" port="1"/>)", true},
        {R"(<s ip="h" port="65535"/>)", true},
        {R"(<s ip="h" port="8080abc"/>)", true},  // a leading number counts
        {R"(<s ip="h" port="0"/>)", false},
        {R"(<s ip="h" port="-1"/>)", false},
        {R"(<s ip="h" port="65536"/>)", false},
        {R"(<s ip="h" port="99999999999"/>)", false},
        {R"(<s ip="h" port="abc"/>)", false},
        {R"(<s ip="h" port=""/>)", false},
        {R"(<s ip="" port="80"/>)", false},
        {R"(<s ip="h"/>)", false},
        {R"(<s port="80"/>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The entry is alone in its table, so a successful draw means it was kept and a refused
        // one that it was skipped.
        Load(std::string("<x><ServerAddr>") + c.entry + "</ServerAddr></x>");
        std::string host = "untouched";
        int port = -1;
        EXPECT_EQ(c.kept, m_config->GetServerAddress(host, port));
        if (!c.kept) {
            // A refused draw leaves both output variables as they were, so callers may fill in
            // defaults beforehand.
            EXPECT_EQ("untouched", host);
            EXPECT_EQ(-1, port);
        }
    }
}

TEST_F(ServerConfigTest, EachLoadReplacesWhatItReads) {
    Load(kComplete);
    // No SubjectVideo and no RankEnable: those stay; the servers, activities and HeJiaoYu are emptied.
    Load("<loading><Activity/></loading>");
    // The servers go although the document has no ServerAddr at all, unlike the videos and ranks
    // checked below.
    EXPECT_TRUE(Servers().empty());
    EXPECT_FALSE(m_config->IsActivityEnable("wushui"));
    EXPECT_EQ("成语故事", m_config->GetSubjectVideoNameByType(1));
    EXPECT_TRUE(m_config->IsRankEnable("kongzi"));

    // SubjectVideo with only one list empties both; RankEnable without "rank" empties the text.
    Load(R"(<loading><SubjectVideo><a><v type="5" name="five"/></a></SubjectVideo><RankEnable/></loading>)");
    EXPECT_EQ("five", m_config->GetSubjectVideoNameByType(5));
    // Type 3 came from the second list of the complete document; a new SubjectVideo replaces both
    // lists, even if it brings only one.
    EXPECT_EQ("", m_config->GetSubjectVideoNameByType(3));
    EXPECT_EQ(0, m_config->GetSecondSubjectVideo().Count());
    // An element without its attribute clears the ranks, whereas an absent element kept them in
    // the step before.
    EXPECT_FALSE(m_config->IsRankEnable("kongzi"));
}

TEST_F(ServerConfigTest, AnUnreadableDocumentKeepsThePreviousTables) {
    // Loaded once for all cases, so each case also shows that the failures before it left the
    // tables alone.
    Load(kComplete);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not XML", "<html><body>502</body>"},
        {"empty", ""},
        {"text only", "mobile_loading"},
        {"nested too deeply", Repeat("<a>", 5000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        httptest::LogCapture log;
        Load(c.bytes);
        // The text is compared letter for letter with the logged message, so the two have to
        // change together.
        EXPECT_TRUE(log.Contains("Parse loading xml errro ")) << log.Log();
        // Holds only if the tables are emptied after the document has been parsed, not before.
        EXPECT_EQ(2u, Servers().size());
        EXPECT_TRUE(m_config->IsActivityEnable("wushui"));
    }
}

TEST_F(ServerConfigTest, ServersAreDrawnWithAboutEqualFrequency) {
    // A fixed seed makes the draws the same in each run, so the frequency check cannot fail by
    // chance.
    Vesk::SeedRandomEngines(20240611);
    Load(kComplete);
    std::map<int, int> byPort;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        std::string host;
        int port = 0;
        ASSERT_TRUE(m_config->GetServerAddress(host, port));
        byPort[port]++;
    }
    ASSERT_EQ(2u, byPort.size());
    for (auto& entry : byPort) {
        // Each server is expected 2000 times, give or take 400. The normal spread for 4000 even
        // draws is about 32, so only a real bias falls outside.
        EXPECT_NEAR(draws / 2, entry.second, draws / 10) << entry.first;
    }

    // Here the element is present but has no entries; the result is the same as for a table that
    // was never filled.
    Load("<loading><ServerAddr/></loading>");
    std::string host = "untouched";
    int port = 7;
    EXPECT_FALSE(m_config->GetServerAddress(host, port));
    EXPECT_EQ("untouched", host);
    EXPECT_EQ(7, port);
}

}  // namespace

// The fetch through HTTP, on the recording transport.
namespace {

using httptest::RecordingTransport;

// Runs the fetch on the recording transport, with a fixed site root and no server time set unless
// a test sets one.
class ServerConfigFetchTest : public httptest::HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        AppSettings::Set(AppSettings::kWebSiteRoot, "https://site.test/");
        TimeUtil::ClearBenchmark();
    }
    void TearDown() override {
        // The configuration and the request utility outlive this fixture, while the listener is a
        // member of it. Both links are cut before the base fixture is torn down, so that a late
        // reply cannot reach a destroyed listener.
        ServerConfig::Instance()->RemoveListener(&m_listener);
        HttpRequestUtil::Instance()->RemoveCallback(ServerConfig::Instance());
        AppSettings::Reset();
        TimeUtil::ClearBenchmark();
        HttpFixture::TearDown();
    }

    RecordingListener m_listener;
};

TEST_F(ServerConfigFetchTest, FetchesTheDocumentAtTheServerCorrectedTime) {
    // 90 ahead of the test clock's start, so a URL built from the uncorrected local time would not
    // match.
    const long serverNow = static_cast<long>(engine::Clock::kDefaultWallStart) + 90;
    TimeUtil::SetBenchmarkTime(serverNow);
    m_transport->Always("", RecordingTransport::Reply(200, R"(<c><ServerAddr><s ip="10.1.1.1" port="9000"/></ServerAddr></c>)"));
    EXPECT_EQ(1, ServerConfig::Instance()->Init(&m_listener));
    EXPECT_TRUE(m_listener.results.empty()) << "never from inside Init";
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(1u, m_transport->CallCount());
    // The site root already ends in a slash and the file name follows it directly; the time is the
    // corrected one set above.
    EXPECT_EQ("https://site.test/mobile_loading.php?time=" + std::to_string(serverNow), m_transport->Calls()[0].url);
    EXPECT_EQ((std::vector<bool>{true}), m_listener.results);
    std::string host;
    int port = 0;
    ASSERT_TRUE(ServerConfig::Instance()->GetServerAddress(host, port));
    EXPECT_EQ("10.1.1.1", host);
    EXPECT_EQ(9000, port);
}

TEST_F(ServerConfigFetchTest, FailuresReachTheListenerOnce) {
    m_transport->Always("", RecordingTransport::Reply(502, "bad gateway"));
    ServerConfig::Instance()->Init(&m_listener);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(3u, m_transport->CallCount()) << "the HTTP layer's three attempts";
    // The three attempts are invisible to the listener, which gets a single false after the last
    // one.
    EXPECT_EQ((std::vector<bool>{false}), m_listener.results);

    // Takes the place of the 502 answer. This time the transfer succeeds and the parsing fails,
    // which must reach the listener as the same false.
    m_transport->Always("", RecordingTransport::Reply(200, "no xml"));
    ServerConfig::Instance()->Init(&m_listener);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ((std::vector<bool>{false, false}), m_listener.results);

    // Called directly with no data at all. The listener from the last Init is still registered and
    // gets one more false, not silence.
    ServerConfig::Instance()->OnGotData(nullptr);
    EXPECT_EQ((std::vector<bool>{false, false, false}), m_listener.results);
}

TEST_F(ServerConfigFetchTest, AWithdrawnListenerHearsNothing) {
    m_transport->Always("", RecordingTransport::Reply(200, "<c/>"));
    RecordingListener other;
    ServerConfig::Instance()->InitFromUrl("https://site.test/a", &m_listener);
    ServerConfig::Instance()->RemoveListener(&other);  // not the listener: nothing changes
    ASSERT_TRUE(RunUntilIdle());
    // Withdrawing a stranger must not cancel the fetch or detach the registered listener, so its
    // true arrives as usual.
    EXPECT_EQ((std::vector<bool>{true}), m_listener.results);

    ServerConfig::Instance()->InitFromUrl("https://site.test/b", &m_listener);
    ServerConfig::Instance()->RemoveListener(&m_listener);  // its owner shuts down with the fetch in flight
    ASSERT_TRUE(RunUntilIdle());
    // Still the one result from the first fetch: the second reply came back but found no listener.
    EXPECT_EQ(1u, m_listener.results.size());
    EXPECT_TRUE(other.results.empty());
}

}  // namespace
