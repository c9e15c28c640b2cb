/*
 * Checks how requests to the fable service are built, signed and sent. The FableSignature tests
 * call BuildRequest and Sign directly with a fixed timestamp and nonce, so URLs, bodies, headers
 * and signatures can be compared exactly. The FableClientTest tests go through Load, which queues
 * a request, has a token fetched if none is held, and then sends the queue signed with the values
 * of the token reply. Replies are scripted on m_transport, RunUntilIdle or runPasses drives the
 * work, and each answer reaches a Screen as one line of text in got.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../http/LogCapture.h"
#include "FableTestKit.h"
#include "VideoModule.h"

namespace {

using engine::network::RecordingTransport;
using engine::network::TransferRequest;
using fabletest::Screen;

// The published vectors: ts 1700000000000, nonce 4242, staff 1001, token abcDEF123.
TEST(FableSignature, PublishedVectors) {
    // A row fills in only what its kind signs: list kinds sign the video type and leave data
    // empty, the others sign the body made from data and leave the type at 0.
    struct Case {
        FableUploadData::TYPE type;
        std::string data;
        int videoType;
        std::string token;
        std::string signature;
    } cases[] = {
        {FableUploadData::TYPE_COLLECT, "77", 0, "abcDEF123", "032603AFE5E6D4EC69EC7E588AEF947D"},
        {FableUploadData::TYPE_PRAISED_LIST, "", 3, "abcDEF123", "6C197916181885F4715BC85454B62844"},
        {FableUploadData::TYPE_UNCOLLECT_SEVERAL, "12,34", 0, "abcDEF123", "E80C591E4400C87343689F4747F1F6DF"},
        // The same bytes in another order sign alike: the service's scheme is blind to order.
        {FableUploadData::TYPE_UNCOLLECT_SEVERAL, "21,43", 0, "abcDEF123", "E80C591E4400C87343689F4747F1F6DF"},
        // Bytes from 0x80 sort first, as signed values.
        {FableUploadData::TYPE_WATCH, "5", 0, "ab\xc3\xa9", "CBA9204F943AE3B6546AC785544F1BE7"},
    };
    for (const Case& c : cases) {
        FableUploadData::SignedRequest out;
        ASSERT_TRUE(FableUploadData::BuildRequest("http://v.test/api/", c.type, c.data, c.videoType, c.token, "1001",
                                                  "6", "1700000000000", "4242", out));
        EXPECT_EQ(out.headers.back(), "signature:" + c.signature) << c.data;
        // Joins the text by hand to pin its order: timestamp, nonce, staff id, token, then the
        // body, or "type" and the number when there is no body. The first row signs 1700000000000,
        // 4242, 1001, abcDEF123 and =77 run together. The grade is sent as a header but is not
        // part of this text.
        EXPECT_EQ(FableUploadData::Sign("1700000000000" "4242" "1001" + c.token +
                                        (out.body.empty() ? "type" + std::to_string(c.videoType) : out.body)),
                  c.signature);
    }
    EXPECT_EQ(FableUploadData::Sign("ba21"), FableUploadData::Sign("12ab"));
}

TEST(FableSignature, EveryKindHasItsMethodPathBodyAndHeadersInOrder) {
    // The kinds are plain numbers here, so the table also pins which number stands for which path.
    // Paths are compared letter for letter, odd spellings included.
    struct Case {
        int type;
        std::string url;
        std::string body;
    } cases[] = {
        {0, "r/Collection/AddLog", "=7"},   {1, "r/Collection/Get?type=3", ""}, {2, "r/Collection/DelLog", "=7"},
        {3, "r/Collection/DelLogs", "=7"},  {4, "r/Praise/AddLog", "=7"},       {5, "r/Praise/Get?type=3", ""},
        {6, "r/WacthLog/Post", "=7"},       {7, "r/WacthLog/Get?type=3", ""},   {8, "r/Seach/Post", "=7"},
        {9, "r/Seach/Get?type=3", ""},
    };
    for (const Case& c : cases) {
        FableUploadData::SignedRequest out;
        ASSERT_TRUE(FableUploadData::BuildRequest("r/", static_cast<FableUploadData::TYPE>(c.type), "7", 3, "T",
                                                  "S", "G", "1000", "9", out));
        EXPECT_EQ(out.url, c.url);
        EXPECT_EQ(out.body, c.body);
        // The signed suffix has no "=" although the URL says type=3. With these arguments a list
        // kind signs "10009STtype3" and a posting kind "10009ST=7".
        const std::string suffix = c.body.empty() ? "type3" : c.body;
        EXPECT_EQ(out.headers, (std::vector<std::string>{"staffid:S", "gradid:G", "timestamp:1000", "nonce:9",
                                                          "signature:" + FableUploadData::Sign("10009ST" + suffix)}));
    }
    FableUploadData::SignedRequest out;
    // 10 and -1 lie just past either end of the kinds 0 to 9; both must be refused by the return
    // value.
    EXPECT_FALSE(FableUploadData::BuildRequest("r/", static_cast<FableUploadData::TYPE>(10), "7", 3, "T", "S", "G",
                                               "1000", "9", out));
    EXPECT_FALSE(FableUploadData::BuildRequest("r/", static_cast<FableUploadData::TYPE>(-1), "7", 3, "T", "S", "G",
                                               "1000", "9", out));
}

// Adds nothing to the kit's fixture; it only gives these tests a suite name of their own.
class FableClientTest : public fabletest::ClientFixture {};

TEST_F(FableClientTest, TwoLoadsBeforeTheTokenAskOnceAndEachGoesOutOnceSigned) {
    m_transport->Push("GetToken", RecordingTransport::Reply(200, Token()));
    m_transport->Always("AddLog", RecordingTransport::Reply(200, "{}"));
    m_transport->Always("Get?type", RecordingTransport::Reply(200, "[]"));
    Screen screen;
    Client()->Load(&screen, "101", FableUploadData::TYPE_PRAISE, 1);
    Client()->Load(&screen, "", FableUploadData::TYPE_COLLECTED_LIST, 1);
    ASSERT_TRUE(RunUntilIdle());
    // The exact list proves three things at once: the token comes first, it is asked for once, and
    // the waiting loads leave in the order they were made.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"Service/GetToken?staffId=10001&gradid=6", "Praise/AddLog",
                                                 "Collection/Get?type=1"}));
    // A line holds the kind, the data and the reply. A list request has no data, which leaves two
    // spaces in "1  []".
    EXPECT_EQ(screen.got, (std::vector<std::string>{"4 101 {}", "1  []"}));

    // Signed with the token reply's staff id (not the player's), the engine's wall clock and a nonce.
    const std::vector<TransferRequest> calls = m_transport->Calls();
    // The token request goes out unsigned, as there is no token yet to sign with.
    EXPECT_TRUE(calls[0].headerLines.empty());
    for (size_t i = 1; i < calls.size(); ++i) {
        const auto& h = calls[i].headerLines;
        ASSERT_EQ(h.size(), 5u);
        EXPECT_EQ(h[0], "staffid:1001");
        EXPECT_EQ(h[1], "gradid:6");
        EXPECT_EQ(h[2], "timestamp:1700000000000");
        // Stops the test here if the prefix is absent, because std::stoi below would throw on text
        // that does not start with a number.
        ASSERT_EQ(h[3].compare(0, 6, "nonce:"), 0);
        const int nonce = std::stoi(h[3].substr(6));
        // The nonce differs from run to run, so only its range can be checked, both ends included.
        EXPECT_GE(nonce, 1);
        EXPECT_LE(nonce, 1000000);
        const std::string suffix = calls[i].method == TransferRequest::Method::Post ? calls[i].body : "type1";
        // Recomputed with the development server's own Sign, which holds client and server to the
        // same scheme. The nonce is taken from the header that was sent.
        EXPECT_EQ(h[4], "signature:" + devserver::VideoModule::Sign("1700000000000" + h[3].substr(6) + "1001" +
                                                                    "abcDEF123" + suffix));
    }
    EXPECT_EQ(calls[1].method, TransferRequest::Method::Post);
    EXPECT_EQ(calls[1].body, "=101");
    EXPECT_EQ(calls[2].method, TransferRequest::Method::Get);

    // Held token: the next one goes at once.
    Client()->Load(&screen, "102", FableUploadData::TYPE_COLLECT, 1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Paths().back(), "Collection/AddLog");
    // Three calls came before, so a fourth and last one means that no second token was fetched.
    EXPECT_EQ(m_transport->CallCount(), 4u);
}

TEST_F(FableClientTest, ATokenReplyThatIsNotUsableStoresAndSendsNothing) {
    // The doubled backslashes leave the escapes in the JSON text, so a line break appears only
    // once the reply is parsed. A check of the raw reply would miss it.
    const std::string bad[] = {
        "not json",
        "[\"abc\"]",
        "{\"SignToken\":\"t\",\"StaffId\":\"1001\"}",                  // a member missing
        "{\"SignToken\":\"t\",\"StaffId\":1001,\"Gradid\":\"6\"}",      // not a text
        "{\"SignToken\":\"t\",\"StaffId\":\"1001\\r\\nx: y\",\"Gradid\":\"6\"}",  // would add a header line
        "{\"SignToken\":\"t\\n\",\"StaffId\":\"1001\",\"Gradid\":\"6\"}",
    };
    for (const std::string& reply : bad) {
        // The client outlives each round, so its token and waiting requests are dropped here.
        // Without Clear the recorded calls would add up and the count of one path below would fail
        // from the second round on.
        Client()->Reset();
        m_transport->Clear();
        m_transport->Push("GetToken", RecordingTransport::Reply(200, reply));
        Screen screen;
        Client()->Load(&screen, "101", FableUploadData::TYPE_PRAISE, 1);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_FALSE(Client()->HasToken()) << reply;
        EXPECT_EQ(Paths().size(), 1u) << reply;
        EXPECT_TRUE(screen.got.empty());
        // The next Load asks again, and a good reply sends both.
        m_transport->Push("GetToken", RecordingTransport::Reply(200, Token()));
        m_transport->Always("", RecordingTransport::Reply(200, "{}"));
        Client()->Load(&screen, "102", FableUploadData::TYPE_PRAISE, 1);
        ASSERT_TRUE(RunUntilIdle());
        // The load for 101 stayed queued through the bad reply and goes out ahead of 102, so an
        // unusable token loses no request.
        EXPECT_EQ(screen.got, (std::vector<std::string>{"4 101 {}", "4 102 {}"})) << reply;
    }
}

TEST_F(FableClientTest, AFailedSignedRequestReachesItsScreenAsNullAndTheNextLoadFetchesANewToken) {
    m_transport->Push("GetToken", RecordingTransport::Reply(200, Token("old")));
    m_transport->Always("Praise/AddLog", RecordingTransport::Reply(403, "forbidden"));
    Screen screen;
    Client()->Load(&screen, "105", FableUploadData::TYPE_PRAISE, 1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(screen.got, (std::vector<std::string>{"4 105 null"}));
    // A refused request also drops the token, since the token itself may be what the service
    // refused.
    EXPECT_FALSE(Client()->HasToken());
    const size_t tries = m_transport->CallCount();  // the token and three attempts

    m_transport->Push("GetToken", RecordingTransport::Reply(200, Token("new")));
    m_transport->Always("Collection/AddLog", RecordingTransport::Reply(200, "{}"));
    Client()->Load(&screen, "101", FableUploadData::TYPE_COLLECT, 1);
    ASSERT_TRUE(RunUntilIdle());
    std::vector<std::string> paths = Paths();
    // With one token call and three attempts, tries is 4. The new token request is then paths[4],
    // the collect request paths[5], and nothing follows.
    ASSERT_EQ(paths.size(), tries + 2);
    EXPECT_EQ(paths[tries], "Service/GetToken?staffId=10001&gradid=6");
    EXPECT_EQ(paths[tries + 1], "Collection/AddLog") << "the failed like is not sent again";
    EXPECT_EQ(screen.got.back(), "0 101 {}");
}

TEST_F(FableClientTest, AScreenThatLeftHearsNothingAndOthersStayQueued) {
    m_transport->Push("GetToken", RecordingTransport::Reply(200, Token()));
    m_transport->Always("", RecordingTransport::Reply(200, "[]"));
    Screen staying;
    {
        // Owns two of the three requests. When it goes out of scope both leave the queue, which
        // takes the count from 3 to 1, while the request between them keeps its place.
        Screen leaving;
        Client()->Load(&leaving, "", FableUploadData::TYPE_WATCHED_LIST, 1);
        Client()->Load(&staying, "", FableUploadData::TYPE_HOT_LIST, 1);
        Client()->Load(&leaving, "", FableUploadData::TYPE_PRAISED_LIST, 1);
        engine::testing::runPasses(2);  // the token arrives; both lists are on their way
        EXPECT_EQ(Client()->GetQueueCount(), 3);
    }
    EXPECT_EQ(Client()->GetQueueCount(), 1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(staying.got, (std::vector<std::string>{"9  []"}));
}

TEST_F(FableClientTest, AKindOutsideTheTableSendsNothing) {
    m_transport->Push("GetToken", RecordingTransport::Reply(200, Token()));
    Screen screen;
    httptest::LogCapture log;
    Client()->Load(&screen, "1", static_cast<FableUploadData::TYPE>(12), 1);
    ASSERT_TRUE(RunUntilIdle());
    // The one path is the token request: the kind is looked up only when the request is built,
    // after the token has arrived.
    EXPECT_EQ(Paths().size(), 1u);
    EXPECT_TRUE(log.Contains("does not exist"));
}

TEST_F(FableClientTest, NeitherTheTokenNorTheSignatureIsLogged) {
    m_transport->Push("GetToken", RecordingTransport::Reply(200, Token("SeCrEtToKeN")));
    m_transport->Always("", RecordingTransport::Reply(200, "{}"));
    httptest::LogCapture log;
    Screen screen;
    Client()->Load(&screen, "101", FableUploadData::TYPE_PRAISE, 1);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(m_transport->CallCount(), 2u);
    // The signature is the fifth header line; 10 is the length of "signature:".
    const std::string signature = m_transport->Calls()[1].headerLines[4].substr(10);
    // Shows that the capture does hold the client's messages. Without it the two checks below
    // would also pass on an empty log.
    EXPECT_TRUE(log.Contains("token ok"));
    EXPECT_FALSE(log.Contains("SeCrEtToKeN"));
    EXPECT_FALSE(log.Contains(signature));
}

TEST_F(FableClientTest, UserAndGradeAreEncodedInTheTokenRequest) {
    // Sent as it is, this id would end at the "&" and add a second parameter to the query.
    Game::Instance()->GetPlayer()->SetUserIdText("1&userid=2");
    Game::Instance()->GetPlayer()->GetSchoolInfo().texts[4] = "六 年";
    Screen screen;
    Client()->Load(&screen, "", FableUploadData::TYPE_HOT_LIST, 1);
    ASSERT_TRUE(RunUntilIdle());
    // "&" becomes %26, "=" becomes %3D and a space %20; each Chinese character becomes three
    // escaped UTF-8 bytes.
    EXPECT_EQ(Paths()[0], "Service/GetToken?staffId=1%26userid%3D2&gradid=%E5%85%AD%20%E5%B9%B4");
}

}  // namespace
