/*
 * Runs one TCP client connection on a detached thread that goes through Connect, Serve and
 * onClosed in that order. Other threads only touch the queue and the flags under mutex_, then
 * write to an eventfd so that the thread leaves poll and looks at them again. The socket itself
 * stays with the connection thread, which opens, uses and closes it. Callbacks run with mutex_
 * released, so they may call Send or Close. A process-wide count of threads lets shutdown wait for
 * them all.
 */
#include "host/TcpConnection.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <thread>

#include "public/network/packet/PacketFrame.h"

namespace host {

namespace {

// Guards g_threads; g_threadsDone is notified each time the count falls.
std::mutex g_threadsMutex;
std::condition_variable g_threadsDone;
int g_threads = 0;

// Clamped at 0 because poll takes a negative timeout as "wait forever". A deadline that passed 5
// ms ago gives 0, so poll only checks and returns.
int MillisLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

bool FramePacket(uint32_t opcode, uint32_t subCommand, const uint8_t* body, size_t length, std::vector<uint8_t>& out) {
    // Checked before out is touched, and it keeps the cast to uint16_t below from cutting the
    // length.
    if (length > static_cast<size_t>(packetstream::kMaxBodyLength)) return false;
    out.clear();
    out.reserve(packetstream::kHeaderSize + length);
    out.resize(packetstream::kHeaderSize);
    packetstream::WriteHeader({packetstream::kPlainTag, static_cast<uint16_t>(length), opcode, subCommand}, out.data());
    if (length > 0) out.insert(out.end(), body, body + length);
    return true;
}

TcpConnection::TcpConnection(std::string host, int port, int connectTimeoutMs, Events events)
    : host_(std::move(host)), port_(port), connectTimeoutMs_(connectTimeoutMs), events_(std::move(events)) {
    // Non-blocking, since the loops that drain it read until a read fails; a blocking descriptor
    // would hang them on the second read.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

TcpConnection::~TcpConnection() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// The thread holds its own reference, so the object lives until Run ends even if the caller drops
// the returned pointer. Events may arrive before Start has returned.
std::shared_ptr<TcpConnection> TcpConnection::Start(const std::string& host, int port, int connectTimeoutMs,
                                                    Events events) {
    std::shared_ptr<TcpConnection> self(new TcpConnection(host, port, connectTimeoutMs, std::move(events)));
    {
        // Counted before the thread exists, so a wait begun right after Start cannot see 0 and
        // return too early.
        std::lock_guard<std::mutex> lock(g_threadsMutex);
        ++g_threads;
    }
    std::thread([self]() mutable {
        self->Run();
        // Released before the count falls: if this was the last reference, the destructor has
        // finished by the time WaitForAllThreads sees 0.
        self.reset();
        std::lock_guard<std::mutex> lock(g_threadsMutex);
        --g_threads;
        g_threadsDone.notify_all();
    }).detach();
    return self;
}

int TcpConnection::RunningThreads() {
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    return g_threads;
}

bool TcpConnection::WaitForAllThreads(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(g_threadsMutex);
    return g_threadsDone.wait_for(lock, timeout, [] { return g_threads == 0; });
}

// Adds 1 to the eventfd counter. Several wakes before the thread looks merge into one, which is
// enough because the thread rereads the queue and flags rather than counting wakes.
bool TcpConnection::Wake() const {
    const uint64_t one = 1;
    return ::write(wakeFd_, &one, sizeof(one)) == sizeof(one);
}

bool TcpConnection::Send(std::vector<uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested under the same lock as the append, so nothing is queued after Run has cleared the
        // queue.
        if (closeRequested_ || finished_) return false;
        outgoing_.insert(outgoing_.end(), bytes.begin(), bytes.end());
    }
    Wake();
    return true;
}

void TcpConnection::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (finished_ || closeRequested_) return;
        closeRequested_ = true;
    }
    Wake();
}

