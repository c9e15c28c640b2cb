/*
 * Binds on the caller's thread and accepts on a second one, so Start reports a failed bind
 * directly and leaves no thread behind.
 */
#include "host/HttpServerThread.h"

#include <sys/socket.h>

#include <chrono>

namespace host {

HttpServerThread::HttpServerThread() {
    server_.set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

int HttpServerThread::Start(int port) {
    // A second Start ignores its argument and returns the port already in use.
    if (thread_.joinable()) return port_;
    if (port == 0) {
        port_ = server_.bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) {
        port_ = -1;
        return -1;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    return port_;
}

// Must not be called from a request handler: the serving thread could not finish while join waits
// for it.
void HttpServerThread::Stop() {
    if (!thread_.joinable()) return;
    // stop() only acts once the accept loop runs, which starts right after the bind.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    server_.stop();
    thread_.join();
}

}  // namespace host
