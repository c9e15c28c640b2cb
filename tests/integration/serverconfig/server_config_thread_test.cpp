/*
 * Fetches the app's server configuration from an in-process devserver over real HTTP and checks
 * the parsed values, the retries and the single report at the end. A module added to the server
 * fails on demand and counts the requests it gets, so a test can set the attempts made against the
 * results delivered. Each test starts its transfers, runs until none is left, and only then reads
 * the listener or the recorders. ServerConfig and HttpRequestUtil are shared instances, so the
 * teardown has to detach what the fixture registered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "../../Classes/http/HttpTestKit.h"
#include "../../platform/network/LoopbackHttpServer.h"
#include "Server.h"
#include "util/AppSettings.h"
#include "util/ServerConfig.h"

using httptest::HttpClient;
using httptest::Recorder;

namespace {

// "/flaky/<n>/..." answers 503 to the first n requests of all its paths, then 200 with the body. "/down"
// always answers 500.
class FlakyModule : public devserver::Module {
public:
    explicit FlakyModule(std::string body) : m_body(std::move(body)) {}
    std::string Name() const override { return "flaky"; }
    // Both handlers capture this, so the module has to live as long as the server can still call
    // them.
    bool Install(devserver::Registry& registry, std::string& /*error*/) override {
        registry.Get(
            R"(/flaky/(\d+)/.*)",
            [this](const httplib::Request& request, httplib::Response& response) {
                // Group 1 is the digits of the path: "/flaky/2/mobile_loading.php" gives 2.
                int failures = std::stoi(request.matches[1]);
                // fetch_add returns the count before the increment. With 2 failures asked for, the
                // requests see 0, 1 and 2: two get 503, the third gets the body.
                if (m_flakyHits.fetch_add(1) < failures) {
                    response.status = 503;
                    response.set_content("try again", "text/plain");
                    return;
                }
                response.set_content(m_body, "text/xml; charset=utf-8");
            },
            "flaky/<failures>/<any>");
        registry.Get(
            "/down",
            [this](const httplib::Request&, httplib::Response& response) {
                m_downHits.fetch_add(1);
                response.status = 500;
            },
            "down");
        return true;
    }
    int FlakyHits() const { return m_flakyHits.load(); }
    int DownHits() const { return m_downHits.load(); }

private:
    // Set in the constructor and const from then on, so handlers can read it at the same time
    // without a lock.
    const std::string m_body;
    // The counters are atomic because httplib runs handlers on its own threads while the test
    // reads the totals from another.
    std::atomic<int> m_flakyHits{0};
    std::atomic<int> m_downHits{0};
};

struct Listener : ServerConfig::IListener {
    // Keeps every call, not just the last, so comparing with a one-element list also fails on a
    // second report.
    std::vector<bool> results;
    void OnServerConfigInitDone(bool ok) override { results.push_back(ok); }
};

// The retry test looks for this address and port, which shows that the values were parsed from
// this body.
const char* const kFlakyDocument = R"(<c><ServerAddr><s ip="127.0.0.2" port="4242"/></ServerAddr></c>)";

// The devserver in this process on free loopback ports, the app's settings pointing at it, and the real
// HTTP transport.
class ServerConfigIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto flaky = std::make_unique<FlakyModule>(kFlakyDocument);
        // The raw pointer is taken before the move empties the unique_ptr. The server owns the
        // module from then on, so m_flaky is never deleted here.
        m_flaky = flaky.get();
        m_server.AddModule(std::move(flaky));
        std::string error;
        ASSERT_TRUE(m_server.Start(&error)) << error;
        // The base URL contains the port picked at start, so it can only be read after Start has
        // succeeded.
        AppSettings::Set(AppSettings::kWebSiteRoot, m_server.BaseUrl());
    }
    void TearDown() override {
        // The listener is a member of the fixture while ServerConfig outlives it; left registered,
        // it would be called after its destruction. The client goes before the server it talks to.
        ServerConfig::Instance()->RemoveListener(&m_listener);
        HttpRequestUtil::Instance()->RemoveCallback(ServerConfig::Instance());
        HttpClient::destroyInstance();
        m_server.Stop();
        AppSettings::Reset();
    }

    engine::testing::EngineScope m_engine;
    devserver::Server m_server;
    FlakyModule* m_flaky = nullptr;
    Listener m_listener;
};

