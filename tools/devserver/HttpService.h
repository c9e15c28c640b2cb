#pragma once

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace devserver {

using HttpHandler = std::function<void(const httplib::Request& request, httplib::Response& response)>;

// The HTTP side: cpp-httplib on 127.0.0.1 with its own listening thread and worker pool.
class HttpService {
public:
    HttpService();
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port); routes are added before Start.
    bool Bind(int port, std::string& error);
    void Get(const std::string& pattern, HttpHandler handler);
    void Post(const std::string& pattern, HttpHandler handler);
    // Returns once the server accepts requests.
    bool Start(std::string& error);
    // Safe to call more than once; waits for requests in progress.
    void Stop();
    int Port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    bool bound_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool listening_ = false;
    bool finished_ = false;
};

}  // namespace devserver
