/*
 * Exercises the transport layer directly, without the client or downloader above it: URL and
 * header splitting first, then HttplibTransport::Perform. Perform blocks its caller and returns a
 * TransferResult, so the tests need no engine; a server, a cancelling thread or a raw TCP peer
 * works alongside. A result is completed when a full reply was received, whatever its status, and
 * otherwise carries an error text. The last part reads the request line off the socket to show
 * that the URL is sent without being re-encoded.
 */
#include <gtest/gtest.h>

#include <thread>

#include "../host/TcpPeer.h"
#include "LoopbackHttpServer.h"
#include "engine/network/HttpTransport.h"

using engine::network::BodySink;
using engine::network::CancelToken;
using engine::network::HttplibTransport;
using engine::network::TransferRequest;
using engine::network::TransferResult;
using testsupport::LoopbackHttpServer;

namespace {

// A request with the default method and limits of 2 seconds to connect and 5 to read, so that a
// hanging loopback test fails soon. Tests that need other values change the returned copy.
TransferRequest Get(const std::string& url) {
    TransferRequest r;
    r.url = url;
    r.connectTimeoutMs = 2000;
    r.readTimeoutMs = 5000;
    return r;
}

// Compares whole lines, so name, separator and value all have to match exactly.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines) {
        if (l == line) return true;
    }
    return false;
}

}  // namespace

TEST(UrlSplit, Cases) {
    struct Case {
        const char* url;
        bool ok;
        const char* base;
        const char* path;
    } cases[] = {
        {"http://127.0.0.1:8080/a/b?x=1", true, "http://127.0.0.1:8080", "/a/b?x=1"},
        {"HTTP://example.org", true, "http://example.org", "/"},
        {"https://example.org?q", true, "https://example.org", "/?q"},
        {"http://example.org/p#frag", true, "http://example.org", "/p"},
        {"ftp://example.org/", false, "", ""},
        {"example.org/path", false, "", ""},
        {"http:///path", false, "", ""},
        {"http://user:pw@example.org/", false, "", ""},
        {"http://exa mple.org/", false, "", ""},
        {"http://h/a+b?q=a+b,c;d'e&p=%2B%20", true, "http://h", "/a+b?q=a+b,c;d'e&p=%2B%20"},
        {"http://h/a b?x=\r\n\xE4", true, "http://h", "/a%20b?x=%0D%0A%E4"},
    };
    for (const Case& c : cases) {
        engine::network::UrlParts parts;
        EXPECT_EQ(c.ok, engine::network::SplitUrl(c.url, parts)) << c.url;
        // For a refused URL only the return value counts; the contents of parts are not checked.
        if (c.ok) {
            EXPECT_EQ(c.base, parts.schemeHostPort) << c.url;
            EXPECT_EQ(c.path, parts.pathAndQuery) << c.url;
        }
    }
}

TEST(HeaderLineSplit, Cases) {
    std::string n, v;
    EXPECT_TRUE(engine::network::SplitHeaderLine("Content-Type:  text/plain \r\n", n, v));
    EXPECT_EQ("Content-Type", n);
    EXPECT_EQ("text/plain", v);
    // An empty value is accepted, but an empty name is not. Since v still holds "text/plain" from
    // the call above, the next check also shows that it gets overwritten.
    EXPECT_TRUE(engine::network::SplitHeaderLine("X-Empty:", n, v));
    EXPECT_EQ("", v);
    EXPECT_FALSE(engine::network::SplitHeaderLine("no colon", n, v));
    EXPECT_FALSE(engine::network::SplitHeaderLine(": value", n, v));
}

TEST(HttplibTransport, GetSendsHeaderLinesAndReturnsReply) {
    LoopbackHttpServer srv;
    srv.server().Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Reply", "yes");
        res.set_content("token=" + req.get_header_value("X-Token") + " q=" + req.get_param_value("q"), "text/plain");
    });
    ASSERT_GT(srv.Start(), 0);

    TransferRequest req = Get(srv.Url("/hello?q=7"));
    // The second entry has no colon; it is left out and the request still goes through.
    req.headerLines = {"X-Token: abc", "malformed line is skipped"};
    HttplibTransport transport;
    TransferResult r = transport.Perform(req, nullptr, nullptr);
    ASSERT_TRUE(r.completed) << r.error;
    EXPECT_EQ(200, r.status);
    EXPECT_EQ("token=abc q=7", r.body);
    EXPECT_TRUE(HasLine(r.headerLines, "X-Reply: yes"));
}

