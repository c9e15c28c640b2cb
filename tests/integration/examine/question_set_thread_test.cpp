/*
 * Loads question sets through QuizDataController and compares the event texts gathered by a
 * LoadRecorder with what the devserver saw and with the files left on disk. A load begins with
 * Init or ReLoad and moves on while PumpUntil runs, so events are read only after a wait. One test
 * recovers from a failed picture by reloading; the other covers game ids whose load ends in an
 * error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../Classes/examine/ExamineTestKit.h"
#include "../../Classes/http/HttpTestKit.h"
#include "../../platform/host/TcpPeer.h"
#include "InterfaceModule.h"
#include "Server.h"
#include "engine/network/Downloader.h"
#include "engine/testing/TestKit.h"
#include "examine/QuizDataController.h"
#include "game/Game.h"
#include "util/AppSettings.h"
#include "util/FileManager.h"

using examinetest::LoadRecorder;
using testsupport::PumpUntil;

namespace {

// Binary mode keeps the bytes as they are, which media files need. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The devserver in this process on free loopback ports, the app's roots pointing at it as tessaly-host
// points them, a current player, and the real HTTP client and downloader.
class QuestionSetIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        examinetest::PointRootsAt(server.BaseUrl());
        examinetest::SetCurrentPlayer("10001");
    }
    void TearDown() override {
        controller.Destroy();
        httptest::HttpClient::destroyInstance();
        server.Stop();
        Game::Instance()->Reset();
        AppSettings::Reset();
    }

    // Looks at the last event only: "progress 80" is not settled, while "loaded" or any text
    // starting with "error" is.
    bool Settled() const {
        return !loader.events.empty() &&
               (loader.events.back() == "loaded" || loader.events.back().compare(0, 5, "error") == 0);
    }
    devserver::InterfaceModule* Interface() const { return server.Find<devserver::InterfaceModule>(); }

    engine::testing::EngineScope scope;
    devserver::Server server;
    // The game id that the request to the service must carry. The recorder is declared before the
    // controller that reports to it, and so outlives it.
    LoadRecorder loader{121};
    QuizDataController controller;
};

TEST_F(QuestionSetIntegration, TheSetAndItsMediaArriveThroughAFailingPictureAndAReload) {
    controller.Init(&loader);
    ASSERT_TRUE(PumpUntil([&] { return Settled(); }));
    const auto requests = Interface()->SetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].userId, "10001");
    EXPECT_EQ(requests[0].gameId, "121");
    EXPECT_EQ(requests[0].include2to3, "yes");
    // The set has five media files, each worth 20: one arrived, the next one failed.
    EXPECT_EQ(loader.events, (std::vector<std::string>{"data", "progress 20",
                                                       "error 加载失败：code:-2 msg:HTTP status 500"}));
    // The failing picture was asked for three times before the load ended in its error.
    EXPECT_EQ(Interface()->FlakyRequests(), 3);

    // Without this the old error would still be the last event, and Settled would be true at once.
    loader.events.clear();
    controller.ReLoad();
    ASSERT_TRUE(PumpUntil([&] { return Settled(); }));
    // Neither "data" nor "progress 20" comes again: the reload goes on after the first file, with
    // 2 of 5 giving 40.
    EXPECT_EQ(loader.events,
              (std::vector<std::string>{"progress 40", "progress 60", "progress 80", "progress 100", "loaded"}));
    const char* const files[] = {"old/bird.png", "flaky.png", "snd/ma1.mp3", "小 猫.png", "fish.jpg"};
    for (const char* file : files) {
        const std::string url = AppSettings::Get(AppSettings::kPictureServerRoot) + "/" + file;
        EXPECT_EQ(ReadAll(tsly::GetFilePath(url)), ReadAll(server.DataPath(std::string("files/pic/") + file))) << file;
    }
}

TEST_F(QuestionSetIntegration, SetsTheServiceCannotGiveEndInTheirTexts) {
    struct Case {
        int game;
        const char* event;
    };
    const Case cases[] = {{999, "error 没有题目数据"}, {130, "error 题目数据错误"}, {131, "error 题目数据错误"},
                          {132, "error 题目数据错误"}};
    for (const Case& c : cases) {
        LoadRecorder one(c.game);
        QuizDataController loading;
        loading.Init(&one);
        ASSERT_TRUE(PumpUntil([&] { return !one.events.empty(); })) << c.game;
        // The wait ends at the first event, and this checks that the error is the only one.
        EXPECT_EQ(one.events, std::vector<std::string>{c.event}) << c.game;
    }
}

}  // namespace
