#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/network/HttpTransport.h"

namespace engine {
namespace network {

class HttpClient;
class HttpResponse;

using HttpRequestCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// One request. Set it up on the engine thread, hand it to HttpClient::send and leave it alone after that.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };

    HttpRequest() = default;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // Complete "Name: value" lines.
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    // The bytes are copied.
    void setRequestData(const char* data, size_t length) { _data.assign(data, data + length); }
    const char* getRequestData() const { return _data.data(); }
    size_t getRequestDataSize() const { return _data.size(); }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setResponseCallback(HttpRequestCallback callback) { _callback = std::move(callback); }
    const HttpRequestCallback& getResponseCallback() const { return _callback; }

private:
    Type _type = Type::GET;
    std::string _url;
    std::vector<std::string> _headers;
    std::vector<char> _data;
    std::string _tag;
    HttpRequestCallback _callback;
};

// What came back. Succeeded means a reply with a status arrived (whatever the status); otherwise the
// error buffer says what went wrong and the status is 0.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return _request; }
    bool isSucceed() const { return _succeed; }
    long getResponseCode() const { return _code; }
    std::vector<char>* getResponseData() { return &_data; }
    // The reply's header lines, "Name: value\r\n" each.
    std::vector<char>* getResponseHeader() { return &_header; }
    const char* getErrorBuffer() const { return _error.c_str(); }

    void fill(const TransferResult& result);

protected:
    ~HttpResponse() override;

private:
    HttpRequest* _request;
    bool _succeed = false;
    long _code = 0;
    std::vector<char> _data;
    std::vector<char> _header;
    std::string _error;
};

// The engine's HTTP client: one shared object. Transfers run on worker threads; each request's callback
// runs on the engine thread, on a pass after the one in which it was sent. The time-outs in force when
// send is called apply to that request.
class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the workers (waiting for transfers under way); replies not yet delivered are dropped.
    static void destroyInstance();

    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;

    // Retains the request until its callback has run.
    void send(HttpRequest* request);

    // Sent and not yet handed to their callbacks.
    int getPendingCount() const;

    // Where transfers go (tests use a RecordingTransport); null restores the cpp-httplib transport.
    void setTransport(std::shared_ptr<HttpTransport> transport);
    // Number of worker threads (4 by default); 0 transfers inside send on the caller's thread, the
    // callback still coming on a later pass. Takes effect while no transfer has started.
    void setWorkerCount(size_t count);

    struct Core;

private:
    HttpClient();
    ~HttpClient();

    std::shared_ptr<Core> _core;
};

}  // namespace network
}  // namespace engine