void TcpConnection::Run() {
    int reason = kLost;
    // Without a wake descriptor or with a port out of range no connection is tried, and the run
    // ends with kLost.
    const int fd = wakeFd_ >= 0 && port_ > 0 && port_ <= 65535 ? Connect() : -1;
    bool connected = false;
    if (fd >= 0) {
        // Close may have come while the connect was completing. Then onConnected is skipped and
        // the reason becomes kClosedOnRequest.
        std::lock_guard<std::mutex> lock(mutex_);
        connected = !closeRequested_;
    }
    if (connected) {
        if (events_.onConnected) events_.onConnected();
        reason = Serve(fd);
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closeRequested_) reason = kClosedOnRequest;
    }
    if (fd >= 0) ::close(fd);
    {
        // Set before onClosed runs, so a Send made from that callback already returns false.
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        outgoing_.clear();
    }
    if (events_.onClosed) events_.onClosed(reason);
    // Drop the callbacks (and what they hold) on this thread, now that nothing more is reported.
    events_ = Events{};
}

int TcpConnection::Connect() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port_);
    if (::getaddrinfo(host_.c_str(), service.c_str(), &hints, &found) != 0 || !found) return -1;

    // One deadline covers all addresses together: with 10000 ms, a first address refused after
    // 4000 ms leaves 6000 ms for the rest. The name lookup above is not counted.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(connectTimeoutMs_);
    int result = -1;
    for (addrinfo* ai = found; ai && result < 0; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
            result = fd;
            break;
        }
        bool ok = false;
        if (errno == EINPROGRESS) {
            for (;;) {
                pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
                const int n = ::poll(fds, 2, MillisLeft(deadline));
                // A signal does not restart the wait, as the time left is worked out anew from the
                // deadline.
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                if (fds[1].revents & POLLIN) {
                    uint64_t v;
                    // The first read resets the counter to 0 and the next one fails, which ends
                    // the loop. Left undrained, the descriptor would make every later poll return
                    // at once.
                    while (::read(wakeFd_, &v, sizeof(v)) > 0) {
                    }
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (closeRequested_) break;
                    continue;  // a queued send; connecting goes on
                }
                // A socket also becomes writable when its connect failed; SO_ERROR tells the two
                // apart.
                int error = 0;
                socklen_t len = sizeof(error);
                ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
                break;
            }
        }
        if (ok) {
            result = fd;
        } else {
            ::close(fd);
            // A failed address leads to the next one, but a close request ends the search.
            std::lock_guard<std::mutex> lock(mutex_);
            if (closeRequested_) break;
        }
    }
    ::freeaddrinfo(found);
    if (result >= 0) {
        // Turns off Nagle's algorithm, so small packets are not held back to be merged with later
        // ones.
        const int on = 1;
        ::setsockopt(result, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    }
    return result;
}

// Returns the reason for onClosed and leaves closing fd to Run. Flags and queue are read before
// each poll; a Send or Close that comes after that read leaves the eventfd readable, so the poll
// returns at once and the next round sees it.
int TcpConnection::Serve(int fd) {
    std::vector<uint8_t> buffer(64 * 1024);
    for (;;) {
        bool wantWrite;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closeRequested_) {
                // Like a socket's close: what was handed over before it still goes out, as far as the
                // socket takes it without waiting.
                if (!outgoing_.empty()) ::send(fd, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                return kClosedOnRequest;
            }
            wantWrite = !outgoing_.empty();
        }
        // POLLOUT is asked for only with bytes queued. An idle socket is nearly always writable,
        // and the loop would spin.
        pollfd fds[2] = {{fd, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0}, {wakeFd_, POLLIN, 0}};
        const int n = ::poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return kLost;
        }
        if (fds[1].revents & POLLIN) {
            uint64_t v;
            while (::read(wakeFd_, &v, sizeof(v)) > 0) {
            }
        }
        // Hang-ups and errors go through recv too, which returns the 0 or the error that ends the
        // loop.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (got == 0) return kLost;
            if (got < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return kLost;
            } else {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (closeRequested_) return kClosedOnRequest;
                }
                // A piece holds up to 65536 bytes and need not match packet borders. The buffer is
                // reused, so the pointer is good only during the call.
                if (events_.onData) events_.onData(buffer.data(), static_cast<size_t>(got));
            }
        }
        if (fds[0].revents & POLLOUT) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!outgoing_.empty()) {
                const ssize_t sent = ::send(fd, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
                if (sent < 0) {
                    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return kLost;
                } else {
                    // The socket may take only part: of 100 queued bytes with 60 sent, the last 40
                    // stay in front for the next round.
                    outgoing_.erase(outgoing_.begin(), outgoing_.begin() + sent);
                }
            }
        }
    }
}

}  // namespace host
