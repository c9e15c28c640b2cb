/*
 * Checks the request utility against a recording transport: what is sent, how often, and in which
 * engine pass the requester hears of it. A request gets an id and a record in the pending table,
 * and its transfer runs in the shared client. The client hands the response over in one pass, and
 * the next pass either delivers it, sends another attempt or reports the failure. Utility and
 * client are shared objects, so the tests compare ids and pending counts with values read at their
 * start and do not assume zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpTestKit.h"
#include "LogCapture.h"
#include "engine/base/Director.h"

namespace {

using engine::network::TransferRequest;
using httptest::HttpClient;
using httptest::Recorder;
using httptest::RecordingTransport;

// Adds pass counting to the common HTTP fixture, for tests that check when a reply arrives as well
// as what it holds.
class HttpRequestUtilTest : public httptest::HttpFixture {
protected:
    HttpRequestUtil* Http() { return HttpRequestUtil::Instance(); }
    // The frame count of the next pass (the count moves at the end of each pass).
    std::uint64_t Pass() const { return engine::Director::getInstance()->getTotalFrames(); }
    // 1 for the first pass run after start was taken.
    static std::uint64_t PassNumber(const Recorder::Call& call, std::uint64_t start) { return call.pass - start + 1; }
    // Runs an exact number of passes, for tests that look between hand-over and delivery;
    // RunUntilIdle suits those that need only the outcome.
    void Run(int passes) { engine::testing::runPasses(passes); }
};

TEST_F(HttpRequestUtilTest, IdsRunOnAndAreNeverReused) {
    Recorder r;
    // The utility outlives a single test, so the last id can have any value here and only the
    // difference counts.
    const int before = Http()->GetLastRequestId();
    const int pending = Http()->GetPendingCount();
    Http()->Req("http://a.test/1", &r);
    Http()->Req("http://a.test/2", &r);
    EXPECT_EQ(before + 2, Http()->GetLastRequestId());
    EXPECT_EQ(pending + 2, Http()->GetPendingCount());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(pending, Http()->GetPendingCount()) << "delivered records leave the table";
    // Nothing of this requester is pending any more. Removing it must not turn the counter back,
    // so the next id is before + 3.
    Http()->RemoveCallback(&r);
    Http()->Req("http://a.test/3", &r);
    EXPECT_EQ(before + 3, Http()->GetLastRequestId());
    ASSERT_TRUE(RunUntilIdle());
}

TEST_F(HttpRequestUtilTest, TheReplyComesOnTheEngineThreadAPassAfterTheClientHandedItOver) {
    m_transport->Always("", RecordingTransport::Reply(200, "hello"));
    Recorder r;
    const std::uint64_t start = Pass();
    Http()->Req("http://a.test/x", &r);
    EXPECT_TRUE(r.calls.empty()) << "never from inside the request";
    Run(1);  // the client hands the response over in this pass
    EXPECT_TRUE(r.calls.empty()) << "not in the pass of the hand-over";
    Run(1);
    ASSERT_EQ(1u, r.calls.size());
    EXPECT_EQ("hello", r.calls[0].body);
    // If start is 100, the first pass runs as number 100 and the second as 101, so a delivery in
    // the second gives 101 - 100 + 1 = 2.
    EXPECT_EQ(2u, PassNumber(r.calls[0], start));
    EXPECT_TRUE(r.calls[0].inPostedStep);
}

TEST_F(HttpRequestUtilTest, EveryAttemptIsSentWithTheTimeOutsSetAgain) {
    // Pushed answers are used up one by one in this order, so the request fails twice and succeeds
    // on its last permitted attempt.
    m_transport->Push("", RecordingTransport::Failure("connection refused"));
    m_transport->Push("", RecordingTransport::Reply(503, "busy"));
    m_transport->Push("", RecordingTransport::Reply(200, "third time"));
    Recorder r;
    Http()->Req("http://a.test/x", &r);
    // Three attempts of two passes each need six rounds; the limit of 12 only keeps the loop from
    // hanging when no reply comes.
    for (int i = 0; i < 12 && r.calls.empty(); ++i) {
        // Someone else changing the shared client between attempts does not carry over.
        HttpClient::getInstance()->setTimeoutForConnect(60);
        HttpClient::getInstance()->setTimeoutForRead(60);
        Run(1);
    }
    std::vector<TransferRequest> calls = m_transport->Calls();
    ASSERT_EQ(3u, calls.size());
    for (const TransferRequest& call : calls) {
        // The first attempt leaves inside Req, the later ones after the loop has put 60 into the
        // client. Equal values in all three records show that the limits are set before each send.
        EXPECT_EQ(3000, call.connectTimeoutMs);
        EXPECT_EQ(10000, call.readTimeoutMs);
        EXPECT_EQ("http://a.test/x", call.url);
    }
    EXPECT_EQ((std::vector<std::string>{"third time"}), r.Bodies());
    EXPECT_TRUE(r.Errors().empty());
}

TEST_F(HttpRequestUtilTest, AFailureIsRepeatedAtOnceAndReportedOnceAfterTheThirdAttempt) {
    struct Case {
        const char* what;
        RecordingTransport::Answer answer;
    };
    // A status of 204 or 304 counts as a failure too, although neither is an error in HTTP itself;
    // the replies delivered as data in these tests all have status 200.
    const Case cases[] = {
        {"no content", RecordingTransport::Reply(204, "")},
        {"not modified", RecordingTransport::Reply(304, "")},
        {"not found", RecordingTransport::Reply(404, "missing")},
        {"server error", RecordingTransport::Reply(500, "oops")},
        {"transport failure", RecordingTransport::Failure("timed out")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the calls and the answer of the previous case; otherwise the count would start at
        // 3 instead of 0.
        m_transport->Clear();
        m_transport->Always("", c.answer);
        Recorder r;
        const std::uint64_t start = Pass();
        Http()->Req("http://a.test/fail", &r);
        // Each attempt: the hand-over in one pass, the failure handled (and the next attempt sent) in the next.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            // Checked before the passes run: the first attempt has gone out inside Req, and each
            // later one in the second pass of the attempt before it.
            EXPECT_EQ(static_cast<size_t>(attempt), m_transport->CallCount());
            Run(2);
        }
        EXPECT_EQ(3u, m_transport->CallCount()) << "no fourth attempt";
        ASSERT_EQ(1u, r.calls.size());
        EXPECT_EQ(1, r.calls[0].error);
        // Three attempts of two passes each put the report in pass 6, the pass in which the third
        // failure is handled.
        EXPECT_EQ(6u, PassNumber(r.calls[0], start));
        EXPECT_TRUE(r.calls[0].inPostedStep);
        // Running on until idle would bring out a late fourth attempt or a second report.
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(1u, r.calls.size());
        EXPECT_EQ(3u, m_transport->CallCount());
    }
}

TEST_F(HttpRequestUtilTest, AnEmptyBodyIsDeliveredAsAnEmptyVector) {
    m_transport->Always("", RecordingTransport::Reply(200, ""));
    Recorder r;
    Http()->Req("http://a.test/empty", &r);
    ASSERT_TRUE(RunUntilIdle());
    // One delivery holding an empty string, not an error and not silence. It is the status that
    // decides: the 204 case above has an empty body as well and fails.
    EXPECT_EQ((std::vector<std::string>{""}), r.Bodies());
}

TEST_F(HttpRequestUtilTest, RequestKindsCarryTheirHeadersAndBodies) {
    m_transport->Always("", RecordingTransport::Reply(200, "ok"));
    Recorder r;
    const std::vector<std::string> headers = {"X-One: 1", "Content-Type: application/json"};
    Http()->Req("http://a.test/get", &r);
    Http()->ReqWithHeaders("http://a.test/get-h", headers, &r);
    Http()->ReqPost("http://a.test/post", "a=1&b=2", &r);
    // The explicit length is needed because a plain literal would stop at the zero: 4 letters, the
    // zero and 14 more characters make 19. Only the first 4 bytes are expected in the request.
    Http()->ReqPostWithHeaders("http://a.test/post-h", std::string("text\0after the zero", 19), headers, &r);
    ASSERT_TRUE(RunUntilIdle());
    std::vector<TransferRequest> calls = m_transport->Calls();
    ASSERT_EQ(4u, calls.size());
    // The transport's records stand in the order of the four requests above, so the indexes match
    // them one to one.
    EXPECT_EQ(TransferRequest::Method::Get, calls[0].method);
    EXPECT_TRUE(calls[0].headerLines.empty());
    EXPECT_EQ("", calls[0].body);
    EXPECT_EQ(TransferRequest::Method::Get, calls[1].method);
    EXPECT_EQ(headers, calls[1].headerLines);
    EXPECT_EQ(TransferRequest::Method::Post, calls[2].method);
    EXPECT_TRUE(calls[2].headerLines.empty());
    EXPECT_EQ("a=1&b=2", calls[2].body);
    EXPECT_EQ(TransferRequest::Method::Post, calls[3].method);
    EXPECT_EQ(headers, calls[3].headerLines);
    EXPECT_EQ("text", calls[3].body) << "the body ends at its first zero byte";
    EXPECT_EQ(4u, r.Bodies().size());
}

TEST_F(HttpRequestUtilTest, RemoveCallbackDropsOnlyThatRequestersRequests) {
    m_transport->Always("", RecordingTransport::Reply(200, "ok"));
    Recorder leaving;
    Recorder staying;
    httptest::LogCapture log;
    const int pending = Http()->GetPendingCount();
    Http()->Req("http://a.test/1", &leaving);
    Http()->Req("http://a.test/2", &staying);
    Http()->Req("http://a.test/3", &leaving);
    Run(1);  // the responses are handed over; the deliveries are not made yet
    Http()->RemoveCallback(&leaving);
    // Of the three records, the two of the leaving requester go at once, inside RemoveCallback,
    // before another pass has run.
    EXPECT_EQ(pending + 1, Http()->GetPendingCount());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(leaving.calls.empty());
    EXPECT_EQ((std::vector<std::string>{"ok"}), staying.Bodies());
    EXPECT_EQ(pending, Http()->GetPendingCount());
    std::string text = log.Log();
    size_t exits = 0;
    // Counts the log lines that mark a dropped record, resuming one character after each hit. Two
    // are expected although three requests end, so a normal delivery does not write this line.
    for (size_t at = text.find("RequestNode::Exit"); at != std::string::npos; at = text.find("RequestNode::Exit", at + 1)) {
        ++exits;
    }
    EXPECT_EQ(2u, exits);
}

TEST_F(HttpRequestUtilTest, RemoveCallbackBeforeTheReplyStopsTheRepeats) {
    m_transport->Always("", RecordingTransport::Failure("refused"));
    Recorder r;
    Http()->Req("http://a.test/x", &r);
    Run(1);  // the failed response is handed over; its handling waits for the next pass
    Http()->RemoveCallback(&r);
    ASSERT_TRUE(RunUntilIdle());
    // Left in place, the requester would have caused three attempts; removing it before the
    // failure is handled leaves the one already sent.
    EXPECT_EQ(1u, m_transport->CallCount());
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(HttpRequestUtilTest, RemoveCallbackFromInsideTheDeliveryDropsTheRest) {
    m_transport->Always("", RecordingTransport::Reply(200, "ok"));
    Recorder r;
    const int pending = Http()->GetPendingCount();
    // Both replies are on their way when the first one is delivered, so the removal must also stop
    // a delivery that is already queued.
    r.onData = [&r] { HttpRequestUtil::Instance()->RemoveCallback(&r); };
    Http()->Req("http://a.test/1", &r);
    Http()->Req("http://a.test/2", &r);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(1u, r.calls.size()) << "not called again after removing itself";
    EXPECT_EQ(pending, Http()->GetPendingCount());
}

TEST_F(HttpRequestUtilTest, ARequesterMayAskAgainFromInsideItsCallback) {
    m_transport->Push("", RecordingTransport::Reply(200, "first"));
    m_transport->Push("", RecordingTransport::Reply(200, "second"));
    Recorder r;
    // The recorder stores a call before it runs this hook, so the size is 1 during the first
    // delivery. The condition keeps the second delivery from asking again.
    r.onData = [&r] {
        if (r.calls.size() == 1) {
            HttpRequestUtil::Instance()->Req("http://a.test/again", &r);
        }
    };
    Http()->Req("http://a.test/first", &r);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), r.Bodies());
}

TEST_F(HttpRequestUtilTest, RemoveCallbackWithNothingPendingChangesNothing) {
    m_transport->Always("", RecordingTransport::Reply(200, "ok"));
    Recorder idle;
    Recorder busy;
    Http()->Req("http://a.test/1", &busy);
    // Read after the request was made, so it includes the busy requester's record, which removing
    // the idle one must leave alone.
    const int pending = Http()->GetPendingCount();
    Http()->RemoveCallback(&idle);
    EXPECT_EQ(pending, Http()->GetPendingCount());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(1u, busy.calls.size());
}

TEST_F(HttpRequestUtilTest, ARequestWithoutCallbackIsTriedAndForgotten) {
    m_transport->Always("", RecordingTransport::Reply(500, ""));
    const int pending = Http()->GetPendingCount();
    Http()->Req("http://a.test/fire-and-forget", nullptr);
    ASSERT_TRUE(RunUntilIdle());
    // Having nobody to tell changes neither the three attempts nor the removal of the record at
    // the end.
    EXPECT_EQ(3u, m_transport->CallCount());
    EXPECT_EQ(pending, Http()->GetPendingCount());
}

TEST_F(HttpRequestUtilTest, NeitherTheUrlNorTheBodyIsLogged) {
    // The first attempt fails with a page of its own, so the bodies of failed and successful
    // replies are both looked for in the log.
    m_transport->Push("", RecordingTransport::Reply(500, "secret-in-error-page"));
    m_transport->Push("", RecordingTransport::Reply(200, "token=SECRET-TOKEN-4711"));
    httptest::LogCapture log;
    Recorder r;
    Http()->ReqPost("http://a.test/login?password=hunter2", "code=918273", &r);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(1u, r.Bodies().size());
    std::string text = log.Log();
    for (const char* secret : {"hunter2", "918273", "SECRET-TOKEN-4711", "secret-in-error-page", "a.test"}) {
        EXPECT_EQ(std::string::npos, text.find(secret)) << secret << " in\n" << text;
    }
    EXPECT_NE(std::string::npos, text.find("HTTP Status Code: 200")) << text;
    // The log may hold the status and the size: "token=SECRET-TOKEN-4711" is 6 + 17 = 23 bytes
    // long.
    EXPECT_NE(std::string::npos, text.find("23 bytes")) << text;
}

TEST_F(HttpRequestUtilTest, ADroppedClientLetsGoOfEveryAttempt) {
    // Stopping the client with replies undelivered frees the attempts (ASan checks the leak side).
    m_transport->Always("", RecordingTransport::Reply(200, "late"));
    Recorder r;
    Http()->Req("http://a.test/1", &r);
    HttpClient::destroyInstance();
    // A delivery takes two passes, so a reply that had survived the client would show within
    // three.
    engine::testing::runPasses(3);
    EXPECT_TRUE(r.calls.empty());
}

}  // namespace
