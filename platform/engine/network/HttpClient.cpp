/*
 * Sends HTTP requests on worker threads and hands each answer to the request's callback on the
 * engine thread. send() copies the request into a TransferRequest, a worker performs it, and a
 * posted function fills the response, tells the observers and calls back. A Delivery carries the
 * response along this path and lowers `pending` when destroyed, delivered or not. Deliveries share
 * the Core, which can therefore outlive the client; `alive` then holds back late callbacks.
 */
#include "engine/network/HttpClient.h"

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/network/RequestObserver.h"
#include "engine/network/WorkerPool.h"

namespace engine {
namespace network {

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) {
    if (_request) _request->retain();
}

HttpResponse::~HttpResponse() {
    if (_request) _request->release();
}

// Success here means that a reply came, whatever its status: a 404 sets _succeed and leaves _error
// empty. Without a reply the code is 0 and _error holds the transport's text.
void HttpResponse::fill(const TransferResult& result) {
    _succeed = result.completed;
    _code = result.completed ? result.status : 0;
    _data.assign(result.body.begin(), result.body.end());
    _header.clear();
    // Joins the lines into one buffer, each ended by CR LF: "A: 1" and "B: 2" give 12 bytes.
    for (const std::string& line : result.headerLines) {
        _header.insert(_header.end(), line.begin(), line.end());
        _header.push_back('\r');
        _header.push_back('\n');
    }
    _error = result.completed ? std::string() : result.error;
}

// The mutex guards the transport and both time-outs; `pending` and `alive` are atomic because
// workers and the engine thread use them without it.
struct HttpClient::Core {
    std::mutex mutex;
    std::shared_ptr<HttpTransport> transport = std::make_shared<HttplibTransport>();
    int connectTimeoutMs = 30000;
    int readTimeoutMs = 60000;
    WorkerPool pool{4};
    std::atomic<int> pending{0};
    std::atomic<bool> alive{true};
    HttpClient* client = nullptr;
};

namespace {

// One request in flight. Whoever drops the last copy (the delivery, or a queue that is thrown away)
// gives the response back and counts the request as done.
struct Delivery {
    // Takes over the creator's reference to the response: there is no retain here, yet the
    // destructor releases.
    Delivery(std::shared_ptr<HttpClient::Core> c, HttpResponse* r) : core(std::move(c)), response(r) {}
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    std::shared_ptr<HttpClient::Core> core;
    HttpResponse* response;
    TransferResult result;
    ~Delivery() {
        response->release();
        --core->pending;
    }
};

HttpClient* g_instance = nullptr;
std::mutex g_instanceMutex;

}  // namespace

HttpClient* HttpClient::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance = new HttpClient();
    return g_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* c;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        c = g_instance;
        g_instance = nullptr;
    }
    // Deleted outside the lock, since the destructor stops the pool and would otherwise hold up
    // getInstance on other threads meanwhile.
    delete c;
}

HttpClient::HttpClient() : _core(std::make_shared<Core>()) { _core->client = this; }

HttpClient::~HttpClient() {
    // Cleared before the pool stops, so a delivery that reaches the engine thread afterwards
    // returns before it touches `client`.
    _core->alive = false;
    _core->pool.Stop();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    std::lock_guard<std::mutex> lock(_core->mutex);
    _core->connectTimeoutMs = seconds * 1000;
}

int HttpClient::getTimeoutForConnect() const {
    std::lock_guard<std::mutex> lock(_core->mutex);
    return _core->connectTimeoutMs / 1000;
}

void HttpClient::setTimeoutForRead(int seconds) {
    std::lock_guard<std::mutex> lock(_core->mutex);
    _core->readTimeoutMs = seconds * 1000;
}

int HttpClient::getTimeoutForRead() const {
    std::lock_guard<std::mutex> lock(_core->mutex);
    return _core->readTimeoutMs / 1000;
}

int HttpClient::getPendingCount() const { return _core->pending.load(); }

void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport) {
    std::lock_guard<std::mutex> lock(_core->mutex);
    _core->transport = transport ? std::move(transport) : std::make_shared<HttplibTransport>();
}

void HttpClient::setWorkerCount(size_t count) { _core->pool.Resize(count); }

// Copies what the transfer needs, so the worker does not read the request object. A null request
// is ignored.
void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    TransferRequest transfer;
    transfer.method =
        request->getRequestType() == HttpRequest::Type::POST ? TransferRequest::Method::Post : TransferRequest::Method::Get;
    transfer.url = request->getUrl();
    transfer.headerLines = request->getHeaders();
    transfer.body.assign(request->getRequestData(), request->getRequestDataSize());
    std::shared_ptr<HttpTransport> transport;
    {
        // One lock takes a consistent set of settings; later changes apply to later requests.
        std::lock_guard<std::mutex> lock(_core->mutex);
        transfer.connectTimeoutMs = _core->connectTimeoutMs;
        transfer.readTimeoutMs = _core->readTimeoutMs;
        transport = _core->transport;
    }

    // Raised before the job is submitted, so the decrement in ~Delivery cannot come first. The
    // request still counts as pending while its callback runs.
    ++_core->pending;
    auto delivery = std::make_shared<Delivery>(_core, new HttpResponse(request));
    // `mutable` lets the inner lambda move `delivery` out; from a const capture it would be
    // copied, leaving a reference on the worker.
    _core->pool.Submit([delivery, transport, transfer = std::move(transfer)]() mutable {
        delivery->result = transport->Perform(transfer, nullptr, nullptr);
        // The engine thread gets the only reference, so the request (and what its callback holds) is
        // never let go on this thread.
        Director::getInstance()->getScheduler()->performFunctionInEngineThread([delivery = std::move(delivery)] {
            Core& core = *delivery->core;
            // Returning early still destroys the Delivery, so the response is released and the
            // count lowered without a callback.
            if (!core.alive) return;
            HttpResponse* response = delivery->response;
            response->fill(delivery->result);
            HttpRequest* request = response->getHttpRequest();
            RequestRecord record;
            record.source = RequestRecord::Source::HttpClient;
            record.method = request->getRequestType() == HttpRequest::Type::POST ? "POST" : "GET";
            record.url = request->getUrl();
            record.status = response->getResponseCode();
            record.bytes = response->getResponseData()->size();
            notifyRequestObservers(record);
            const HttpRequestCallback& callback = response->getHttpRequest()->getResponseCallback();
            if (callback) callback(core.client, response);
        });
    });
}

}  // namespace network
}  // namespace engine