TEST(HttplibTransport, PostSendsWholeBodyWithContentType) {
    LoopbackHttpServer srv;
    srv.server().Post("/post", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "|" + std::to_string(req.body.size()) + "|" + req.body,
                        "text/plain");
    });
    ASSERT_GT(srv.Start(), 0);
    HttplibTransport transport;

    TransferRequest form = Get(srv.Url("/post"));
    form.method = TransferRequest::Method::Post;
    form.body = "a=1&b=2";
    TransferResult r = transport.Perform(form, nullptr, nullptr);
    ASSERT_TRUE(r.completed) << r.error;
    // With no Content-Type line given, a POST is labelled as a form; the JSON case below shows
    // that a given line replaces this default.
    EXPECT_EQ("application/x-www-form-urlencoded|7|a=1&b=2", r.body);

    TransferRequest json = form;
    json.headerLines = {"Content-Type: application/json"};
    // The body is 7 bytes of JSON, a zero byte and 4 more, 12 in all. The server reports the size
    // it received, so a body cut at the zero byte would show as 7. The expected reply is 20 bytes
    // of prefix plus those 12, hence 32.
    json.body = std::string("{\"k\":1}\0tail", 12);
    r = transport.Perform(json, nullptr, nullptr);
    ASSERT_TRUE(r.completed) << r.error;
    EXPECT_EQ(std::string("application/json|12|{\"k\":1}\0tail", 32), r.body);
}

TEST(HttplibTransport, ErrorStatusIsACompletedTransfer) {
    LoopbackHttpServer srv;
    srv.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("nope", "text/plain");
    });
    ASSERT_GT(srv.Start(), 0);
    HttplibTransport transport;
    TransferResult r = transport.Perform(Get(srv.Url("/missing")), nullptr, nullptr);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(404, r.status);
    EXPECT_EQ("nope", r.body);
}

TEST(HttplibTransport, SlowServerTripsTheReadTimeout) {
    LoopbackHttpServer srv;
    testsupport::Gate gate;
    srv.AddSlowRoute("/slow", gate);
    ASSERT_GT(srv.Start(), 0);

    TransferRequest req = Get(srv.Url("/slow"));
    // Well below the gate's own limit of 20 seconds, so it is the timeout that ends the transfer.
    req.readTimeoutMs = 300;
    HttplibTransport transport;
    TransferResult r = transport.Perform(req, nullptr, nullptr);
    // Lets the handler return, so that the server is not left with a thread blocked at the gate.
    gate.Open();
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("reading the reply failed or timed out", r.error);
}

TEST(HttplibTransport, RefusedConnectionAndBadUrlFail) {
    HttplibTransport transport;
    TransferResult r = transport.Perform(Get("http://127.0.0.1:" + std::to_string(testsupport::RefusingPort()) + "/"),
                                         nullptr, nullptr);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ("could not connect", r.error);

    // Refused because of its scheme, which gives a different error from a failed connection.
    r = transport.Perform(Get("gopher://127.0.0.1/"), nullptr, nullptr);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ("unsupported URL", r.error);
}

TEST(HttplibTransport, SinkGetsLengthAndAllChunks) {
    const std::string payload(200000, 'z');
    LoopbackHttpServer srv;
    srv.server().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(payload, "application/octet-stream");
    });
    ASSERT_GT(srv.Start(), 0);

    long status = 0;
    int64_t announced = 0;
    std::string got;
    // With a sink the body goes to onData piece by piece, and the result's own body stays empty.
    // onResponse gets the status and the announced length; returning false from it ends the
    // transfer.
    BodySink sink;
    sink.onResponse = [&](long s, int64_t len) {
        status = s;
        announced = len;
        return true;
    };
    sink.onData = [&](const char* d, size_t n) {
        got.append(d, n);
        return true;
    };
    HttplibTransport transport;
    TransferResult r = transport.Perform(Get(srv.Url("/big")), &sink, nullptr);
    ASSERT_TRUE(r.completed) << r.error;
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(200, status);
    EXPECT_EQ(static_cast<int64_t>(payload.size()), announced);
    EXPECT_EQ(payload, got);
}

TEST(HttplibTransport, SinkRefusingTheStatusStopsWithIt) {
    LoopbackHttpServer srv;
    srv.server().Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 410;
        res.set_content("gone", "text/plain");
    });
    ASSERT_GT(srv.Start(), 0);
    BodySink sink;
    // Returns false for 410, which stops the transfer. The result is then not completed but still
    // holds the status, so the caller can tell why it ended.
    sink.onResponse = [](long s, int64_t) { return s == 200; };
    sink.onData = [](const char*, size_t) { return true; };
    HttplibTransport transport;
    TransferResult r = transport.Perform(Get(srv.Url("/gone")), &sink, nullptr);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(410, r.status);
}

