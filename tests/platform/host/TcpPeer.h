#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/TestKit.h"

namespace testsupport {

// The server end of a loopback TCP connection, for socket tests: listens on a free port of 127.0.0.1.
class TcpPeer {
public:
    TcpPeer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(listen_, 4);
        socklen_t len = sizeof(addr);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~TcpPeer() {
        CloseClient();
        if (listen_ >= 0) ::close(listen_);
    }
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    int port() const { return port_; }

    bool Accept(int timeoutMs = 5000) {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return false;
        client_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client_ < 0) return false;
        const int on = 1;
        ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        return true;
    }

    bool Send(const std::vector<uint8_t>& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::send(client_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }

    // Exactly n bytes, or fewer when the time ran out or the connection ended.
    std::vector<uint8_t> Read(size_t n, int timeoutMs = 5000) {
        std::vector<uint8_t> out;
        std::vector<uint8_t> buf(4096);
        while (out.size() < n) {
            pollfd p{client_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) != 1) break;
            const ssize_t got = ::recv(client_, buf.data(), std::min(buf.size(), n - out.size()), 0);
            if (got <= 0) break;
            out.insert(out.end(), buf.begin(), buf.begin() + got);
        }
        return out;
    }

    // True when the other end closed (read returns end of stream) within the time.
    bool WaitForClose(int timeoutMs = 5000) {
        uint8_t b;
        pollfd p{client_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return false;
        return ::recv(client_, &b, 1, 0) == 0;
    }

    void CloseClient() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }

private:
    int listen_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// Runs engine passes until done() holds, waiting for work posted from other threads; false on time-out.
inline bool PumpUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0) {
    const int id = engine::testing::addBusyProbe([&] { return !done(); });
    const bool idle = engine::testing::runUntilIdle(1000000, timeoutSeconds);
    engine::testing::removeBusyProbe(id);
    return idle && done();
}

}  // namespace testsupport
