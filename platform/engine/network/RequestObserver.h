#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {
namespace network {

// How one request of the app ended, as the HTTP client or the downloader tells it on the engine thread,
// just before the request's own callback runs. Observers see the URL whole (query included): one that
// prints it leaves out what must not be shown.
struct RequestRecord {
    enum class Source { HttpClient, Downloader };
    Source source = Source::HttpClient;
    std::string method;  // "GET" or "POST"
    std::string url;
    long status = 0;         // 0 when no reply came (refused, timed out, cancelled)
    std::size_t bytes = 0;   // body bytes received
};

using RequestObserver = std::function<void(const RequestRecord& record)>;

// Any thread. Observers run on the engine thread, in the order they were added; one may remove itself or
// another while it runs.
int addRequestObserver(RequestObserver observer);
void removeRequestObserver(int id);

// For the client and the downloader: tells every observer.
void notifyRequestObservers(const RequestRecord& record);

}  // namespace network
}  // namespace engine