TEST(HttplibTransport, CancelFromAnotherThreadEndsAStalledTransfer) {
    LoopbackHttpServer srv;
    testsupport::Gate gate;
    srv.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        // Chunked, so no length is announced. The call at offset 0 sends 5 bytes, and the next
        // one, at offset 5, blocks on the gate and leaves the client waiting for data.
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
                sink.write("first", 5);
                return true;
            }
            gate.Wait();
            sink.done();
            return true;
        });
    });
    ASSERT_GT(srv.Start(), 0);

    CancelToken token;
    // Orders the two threads: the cancel comes only after the first data has arrived, so it hits a
    // transfer that is under way. The wait is bounded, so the canceller thread ends even if no
    // data ever comes.
    testsupport::Gate firstChunk;
    BodySink sink;
    // onResponse is left unset here, so the transport has to accept a sink that has only a data
    // callback.
    sink.onData = [&](const char*, size_t) {
        firstChunk.Open();
        return true;
    };
    std::thread canceller([&] {
        firstChunk.Wait();
        token.Cancel();
    });
    TransferRequest req = Get(srv.Url("/stall"));
    req.readTimeoutMs = 20000;  // only the cancel can end it in time
    HttplibTransport transport;
    TransferResult r = transport.Perform(req, &sink, &token);
    canceller.join();
    gate.Open();
    EXPECT_FALSE(r.completed);
    EXPECT_EQ("cancelled", r.error);
}

TEST(HttplibTransport, CancelledBeforeStartDoesNotConnect) {
    CancelToken token;
    token.Cancel();
    HttplibTransport transport;
    TransferResult r = transport.Perform(Get("http://127.0.0.1:1/"), nullptr, &token);
    // The exact text matters: an attempt to connect that failed would report "could not connect"
    // instead.
    EXPECT_EQ("cancelled", r.error);
}

namespace {

// The request line a loopback peer receives for one transfer of the given target.
std::string RequestLineFor(TransferRequest::Method method, const std::string& target) {
    // A plain TCP peer is used because an HTTP server would hand over a parsed and decoded target,
    // not the bytes that were sent.
    testsupport::TcpPeer peer;
    std::string line;
    std::thread server([&] {
        // If no connection arrives, line stays empty and the caller's comparison fails.
        if (!peer.Accept()) return;
        std::string head;
        while (head.find("\r\n\r\n") == std::string::npos) {
            // Reads one byte at a time to stop exactly at the blank line that ends the headers. An
            // empty read means the connection ended, and the loop gives up with what it has.
            const std::vector<uint8_t> b = peer.Read(1);
            if (b.empty()) break;
            head += static_cast<char>(b[0]);
        }
        line = head.substr(0, head.find("\r\n"));
        // A zero length and a closing connection let the client finish at once, without waiting
        // for a body or keeping the socket open.
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        peer.Send(std::vector<uint8_t>(reply.begin(), reply.end()));
        peer.CloseClient();
    });
    TransferRequest req = Get("http://127.0.0.1:" + std::to_string(peer.port()) + target);
    req.method = method;
    if (method == TransferRequest::Method::Post) req.body = "a=1";
    HttplibTransport transport;
    const TransferResult r = transport.Perform(req, nullptr, nullptr);
    // line is written by the server thread, so it may be read only after this join.
    server.join();
    EXPECT_TRUE(r.completed) << target << ": " << r.error;
    return line;
}

}  // namespace

// Each target is sent with GET and with POST, as both have to build the same request line. An
// escaped slash such as %2F must not turn into a real one, and a plus sign must not become %2B or
// a space, since either would change what the server reads.
TEST(HttplibTransport, RequestLineCarriesTheUrlByteForByte) {
    struct Case {
        const char* target;
        const char* sent;
    } cases[] = {
        {"/s?q=a+b&l=1,2;3&n=it's", "/s?q=a+b&l=1,2;3&n=it's"},
        {"/s?name=%E4%B8%AD&pct=100%25&sp=a%20b&plus=%2B", "/s?name=%E4%B8%AD&pct=100%25&sp=a%20b&plus=%2B"},
        {"/a%2Fb/c+d/e,f;g", "/a%2Fb/c+d/e,f;g"},
        {"/q?sign=abc%3D%3D&t=!*()~", "/q?sign=abc%3D%3D&t=!*()~"},
        // Bytes that cannot stand on a request line are escaped, so no header can be slipped in.
        {"/a b?x=1\r\nX-Injected: 1", "/a%20b?x=1%0D%0AX-Injected:%201"},
    };
    for (const Case& c : cases) {
        for (TransferRequest::Method m : {TransferRequest::Method::Get, TransferRequest::Method::Post}) {
            const char* verb = m == TransferRequest::Method::Get ? "GET " : "POST ";
            EXPECT_EQ(std::string(verb) + c.sent + " HTTP/1.1", RequestLineFor(m, c.target)) << c.target;
        }
    }
}
