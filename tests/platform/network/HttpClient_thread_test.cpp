/*
 * Sends requests through the HttpClient singleton and checks what its response callbacks receive,
 * over a real loopback server and over a scripted transport. Send builds a request whose callback
 * copies the response into a shared Reply, and Wait pumps the engine until that Reply is marked
 * done. Transfers may run on workers or inside send, but callbacks come only in a later engine
 * pass, which the tests check by thread and by phase. The client keeps its settings between calls,
 * so the fixture destroys it after each test.
 */
#include <gtest/gtest.h>

#include "../host/TcpPeer.h"
#include "LoopbackHttpServer.h"
#include "engine/base/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/RecordingTransport.h"
#include "engine/testing/TestKit.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using engine::network::RecordingTransport;
using testsupport::LoopbackHttpServer;
using testsupport::PumpUntil;

namespace {

// Held by both the test and the callback through a shared_ptr, so a callback that runs late, or
// never, leaves no dangling reference.
struct Reply {
    bool done = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string headers;
    std::string error;
    std::string tag;
    // True only when the callback ran on the engine thread and also in the Posted phase; the right
    // thread in another phase still gives false.
    bool onEngineThread = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Workers, transport and timeouts belong to the singleton, so destroying it keeps one test's
    // settings out of the next.
    void TearDown() override { HttpClient::destroyInstance(); }

    // Sends and returns the slot the callback fills.
    std::shared_ptr<Reply> Send(HttpRequest::Type type, const std::string& url,
                                const std::vector<std::string>& headers = {}, const std::string& body = "",
                                const std::string& tag = "") {
        auto reply = std::make_shared<Reply>();
        HttpRequest* req = new HttpRequest();
        req->setRequestType(type);
        req->setUrl(url);
        req->setHeaders(headers);
        // Passes pointer and size, so a body may contain zero bytes; an empty body is not set at
        // all.
        if (!body.empty()) req->setRequestData(body.data(), body.size());
        req->setTag(tag);
        // Copies everything out while the response is at hand, because the test looks at the
        // values only after the callback has returned.
        req->setResponseCallback([reply](HttpClient*, HttpResponse* r) {
            reply->done = true;
            reply->succeed = r->isSucceed();
            reply->code = r->getResponseCode();
            reply->body.assign(r->getResponseData()->begin(), r->getResponseData()->end());
            reply->headers.assign(r->getResponseHeader()->begin(), r->getResponseHeader()->end());
            reply->error = r->getErrorBuffer();
            reply->tag = r->getHttpRequest()->getTag();
            reply->onEngineThread = engine::Director::getInstance()->isEngineThread() &&
                                    engine::Director::getInstance()->getPhase() == engine::Director::Phase::Posted;
        });
        HttpClient::getInstance()->send(req);
        // Gives up the caller's reference straight after sending. The callback still reads the tag
        // from the request, so the client has to hold its own reference until the reply is
        // delivered.
        req->release();
        // Holds even if a worker finishes at once, since delivery needs an engine pass and none
        // runs in here.
        EXPECT_FALSE(reply->done) << "the callback must not run inside send";
        return reply;
    }
    static bool Wait(const std::shared_ptr<Reply>& r) { return PumpUntil([&] { return r->done; }); }

    engine::testing::EngineScope scope;
};

}  // namespace

TEST_F(HttpClientTest, GetAndPostAgainstALoopbackServer) {
    LoopbackHttpServer srv;
    srv.server().Get("/get", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Served", "1");
        res.set_content("hello " + req.get_header_value("X-Name"), "text/plain");
    });
    srv.server().Post("/post", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("got " + req.body, "text/plain");
    });
    ASSERT_GT(srv.Start(), 0);
    HttpClient::getInstance()->setTimeoutForConnect(3);
    HttpClient::getInstance()->setTimeoutForRead(10);

    auto get = Send(HttpRequest::Type::GET, srv.Url("/get"), {"X-Name: kid"}, "", "first");
    auto post = Send(HttpRequest::Type::POST, srv.Url("/post"), {}, "a=1&b=2");
    // Still 2 even if the server has already answered: a request stays pending until its callback
    // has been delivered, and no pass has run yet.
    EXPECT_EQ(2, HttpClient::getInstance()->getPendingCount());
    ASSERT_TRUE(Wait(get));
    ASSERT_TRUE(Wait(post));
    EXPECT_TRUE(get->succeed);
    EXPECT_EQ(200, get->code);
    EXPECT_EQ("hello kid", get->body);
    // The header block is kept as raw lines, each with its own line ending.
    EXPECT_NE(std::string::npos, get->headers.find("X-Served: 1\r\n"));
    EXPECT_EQ("first", get->tag);
    EXPECT_TRUE(get->onEngineThread);
    EXPECT_EQ("got a=1&b=2", post->body);
    EXPECT_TRUE(post->onEngineThread);
    EXPECT_EQ(0, HttpClient::getInstance()->getPendingCount());
}

TEST_F(HttpClientTest, ErrorStatusSucceedsAsATransfer) {
    LoopbackHttpServer srv;
    srv.server().Get("/x", [](const httplib::Request&, httplib::Response& res) {
        res.status = 304;
    });
    ASSERT_GT(srv.Start(), 0);
    auto r = Send(HttpRequest::Type::GET, srv.Url("/x"));
    ASSERT_TRUE(Wait(r));
    // Success means that a reply arrived, not that its status was good, so callers have to check
    // the code as well.
    EXPECT_TRUE(r->succeed);
    EXPECT_EQ(304, r->code);
    EXPECT_TRUE(r->body.empty());
}

