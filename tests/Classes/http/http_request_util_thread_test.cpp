/*
 * Repeats the delivery, retry and removal rules with transfers on four worker threads. Three
 * requesters share one run: one is answered, one fails and one withdraws after the first pass.
 * Replies may finish in any order, so the checks compare counts and identical bodies, not
 * sequences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpTestKit.h"

namespace {

using httptest::HttpClient;
using httptest::Recorder;
using httptest::RecordingTransport;

// Transfers on the client's worker threads; everything of the utility stays on the engine thread.
class HttpRequestUtilThreadTest : public httptest::HttpFixture {
protected:
    // The base set-up comes first, so that the worker count is applied to the client the test will
    // really use.
    void SetUp() override {
        HttpFixture::SetUp();
        HttpClient::getInstance()->setWorkerCount(4);
    }
};

TEST_F(HttpRequestUtilThreadTest, RepliesRetriesAndRemovalsWithWorkerThreads) {
    // The failing addresses have an answer of their own; the empty pattern serves the other two
    // groups.
    m_transport->Always("/failing/", RecordingTransport::Failure("refused"));
    m_transport->Always("", RecordingTransport::Reply(200, "ok"));
    Recorder delivered;
    Recorder failing;
    Recorder leaving;
    HttpRequestUtil* http = HttpRequestUtil::Instance();
    const int pending = http->GetPendingCount();
    const int requests = 12;
    for (int i = 0; i < requests; ++i) {
        http->Req("http://a.test/ok/" + std::to_string(i), &delivered);
        http->ReqPost("http://a.test/failing/" + std::to_string(i), "x=1", &failing);
        http->Req("http://a.test/leaving/" + std::to_string(i), &leaving);
    }
    // A delivery needs the hand-over pass and one more, so after one pass nothing has reached anyone.
    engine::testing::runPasses(1);
    // How many transfers the workers have finished by now depends on timing. The withdrawal must
    // hold for requests in any state.
    http->RemoveCallback(&leaving);

    ASSERT_TRUE(RunUntilTransfersDone());
    EXPECT_EQ(std::vector<std::string>(requests, "ok"), delivered.Bodies());
    EXPECT_TRUE(delivered.Errors().empty());
    // One error per request, not one per attempt: 12 entries, although 36 transfers failed.
    EXPECT_EQ(std::vector<int>(requests, 1), failing.Errors());
    EXPECT_TRUE(failing.Bodies().empty());
    EXPECT_TRUE(leaving.calls.empty());
    for (const Recorder* r : {&delivered, &failing}) {
        for (const Recorder::Call& call : r->calls) {
            EXPECT_TRUE(call.inPostedStep);
        }
    }
    size_t failingCalls = 0;
    for (const auto& call : m_transport->Calls()) {
        failingCalls += call.url.find("/failing/") != std::string::npos ? 1 : 0;
    }
    // 3 attempts for each of 12 requests make 36. A retry lost or doubled between the threads
    // would change this sum.
    EXPECT_EQ(static_cast<size_t>(3 * requests), failingCalls);
    EXPECT_EQ(pending, http->GetPendingCount());
}

}  // namespace
