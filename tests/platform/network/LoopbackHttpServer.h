#pragma once

#include "host/HttpServerThread.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace testsupport {

// A cpp-httplib server on 127.0.0.1 and a free port, for the length of one test.
class LoopbackHttpServer : public host::HttpServerThread {
public:
    int Start() { return HttpServerThread::Start(0); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }
    // A route that answers only when the gate opens (or after its bounded wait): a slow server.
    template <typename GateT>
    void AddSlowRoute(const std::string& path, GateT& gate) {
        server().Get(path, [&gate](const httplib::Request&, httplib::Response& res) {
            gate.Wait();
            res.set_content("late", "text/plain");
        });
    }
};

// A port on 127.0.0.1 that nothing listens on, the same for the whole test process. The port stays bound
// (without address reuse, never listening) until the process ends: a released port could be handed to a
// server of a test running beside this one, which would then answer where a refusal is expected.
inline int RefusingPort() {
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof(addr);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return 0;
        }
        return static_cast<int>(ntohs(addr.sin_port));  // fd is kept open on purpose
    }();
    return port;
}

// Holds server handlers until the test lets them go (or a bounded time passes), to make a slow server.
class Gate {
public:
    void Open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, limit, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

}  // namespace testsupport
