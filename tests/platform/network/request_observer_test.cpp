// Observers of the app's requests: the client's and the downloader's, each told once as it ends, before
// the request's own callback, with method, URL, status and body size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/network/Downloader.h"
#include "engine/network/HttpClient.h"
#include "engine/network/RecordingTransport.h"
#include "engine/network/RequestObserver.h"
#include "engine/testing/Recorders.h"
#include "engine/testing/TestKit.h"

using engine::network::Downloader;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using engine::network::RecordingTransport;
using engine::network::RequestRecord;

namespace {

std::string Line(const RequestRecord& r) {
    const char* source = r.source == RequestRecord::Source::HttpClient ? "client" : "download";
    return std::string(source) + " " + r.method + " " + r.url + " " + std::to_string(r.status) + " " +
           std::to_string(r.bytes);
}

// Routes both the client and the downloader through one scripted transport. These settings are
// static or sit on a singleton and outlive the fixture, so the destructor undoes them.
class RequestObserverTest : public ::testing::Test {
protected:
    RequestObserverTest() {
        // With no workers, nothing is told until the test runs a pass, which makes the order of
        // the sequence repeatable.
        HttpClient::getInstance()->setWorkerCount(0);
        HttpClient::getInstance()->setTransport(transport);
        Downloader::setTransport(transport);
        Downloader::setInlineTransfers(true);
        // What the observers and the callbacks saw, in one sequence.
        observer = engine::network::addRequestObserver([this](const RequestRecord& r) { seen.push_back(Line(r)); });
    }
    ~RequestObserverTest() override {
        // The observer captures this fixture, so it has to be gone before the members it writes to
        // are destroyed.
        engine::network::removeRequestObserver(observer);
        HttpClient::destroyInstance();
        Downloader::setTransport(nullptr);
        Downloader::setInlineTransfers(false);
    }

    void Send(HttpRequest::Type type, const std::string& url) {
        HttpRequest* request = new HttpRequest();
        request->setRequestType(type);
        request->setUrl(url);
        request->setResponseCallback([this](HttpClient*, HttpResponse*) { seen.push_back("callback"); });
        HttpClient::getInstance()->send(request);
        // Drops the creator's reference. The callback still comes later, during the pass, so the
        // client has to hold the request by itself until then.
        request->release();
    }

    // Declared first, so it is constructed before the constructor body touches the client and
    // destroyed after the transport and the sequence.
    engine::testing::EngineScope scope;
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    std::vector<std::string> seen;
    int observer = 0;
};

// The three replies cover a success, an HTTP error and a transport failure; each must give its
// record first and its callback second, in sending order.
TEST_F(RequestObserverTest, TheClientTellsEachRequestBeforeItsCallback) {
    transport->Push("/list", RecordingTransport::Reply(200, "{\"ResultCode\":1}"));
    transport->Push("/save", RecordingTransport::Reply(500, "oops"));
    transport->Push("/down", RecordingTransport::Failure("refused"));
    Send(HttpRequest::Type::GET, "http://svc/list?userid=7&token=secret");
    Send(HttpRequest::Type::POST, "http://svc/save");
    Send(HttpRequest::Type::GET, "http://svc/down");
    EXPECT_TRUE(seen.empty()) << "told when the reply is handed over, not when sent";
    engine::testing::runPasses(1);
    // The body {"ResultCode":1} is 16 bytes long and "oops" is 4, so the client counts an error's
    // body too. A refused connection has neither status nor body, hence 0 0.
    EXPECT_EQ(seen, (std::vector<std::string>{"client GET http://svc/list?userid=7&token=secret 200 16", "callback",
                                              "client POST http://svc/save 500 4", "callback",
                                              "client GET http://svc/down 0 0", "callback"}));
}

TEST_F(RequestObserverTest, TheDownloaderTellsEachTaskThatEnds) {
    transport->Push("/a.mp3", RecordingTransport::Reply(200, std::string(5000, 'x')));
    transport->Push("/gone.png", RecordingTransport::Reply(404, "not found"));
    transport->Push("/down.zip", RecordingTransport::Failure("refused"));
    // Keeps its own list from here to the end of the test, so its final check covers both
    // downloaders.
    engine::testing::RequestRecorder recorder;
    Downloader downloader;
    downloader.onDataTaskSuccess = [this](const engine::network::DownloadTask&, std::vector<unsigned char>&) {
        seen.push_back("success");
    };
    downloader.onTaskError = [this](const engine::network::DownloadTask&, int, int, const std::string&) {
        seen.push_back("error");
    };
    downloader.createDownloadDataTask("http://cdn/a.mp3");
    downloader.createDownloadDataTask("http://cdn/gone.png");
    downloader.createDownloadDataTask("http://cdn/down.zip");
    engine::testing::runPasses(1);
    // Unlike the client, the downloader reports 0 bytes for a failed task: the 9 bytes of "not
    // found" are not counted, though the status 404 is kept.
    EXPECT_EQ(seen, (std::vector<std::string>{"download GET http://cdn/a.mp3 200 5000", "success",
                                              "download GET http://cdn/gone.png 404 0", "error",
                                              "download GET http://cdn/down.zip 0 0", "error"}));

    // A task cancelled before it ran ends once, with no reply; a destroyed downloader tells nothing more.
    Downloader::setInlineTransfers(false);
    transport->Always("/late", RecordingTransport::Reply(200, "late"));
    {
        Downloader other;
        auto task = other.createDownloadDataTask("http://cdn/late");
        other.cancelTask(task);
        // Lets the cancelled task finish while its downloader still lives, so its record is told
        // before the next task is made.
        engine::testing::runUntilIdle();
        // No pass runs between this call and the end of the block, so the downloader is destroyed
        // with the task outstanding. Its URL must be missing from the recorder's list below.
        auto dropped = other.createDownloadDataTask("http://cdn/late?again");
        (void)dropped;
    }
    engine::testing::runUntilIdle();
    EXPECT_EQ(recorder.urls(), (std::vector<std::string>{"http://cdn/a.mp3", "http://cdn/gone.png", "http://cdn/down.zip",
                                                         "http://cdn/late"}));
    // The last record is the cancelled task's. The transport would have answered 200, so status 0
    // shows that no reply was used.
    EXPECT_EQ(recorder.records().back().status, 0);
}

}  // namespace