TEST_F(HttpClientTest, ReadTimeOutInForceAtSendIsTheOneThatApplies) {
    LoopbackHttpServer srv;
    testsupport::Gate gate;
    srv.AddSlowRoute("/slow", gate);
    ASSERT_GT(srv.Start(), 0);
    // One second is far below the gate's 20 second limit, so the timeout fires before the slow
    // route can answer.
    HttpClient::getInstance()->setTimeoutForRead(1);
    auto r = Send(HttpRequest::Type::GET, srv.Url("/slow"));
    HttpClient::getInstance()->setTimeoutForRead(60);  // too late for the request above
    const bool delivered = Wait(r);
    // Opened before the first assertion, because a failing ASSERT returns from the test and would
    // leave the server's handler waiting at the gate.
    gate.Open();
    ASSERT_TRUE(delivered);
    EXPECT_FALSE(r->succeed);
    // No status was received, so the code stays 0, which tells a failed transfer from an HTTP
    // error.
    EXPECT_EQ(0, r->code);
    EXPECT_EQ("reading the reply failed or timed out", r->error);
    EXPECT_TRUE(r->body.empty());
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    auto r = Send(HttpRequest::Type::GET, "http://127.0.0.1:" + std::to_string(testsupport::RefusingPort()) + "/");
    ASSERT_TRUE(Wait(r));
    EXPECT_FALSE(r->succeed);
    EXPECT_EQ("could not connect", r->error);
    EXPECT_TRUE(r->onEngineThread);
}

TEST_F(HttpClientTest, RecordingTransportAnswersFromItsScript) {
    auto transport = std::make_shared<RecordingTransport>();
    transport->Push("/login", RecordingTransport::Reply(200, "{\"ResultCode\":1}"));
    transport->Push("", RecordingTransport::Failure("network down"));
    transport->Always("/config", RecordingTransport::Reply(200, "<xml/>"));
    HttpClient* client = HttpClient::getInstance();
    // Without workers the transfers happen one after another in the order of the Send calls, which
    // is what makes the indexes into the call list below predictable.
    client->setWorkerCount(0);
    client->setTransport(transport);
    client->setTimeoutForConnect(3);
    client->setTimeoutForRead(10);

    auto a = Send(HttpRequest::Type::POST, "http://svc/login", {"Content-Type: application/json"}, "{}");
    auto b = Send(HttpRequest::Type::GET, "http://svc/other");
    auto c = Send(HttpRequest::Type::GET, "http://svc/config");
    // The same URL a second time: a reply set with Always is not used up by the first request.
    auto d = Send(HttpRequest::Type::GET, "http://svc/config");
    auto e = Send(HttpRequest::Type::GET, "http://svc/unscripted");
    // Transfers ran inside send; every reply comes on the next pass.
    EXPECT_FALSE(a->done);
    // One pass has to deliver all five replies, failures included.
    engine::testing::runPasses(1);
    for (const auto& r : {a, b, c, d, e}) {
        EXPECT_TRUE(r->done);
        EXPECT_TRUE(r->onEngineThread);
    }
    EXPECT_EQ("{\"ResultCode\":1}", a->body);
    EXPECT_FALSE(b->succeed);
    EXPECT_EQ("network down", b->error);
    EXPECT_EQ("<xml/>", c->body);
    EXPECT_EQ("<xml/>", d->body);
    EXPECT_FALSE(e->succeed);

    const auto calls = transport->Calls();
    ASSERT_EQ(5u, calls.size());
    EXPECT_EQ(engine::network::TransferRequest::Method::Post, calls[0].method);
    EXPECT_EQ("{}", calls[0].body);
    EXPECT_EQ(std::vector<std::string>{"Content-Type: application/json"}, calls[0].headerLines);
    // The client takes seconds and the transport gets milliseconds: 3 becomes 3000, and 10 becomes
    // 10000.
    EXPECT_EQ(3000, calls[0].connectTimeoutMs);
    EXPECT_EQ(10000, calls[0].readTimeoutMs);
    EXPECT_EQ("http://svc/unscripted", calls[4].url);
}

TEST_F(HttpClientTest, RepliesNotYetDeliveredAreDroppedWithTheClient) {
    auto transport = std::make_shared<RecordingTransport>();
    transport->Always("", RecordingTransport::Reply(200, "x"));
    HttpClient::getInstance()->setWorkerCount(0);
    HttpClient::getInstance()->setTransport(transport);
    auto r = Send(HttpRequest::Type::GET, "http://svc/a");
    // The transfer is complete but its callback has not run, as no pass took place. Destroying the
    // client must drop that reply, and the two passes prove it does not turn up later.
    HttpClient::destroyInstance();
    engine::testing::runPasses(2);
    EXPECT_FALSE(r->done);
}

TEST_F(HttpClientTest, ManyRequestsFromWorkersAllArriveOnce) {
    auto transport = std::make_shared<RecordingTransport>();
    transport->Always("", RecordingTransport::Reply(200, "ok"));
    HttpClient::getInstance()->setTransport(transport);
    std::vector<std::shared_ptr<Reply>> replies;
    for (int i = 0; i < 40; ++i) replies.push_back(Send(HttpRequest::Type::GET, "http://svc/" + std::to_string(i)));
    // The count falls to zero only through delivered callbacks, so each Reply can be checked right
    // afterwards without waiting for it separately.
    ASSERT_TRUE(PumpUntil([&] { return HttpClient::getInstance()->getPendingCount() == 0; }));
    for (const auto& r : replies) {
        EXPECT_TRUE(r->done);
        EXPECT_EQ("ok", r->body);
    }
    // Exactly one transfer per request: more would mean that two workers had picked up the same
    // one.
    EXPECT_EQ(40u, transport->CallCount());
}
