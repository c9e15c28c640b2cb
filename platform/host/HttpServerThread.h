#pragma once

#include <httplib.h>

#include <thread>

namespace host {

// A cpp-httplib server bound to 127.0.0.1 and served on its own thread. The port is its own: no second
// socket may bind it while it listens (cpp-httplib's default would share it through SO_REUSEPORT).
class HttpServerThread {
public:
    HttpServerThread();
    ~HttpServerThread() { Stop(); }
    HttpServerThread(const HttpServerThread&) = delete;
    HttpServerThread& operator=(const HttpServerThread&) = delete;

    httplib::Server& server() { return server_; }

    // Binds (port 0: a free one) and serves; connections queue from the bind on. The port, or -1.
    int Start(int port = 0);
    // Idempotent; waits for the serving thread.
    void Stop();
    bool IsStarted() const { return thread_.joinable(); }
    int port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace host
