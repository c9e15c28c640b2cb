/*
 * Runs the video client code, FableUploadData and DownloadManager, over HTTP against a devserver
 * inside the test process. The fixture points the service and assets roots at that server and sets
 * the player the requests are made for. Requests start on the test's own thread, and PumpUntil
 * then waits until Screen or Listener has recorded the answers. Checks compare those records with
 * the events the service logged. FableUploadData is a singleton that keeps its token between
 * requests, so it is reset before and after each test.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/host/TcpPeer.h"
#include "Server.h"
#include "VideoAssetsModule.h"
#include "VideoModule.h"
#include "engine/network/HttpClient.h"
#include "engine/testing/TestKit.h"
#include "fable/DownloadManager.h"
#include "fable/FableUploadData.h"
#include "fable/VideoData.h"
#include "fable/VideoReply.h"
#include "game/Game.h"
#include "util/AppSettings.h"

using testsupport::PumpUntil;

namespace {

// Keeps the replies in arrival order. Null bytes mean a failed request, so `ok` is stored apart
// from the body: an empty body alone could not tell the two cases apart.
struct Screen : FableUploadData::ICallback {
    // The singleton outlives the screen, so the screen has to take itself off before it is
    // destroyed.
    ~Screen() { FableUploadData::GetInstance()->RemoveCallback(this); }
    void OnGotData(const std::vector<char>* bytes, const std::string& data, FableUploadData::TYPE type) override {
        replies.push_back({type, data, bytes != nullptr, bytes ? std::string(bytes->begin(), bytes->end()) : ""});
    }
    struct Reply {
        int type;
        std::string data;
        bool ok;
        std::string body;
    };
    std::vector<Reply> replies;
};

// Only the latest update for a key is kept, so a test can wait for a state but not check every
// step towards it. A key with no update yet reads as total 0 and status -1.
struct Listener : DownloadManager::ICallback {
    void OnUpdateStatus(const std::string& key, double total, double loaded, int status) override {
        last[key] = {total, loaded, status};
    }
    struct State {
        double total = 0;
        double loaded = 0;
        int status = -1;
    };
    std::map<std::string, State> last;
};

// Writes "key:status " for each task in the manager's own order, so a comparison checks the order
// too. In these tests 0 is loading, 1 paused, 2 waiting, 3 loaded and 4 ended incomplete.
std::string Tasks(const DownloadManager& m) {
    std::string out;
    for (int i = 0; i < m.GetTasks().Count(); ++i) {
        out += m.GetTasks()[i]->m_key + ":" + std::to_string(m.GetTasks()[i]->m_status) + " ";
    }
    return out;
}

class FableServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        AppSettings::Set(AppSettings::kVideoServiceRoot, server.BaseUrl() + "api/");
        AppSettings::Set(AppSettings::kVideoAssetsRoot, server.BaseUrl());
        NiPointer<Actor> player(new Actor());
        player->SetUserIdText("10001");
        player->GetSchoolInfo().texts[4] = "6";
        Game::Instance()->SetPlayer(player);
        // The tests count token requests from zero, so a token left by an earlier test would make
        // the counts wrong.
        FableUploadData::GetInstance()->Reset();
        service = server.Find<devserver::VideoModule>();
        assets = server.Find<devserver::VideoAssetsModule>();
        ASSERT_TRUE(service && assets);
    }
    void TearDown() override {
        // The client side is taken down while the server still runs; the player and the settings,
        // shared by the whole process, are put back last.
        FableUploadData::GetInstance()->Reset();
        // A failed assertion leaves a test before its own release, so the hold is lifted here as
        // well.
        assets->HoldSlowAtHalf(false);
        engine::network::HttpClient::destroyInstance();
        server.Stop();
        Game::Instance()->Reset();
        AppSettings::Reset();
    }
    int Count(const std::string& event) const {
        const auto events = service->Events();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // Declared before the server and so destroyed after it.
    engine::testing::EngineScope scope;
    devserver::Server server;
    devserver::VideoModule* service = nullptr;
    devserver::VideoAssetsModule* assets = nullptr;
};

TEST_F(FableServiceTest, TheTokenAndTheTenKindsAgainstTheService) {
    Screen screen;
    FableUploadData* client = FableUploadData::GetInstance();
    struct Case {
        FableUploadData::TYPE type;
        std::string data;
        std::string event;
    } cases[] = {
        {FableUploadData::TYPE_COLLECTED_LIST, "", "Collection/Get"},
        {FableUploadData::TYPE_PRAISED_LIST, "", "Praise/Get"},
        {FableUploadData::TYPE_WATCHED_LIST, "", "WacthLog/Get"},
        {FableUploadData::TYPE_COLLECT, "101", "Collection/AddLog 101"},
        {FableUploadData::TYPE_UNCOLLECT, "102", "Collection/DelLog 102"},
        {FableUploadData::TYPE_UNCOLLECT_SEVERAL, "101,104", "Collection/DelLogs 101,104"},
        {FableUploadData::TYPE_PRAISE, "103", "Praise/AddLog 103"},
        {FableUploadData::TYPE_WATCH, "106", "WacthLog/Post 106"},
        {FableUploadData::TYPE_SEARCH_HIT, "101", "Seach/Post 101"},
        {FableUploadData::TYPE_HOT_LIST, "", "Seach/Get"},
    };
    // The lists first, then the changes: the service serves concurrent requests in any order.
    for (size_t i = 0; i < 10; ++i) {
        client->Load(&screen, cases[i].data, cases[i].type, 1);
        // A Collection/Get served after "AddLog 101" or "DelLog 102" would return a changed list,
        // so the seven changes wait until the three lists are in.
        if (i == 2) {
            ASSERT_TRUE(PumpUntil([&] { return screen.replies.size() == 3; }));
        }
    }
    ASSERT_TRUE(PumpUntil([&] { return screen.replies.size() == 10; }));
    // Three loads are started before anything is pumped, so they have to share one token request;
    // the other seven reuse its answer.
    EXPECT_EQ(Count("token 10001"), 1) << "one token request for all of them";
    for (const Case& c : cases) {
        EXPECT_EQ(Count(c.event), 1) << c.event;
    }
    std::map<int, std::string> bodies;
    for (const auto& r : screen.replies) {
        EXPECT_TRUE(r.ok) << r.type;
        bodies[r.type] = r.body;
    }
    EXPECT_EQ(bodies[1], "[{\"videoid\":102}]");
    EXPECT_EQ(bodies[9], "[{\"videoid\":103},{\"videoid\":101},{\"videoid\":107}]");

    // The replies change the shared list as the screens expect.
    VideoDataManager list;
    std::vector<char> bytes;
    httplib::Client http("127.0.0.1", server.HttpPort());
    auto videos = http.Get("/api/Video/Get?type=1");
    ASSERT_TRUE(videos);
    bytes.assign(videos->body.begin(), videos->body.end());
    rapidjson::Document doc;
    ASSERT_TRUE(fable::ReadReply(&bytes, doc));
    // The full list is parsed first because the later replies carry ids, as in {"videoid":102},
    // and can only mark videos already in it.
    list.Parse(doc);
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.GetDataByIndex(0)->m_name, "守株待兔");
    // Arrival order puts the lists before the changes, so an older list cannot undo a change.
    // Videos 103, 106 and 102 are each touched by a single change; 101 is both collected and
    // removed by requests served in any order, so its collected flag is not checked.
    for (const auto& r : screen.replies) {
        bytes.assign(r.body.begin(), r.body.end());
        fable::ReadReply(&bytes, doc);
        list.Parse(doc, r.type);
    }
    EXPECT_TRUE(list.GetData(103)->m_praised);
    EXPECT_TRUE(list.GetData(106)->m_watched);
    EXPECT_FALSE(list.GetData(102)->m_collected);

    // A tampered signature is refused.
    auto token = http.Get("/api/Service/GetToken?staffId=10001&gradid=6");
    ASSERT_TRUE(token);
    bytes.assign(token->body.begin(), token->body.end());
    ASSERT_TRUE(fable::ReadReply(&bytes, doc));
    FableUploadData::SignedRequest signedRequest;
    FableUploadData::BuildRequest("/api/", FableUploadData::TYPE_PRAISE, "101", 1, doc["SignToken"].GetString(),
                                  "10001", "6", "1700000000000", "77", signedRequest);
    httplib::Headers headers;
    for (const std::string& line : signedRequest.headers) {
        // Split at the first colon only, so a value that holds colons itself stays whole.
        headers.emplace(line.substr(0, line.find(':')), line.substr(line.find(':') + 1));
    }
    // Accepted first, which shows the signature is good; the 403 below can then come only from the
    // changed body, as url and headers are the same.
    auto good = http.Post(signedRequest.url.c_str(), headers, signedRequest.body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    auto tampered = http.Post(signedRequest.url.c_str(), headers, "=102", "application/x-www-form-urlencoded");
    ASSERT_TRUE(tampered);
    EXPECT_EQ(tampered->status, 403);
}

// The client does not retry by itself: a failure drops the token and the next Load asks for a new
// one. Video 104 uses the first token and fails, 101 gets the second, the expired second fails for
// 102, and the repeated Load gets the third.
TEST_F(FableServiceTest, AFailedLikeIsReportedAndAnExpiredTokenIsReplaced) {
    Screen screen;
    FableUploadData* client = FableUploadData::GetInstance();
    client->Load(&screen, "104", FableUploadData::TYPE_PRAISE, 1);  // the like the service cannot store
    ASSERT_TRUE(PumpUntil([&] { return screen.replies.size() == 1; }, 30));
    EXPECT_FALSE(screen.replies[0].ok);

    client->Load(&screen, "101", FableUploadData::TYPE_PRAISE, 1);
    ASSERT_TRUE(PumpUntil([&] { return screen.replies.size() == 2; }));
    EXPECT_TRUE(screen.replies[1].ok);
    EXPECT_EQ(Count("token 10001"), 2) << "a failure clears the token";

    // Only the service forgets the token; the client still holds its copy and learns of it from
    // the refused request.
    service->ExpireTokens();
    client->Load(&screen, "102", FableUploadData::TYPE_COLLECT, 1);
    ASSERT_TRUE(PumpUntil([&] { return screen.replies.size() == 3; }, 30));
    EXPECT_FALSE(screen.replies[2].ok);
    client->Load(&screen, "102", FableUploadData::TYPE_COLLECT, 1);
    ASSERT_TRUE(PumpUntil([&] { return screen.replies.size() == 4; }));
    EXPECT_TRUE(screen.replies[3].ok) << "a new token after the failure";
    EXPECT_EQ(Count("token 10001"), 3);
    EXPECT_EQ(Count("Collection/AddLog 102"), 1);
}

TEST_F(FableServiceTest, TheVideoQueueDownloadsOneAtATimePausesHalfWayAndComesBackAfterARestart) {
    Listener listener;
    auto first = std::make_unique<DownloadManager>(server.BaseUrl() + "videohtml5/video/", "fable", true);
    // Set before the first Add, because Add starts a transfer at once when nothing else is
    // loading.
    assets->HoldSlowAtHalf(true);
    for (const char* key : {"chengyu/101.mp4", "chengyu/108.mp4", "chengyu/109.mp4", "chengyu/110.mp4"}) {
        first->Add(key, &listener);
    }
    auto status = [&](const std::string& key) { return first->GetTask(key)->m_status; };
    EXPECT_EQ(Tasks(*first), "chengyu/101.mp4:0 chengyu/108.mp4:2 chengyu/109.mp4:2 chengyu/110.mp4:2 ");
    ASSERT_TRUE(PumpUntil([&] {
        const auto& slow = listener.last["chengyu/110.mp4"];
        // For 16307 bytes half is 8153, and 8153 * 2 + 1 = 16307 passes. The test for a total
        // above 0 is needed because 0 * 2 + 1 >= 0 would pass before any progress.
        return slow.status == 0 && slow.total > 0 && slow.loaded * 2 + 1 >= slow.total;  // half, rounded down
    }, 30));
    // The incomplete 109 does not block the queue: 110 has started after it.
    EXPECT_EQ(Tasks(*first), "chengyu/101.mp4:3 chengyu/108.mp4:3 chengyu/109.mp4:4 chengyu/110.mp4:0 ")
        << "the clip without a length is complete; the 500-byte one is not";
    first->Pause("chengyu/110.mp4");
    EXPECT_EQ(status("chengyu/110.mp4"), DownloadManager::STATUS_PAUSE);
    const double pausedAt = first->GetTask("chengyu/110.mp4")->m_loaded;
    EXPECT_GT(pausedAt, 0);
    // Released only after the pause, so the server can send the rest while the passes show that
    // nothing of it reaches the paused task.
    assets->ReleaseSlow();
    assets->HoldSlowAtHalf(false);
    engine::testing::runPasses(5);
    EXPECT_EQ(status("chengyu/110.mp4"), DownloadManager::STATUS_PAUSE) << "the cancelled transfer stays quiet";
    EXPECT_FALSE(tsly::FileManager::getInstance()->IsFileExist(first->GetFullUrl("chengyu/110.mp4")));

    first->Resume("chengyu/110.mp4");
    ASSERT_TRUE(PumpUntil([&] { return status("chengyu/110.mp4") == DownloadManager::STATUS_LOADED; }, 30));
    EXPECT_EQ(first->GetTask("chengyu/110.mp4")->m_total, 16307);

    // A slow one paused half way, one loading when the run ends, one waiting.
    assets->HoldSlowAtHalf(true);
    // The transfer of 110 has already been counted, so the wait below looks for a rise above this
    // number.
    const int halfway = assets->SlowHalfwayCount();
    first->Add("chengyu/107.mp4", &listener);
    first->Add("chengyu/102.mp4", &listener);
    first->Add("chengyu/103.mp4", &listener);
    ASSERT_TRUE(PumpUntil([&] {
        const auto& slow = listener.last["chengyu/107.mp4"];
        return assets->SlowHalfwayCount() > halfway && slow.total > 0 && slow.loaded * 2 + 1 >= slow.total;
    }, 30));
    // Pausing frees the single slot, and 102 takes it without waiting for a pass.
    first->Pause("chengyu/107.mp4");
    EXPECT_EQ(status("chengyu/102.mp4"), DownloadManager::STATUS_LOADING);

    // Built while the first manager is still alive, so the list it restores was saved during the
    // run and not by a destructor.
    DownloadManager second(server.BaseUrl() + "videohtml5/video/", "fable", true);
    // Loaded tasks come first, then the paused one, then the rest as waiting: 109 goes from 4 to 2
    // and 102 from 0 to 2. Nothing starts loading by itself.
    EXPECT_EQ(Tasks(second), "chengyu/101.mp4:3 chengyu/108.mp4:3 chengyu/110.mp4:3 chengyu/107.mp4:1 "
                             "chengyu/109.mp4:2 chengyu/102.mp4:2 chengyu/103.mp4:2 ");
    EXPECT_EQ(second.GetTask("chengyu/107.mp4")->m_total, 16307);
    EXPECT_GT(second.GetTask("chengyu/107.mp4")->m_loaded, 0);
    assets->ReleaseSlow();
    assets->HoldSlowAtHalf(false);
    first.reset();
}

}  // namespace