TEST_F(ServerConfigIntegrationTest, LoadsTheDevserversConfiguration) {
    ServerConfig* config = ServerConfig::Instance();
    EXPECT_EQ(1, config->Init(&m_listener));
    ASSERT_TRUE(httptest::RunUntilTransfersDone());
    ASSERT_EQ((std::vector<bool>{true}), m_listener.results);

    std::string host;
    int port = 0;
    ASSERT_TRUE(config->GetServerAddress(host, port));
    EXPECT_EQ(m_server.Host(), host);
    EXPECT_EQ(m_server.SocketPort(), port);
    EXPECT_EQ("成语故事", config->GetSubjectVideoNameByType(1));
    EXPECT_EQ("英语动画", config->GetSubjectVideoNameByType(3));
    EXPECT_TRUE(config->IsActivityEnable("wushui"));
    EXPECT_FALSE(config->IsActivityEnable("spring"));
    EXPECT_TRUE(config->IsRankEnable("kongzi"));
    EXPECT_FALSE(config->IsRankEnable("mofang"));
}

TEST_F(ServerConfigIntegrationTest, AServerThatFailsTwiceThenAnswers) {
    // The path is joined on without a slash, so BaseUrl() has to end with one.
    ServerConfig::Instance()->InitFromUrl(m_server.BaseUrl() + "flaky/2/mobile_loading.php?time=1", &m_listener);
    ASSERT_TRUE(httptest::RunUntilTransfersDone());
    EXPECT_EQ(3, m_flaky->FlakyHits());
    // The two 503 answers stay inside the transport: three requests, but one report to the
    // listener.
    ASSERT_EQ((std::vector<bool>{true}), m_listener.results);
    std::string host;
    int port = 0;
    ASSERT_TRUE(ServerConfig::Instance()->GetServerAddress(host, port));
    EXPECT_EQ("127.0.0.2", host);
    EXPECT_EQ(4242, port);
}

// The two requests share one run but have separate counters. "flaky/3" would succeed on request
// four, so three hits and no body put the limit at three attempts.
TEST_F(ServerConfigIntegrationTest, ThreeFailuresAreOneError) {
    Recorder down;
    Recorder almost;
    HttpRequestUtil::Instance()->Req(m_server.BaseUrl() + "down", &down);
    HttpRequestUtil::Instance()->Req(m_server.BaseUrl() + "flaky/3/x", &almost);
    ASSERT_TRUE(httptest::RunUntilTransfersDone());
    EXPECT_EQ(std::vector<int>{1}, down.Errors());
    EXPECT_EQ(std::vector<int>{1}, almost.Errors());
    EXPECT_TRUE(almost.Bodies().empty()) << "a fourth attempt would have had the body";
    EXPECT_EQ(3, m_flaky->FlakyHits());
    EXPECT_EQ(3, m_flaky->DownHits());
}

TEST_F(ServerConfigIntegrationTest, NobodyListeningIsAFailedFetch) {
    // Here no HTTP status comes back at all, as the connection itself is refused; the listener
    // still gets exactly one false.
    const std::string url = "http://127.0.0.1:" + std::to_string(testsupport::RefusingPort()) + "/mobile_loading.php";
    ServerConfig::Instance()->InitFromUrl(url, &m_listener);
    ASSERT_TRUE(httptest::RunUntilTransfersDone());
    EXPECT_EQ((std::vector<bool>{false}), m_listener.results);
}

}  // namespace
