#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace network {

// One HTTP exchange as the client and the downloader hand it to a transport.
struct TransferRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::vector<std::string> headerLines;  // complete "Name: value" lines
    std::string body;                      // POST only
    int connectTimeoutMs = 30000;
    int readTimeoutMs = 60000;
};

struct TransferResult {
    bool completed = false;  // a status line arrived; false for every transport failure
    long status = 0;         // also set when a sink stopped the transfer after the status line
    std::string body;        // empty when the body went to a sink
    std::vector<std::string> headerLines;
    std::string error;       // set when not completed
};

// Streams a body instead of collecting it. onResponse sees the status and the announced length
// (-1 when unknown) before any data; returning false from either callback ends the transfer.
struct BodySink {
    std::function<bool(long status, int64_t contentLength)> onResponse;
    std::function<bool(const char* data, size_t length)> onData;
};

// Lets another thread stop a transfer that is under way. The transport registers how to break its
// blocking call; Cancel sets the flag and runs that action.
class CancelToken {
public:
    void Cancel();
    bool IsCancelled() const { return cancelled_.load(); }
    // Installs (or, with an empty function, clears) the action; runs it at once when already cancelled.
    void SetAbortAction(std::function<void()> action);

private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::function<void()> abort_;
};

// Blocking transfers, called on worker threads; implementations must be thread-safe.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual TransferResult Perform(const TransferRequest& request, const BodySink* sink, CancelToken* cancel) = 0;
};

// The real transport: cpp-httplib, HTTP and HTTPS (server certificates verified). Redirects are not
// followed: a 3xx reply is handed back with its status like any other.
class HttplibTransport : public HttpTransport {
public:
    TransferResult Perform(const TransferRequest& request, const BodySink* sink, CancelToken* cancel) override;
};

// "http://host:port/path?query" cut into what cpp-httplib wants.
struct UrlParts {
    std::string schemeHostPort;  // "http://host:port"
    std::string pathAndQuery;    // at least "/"; sent as it stands
};
bool SplitUrl(const std::string& url, UrlParts& out);

// "Name: value" -> name and value with the blanks around the value removed; false without a colon.
bool SplitHeaderLine(const std::string& line, std::string& name, std::string& value);

}  // namespace network
}  // namespace engine
