/*
 * Runs a loopback TCP server on one thread: a poll loop accepts clients from up to two listeners,
 * cuts their bytes into frames, hands each frame to the handler of its opcode and writes the
 * replies. Connections and timers belong to that thread; other threads reach it through a task
 * queue guarded by a mutex, with an eventfd that ends the poll. Closing a connection only marks
 * it, and a reaping step at the end of each round frees those that are finished. The game listener
 * has to be bound before the thread can be started.
 */
#include "SocketServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <fstream>

#include "base/Spew.h"

namespace devserver {

namespace {

constexpr std::size_t kReadChunk = 65536;
// How long the listener rests when accepting fails for want of descriptors or memory: the waiting client
// stays readable on the listener, so trying again at once would only spin.
constexpr int kAcceptBackOffMs = 100;

// The kernel's limit on the accept queue, so that a burst of clients waits there instead of hanging in
// a queue too short to hold it.
int ListenBacklog() {
    // Stays 0 when the file cannot be read, and SOMAXCONN is used then.
    int limit = 0;
    std::ifstream("/proc/sys/net/core/somaxconn") >> limit;
    return limit > 0 ? limit : SOMAXCONN;
}

// These errors come from a shortage in the process or the system and not from the client, so the
// same accept can succeed later. Only they start the back-off.
bool OutOfResources(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The listener indexes a set names.
bool Names(SocketSet sockets, int which) { return (sockets & (1u << which)) != 0; }

// The inverse of the test above: index 0 is bit value 1, the game socket, and index 1 is bit value
// 2, the contest socket.
SocketSet SetOf(int which) { return which == 0 ? kGameSocket : kContestSocket; }

}  // namespace

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    return addr;
}

Connection::Connection(int id, int fd, SocketSet socket, std::shared_ptr<Session> session)
    : id_(id), fd_(fd), socket_(socket), session_(std::move(session)) {}

// A null argument leaves the present session in place, which is what lets GetSession dereference
// the pointer without a check.
void Connection::AttachSession(std::shared_ptr<Session> session) {
    if (session) {
        session_ = std::move(session);
    }
}

// Appends the framed packet to out_ and tries to write it at once; what the kernel does not take
// waits there until poll reports room. True therefore means queued, not delivered: the flush may
// even have found the connection dead.
bool Connection::Send(const Packet& packet, bool compress) {
    if (closing_ || dead_) {
        return false;
    }
    if (!EncodeFrame(packet.Opcode(), packet.SubCommand(), packet.Data(), packet.Size(), compress, out_)) {
        Warning("devserver: packet %X of %zu bytes cannot be framed\n", packet.Opcode(), packet.Size());
        return false;
    }
    Flush();
    return true;
}

// Only sets a mark, so a handler may call it and go on using its reference; Reap does the rest at
// the end of the round.
void Connection::Close() { closing_ = true; }

void Connection::Flush() {
    while (!out_.empty() && !dead_) {
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which by
        // default ends the process.
        ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // A write may take only a part: of 100 queued bytes with 60 taken, the last 40 stay
            // and the next turn starts with them.
            out_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket is full. Run asks for POLLOUT as long as out_ is not empty and calls
            // Flush again when there is room.
            return;
        } else {
            dead_ = true;
        }
    }
}

SocketServer::SocketServer() : readBuffer_(kReadChunk) {}

SocketServer::~SocketServer() { Stop(); }

// Checks all the named listeners first and registers in a second pass, so that a refusal for one
// listener leaves the other unchanged too.
bool SocketServer::OnPacket(std::uint32_t opcode, OpcodeHandler handler, SocketSet sockets) {
    for (int which = 0; which < 2; ++which) {
        if (Names(sockets, which) && handlers_[which].count(opcode) != 0) {
            return false;
        }
    }
    for (int which = 0; which < 2; ++which) {
        if (Names(sockets, which)) {
            handlers_[which].emplace(opcode, handler);
        }
    }
    return true;
}

void SocketServer::OnConnect(ConnectionHandler handler, SocketSet sockets) {
    for (int which = 0; which < 2; ++which) {
        if (Names(sockets, which)) {
            connectHandlers_[which].push_back(handler);
        }
    }
}

void SocketServer::OnDisconnect(ConnectionHandler handler, SocketSet sockets) {
    for (int which = 0; which < 2; ++which) {
        if (Names(sockets, which)) {
            disconnectHandlers_[which].push_back(handler);
        }
    }
}

bool SocketServer::Bind(int port, std::string& error) { return BindListener(0, port, error); }

bool SocketServer::BindContest(int port, std::string& error) { return BindListener(1, port, error); }

bool SocketServer::BindListener(int which, int port, std::string& error) {
    if (listenFd_[which] >= 0) {
        error = which == 0 ? "socket server already bound" : "contest socket already bound";
        return false;
    }
    if (port < 0 || port > 65535) {
        error = "socket port out of range";
        return false;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = ErrnoText("socket");
        return false;
    }
    // Lets the server bind its port again right after a restart, while old connections on it are
    // still in TIME_WAIT.
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr = LoopbackAddress(port);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, ListenBacklog()) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error = ErrnoText("socket bind");
        ::close(fd);
        return false;
    }
    listenFd_[which] = fd;
    // The address was read back with getsockname, so this is the port the kernel picked when 0 was
    // asked for.
    port_[which] = ntohs(addr.sin_port);
    return true;
}

bool SocketServer::Start(std::string& error) {
    if (listenFd_[0] < 0) {
        error = "socket server not bound";
        return false;
    }
    if (thread_.joinable()) {
        error = "socket server already started";
        return false;
    }
    // Made before accepting_ is set, because Post writes to this descriptor as soon as it has
    // queued a task.
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        error = ErrnoText("eventfd");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        accepting_ = true;
        stopping_ = false;
    }
    thread_ = std::thread([this] { Run(); });
    return true;
}

// The order matters: the flags are set first, then the thread is woken and joined, and only then
// are the connections and timers touched from here. Tasks still queued are dropped without being
// run. Call it from another thread than the socket thread, since a thread cannot join itself.
void SocketServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        stopping_ = true;
        accepting_ = false;
        tasks_.clear();
    }
    if (thread_.joinable()) {
        std::uint64_t one = 1;
        ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
        (void)ignored;
        thread_.join();
    }
    Reap(true);
    timers_.clear();
    for (int which = 0; which < 2; ++which) {
        if (listenFd_[which] >= 0) {
            EndQueuedConnections(listenFd_[which]);
            ::close(listenFd_[which]);
            listenFd_[which] = -1;
        }
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

// True means that the task was queued; a Stop that comes before the thread takes it still drops
// it. The flag is tested under the same lock that Stop uses, so nothing enters the queue after
// Stop has cleared it.
bool SocketServer::Post(std::function<void(SocketServer&)> task) {
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        if (!accepting_) {
            return false;
        }
        tasks_.push_back(std::move(task));
    }
    // The eventfd adds up what is written to it, so several posts may cause a single wake-up;
    // RunTasks then takes all the tasks together.
    std::uint64_t one = 1;
    ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    (void)ignored;
    return true;
}

Connection* SocketServer::FindConnection(int id) {
    auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second.get();
}

Connection* SocketServer::FindConnectionOfSession(int sessionId) {
    for (auto& entry : connections_) {
        Connection& c = *entry.second;
        // Closing and dead connections are passed over because a Send on them would be refused.
        // This matters when a session has been resumed on a new connection while the old one is
        // still ending.
        if (!c.closing_ && !c.dead_ && c.session_->Id() == sessionId) {
            return &c;
        }
    }
    return nullptr;
}

std::shared_ptr<Session> SocketServer::NewSession() { return std::make_shared<Session>(nextSessionId_++); }

// Keeps the connection's id and not the reference, since the connection may be destroyed before
// the timer is due. The growing order number decides between timers with the same due time.
void SocketServer::After(Connection& connection, std::chrono::milliseconds delay, Task task) {
    timers_.push_back({std::chrono::steady_clock::now() + delay, nextTimerOrder_++, connection.id_, std::move(task)});
}

// Takes the earliest of the timers and the accept retry: with a timer due in 30 ms and a retry in
// 80 ms the poll waits 30 ms. A rest of 0.4 ms becomes 1, and something already due gives 0, so
// the poll returns at once.
int SocketServer::PollTimeout() const {
    bool waiting = false;
    std::chrono::steady_clock::time_point next;
    if (acceptFailing_) {
        waiting = true;
        next = acceptRetryAt_;
    }
    for (const Timer& timer : timers_) {
        if (!waiting || timer.due < next) {
            waiting = true;
            next = timer.due;
        }
    }
    if (!waiting) {
        return -1;
    }
    // Rounded up, so that a timer is never woken for just before it is due.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void SocketServer::RunTimers() {
    const auto now = std::chrono::steady_clock::now();
    // The due timers are moved out before any of them runs, because a task may call After and
    // change timers_ under the loop. A timer set by such a task waits for the next round, even
    // with no delay.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Timer& timer : due) {
        // Looked up just before each task, since an earlier task of this batch may have closed the
        // connection.
        Connection* c = FindConnection(timer.connection);
        if (c && !c->closing_ && !c->dead_) {
            timer.task(*c);
        }
    }
}

// One round polls, runs posted tasks, accepts, reads and writes, runs timers and reaps. In fds,
// slot 0 is the wake descriptor, slots 1 and 2 are the listeners, and the connections start at
// slot 3 in the same order as ids.
void SocketServer::Run() {
    std::vector<pollfd> fds;
    std::vector<int> ids;
    for (;;) {
        fds.clear();
        ids.clear();
        const int timeoutMs = PollTimeout();
        fds.push_back({wakeFd_, POLLIN, 0});
        // While accepting rests, the listeners are left out of the poll (an unbound one, -1, always is).
        for (int which = 0; which < 2; ++which) {
            fds.push_back({listenFd_[which], static_cast<short>(acceptFailing_ ? 0 : POLLIN), 0});
        }
        for (auto& entry : connections_) {
            Connection& c = *entry.second;
            short events = POLLIN;
            // Asked for only while something is queued: an idle socket is nearly always writable,
            // and the poll would otherwise return at once in every round.
            if (!c.out_.empty()) {
                events |= POLLOUT;
            }
            fds.push_back({c.fd_, events, 0});
            ids.push_back(c.id_);
        }
        int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            Warning("devserver: socket poll failed: %s\n", std::strerror(errno));
            break;
        }
        if (fds[0].revents != 0) {
            std::uint64_t count = 0;
            ssize_t ignored = ::read(wakeFd_, &count, sizeof count);
            (void)ignored;
            {
                std::lock_guard<std::mutex> lock(taskMutex_);
                // Looked at only after the eventfd has fired, which is why Stop must write to it
                // after setting the flag.
                if (stopping_) {
                    break;
                }
            }
            RunTasks();
        }
        // Worked out once for both listeners, so the second gets its attempt even when the first
        // has just ended the back-off. The listeners are not polled for input during the rest, so
        // the clock has to start the retry.
        const bool retry = acceptFailing_ && std::chrono::steady_clock::now() >= acceptRetryAt_;
        for (int which = 0; which < 2; ++which) {
            if (listenFd_[which] >= 0 && ((fds[1 + which].revents & POLLIN) || retry)) {
                Accept(which);
            }
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Connections accepted in this round are not in ids; they are polled for the first
            // time in the next one.
            Connection* c = FindConnection(ids[i]);
            short revents = fds[i + 3].revents;
            if (!c || revents == 0) {
                continue;
            }
            // Hang-ups and errors go to Read as well, because recv is what reports the end or the
            // failure and gets the connection marked dead.
            if (revents & (POLLIN | POLLHUP | POLLERR)) {
                Read(*c);
            }
            if (revents & POLLOUT) {
                c->Flush();
            }
        }
        RunTimers();
        // Last in the round, so that connections closed by a task, a handler or a timer get their
        // final flush before the next poll, and none is destroyed while the steps above still use
        // it.
        Reap(false);
    }
}

// Clients whose handshake the kernel finished but the thread never accepted: closing the listener would
// reset them, so they get the same orderly end as the accepted ones.
void SocketServer::EndQueuedConnections(int listenFd) {
    // The listener does not block, so an empty queue shows up as an error and ends the loop.
    for (;;) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

void SocketServer::Accept(int which) {
    for (;;) {
        int fd = ::accept4(listenFd_[which], nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // An empty queue also shows that accepting works again, so the back-off ends here
                // even when no client was waiting.
                acceptFailing_ = false;
                return;
            }
            if (OutOfResources(errno)) {
                // One line for the whole spell; the clients wait in the queue until descriptors are free.
                if (!acceptFailing_) {
                    Warning("devserver: accept failed: %s; waiting before the next attempt\n", std::strerror(errno));
                }
                acceptFailing_ = true;
                acceptRetryAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAcceptBackOffMs);
                return;
            }
            Warning("devserver: accept failed: %s\n", std::strerror(errno));
            return;
        }
        acceptFailing_ = false;
        // Packets are small and answered at once: no waiting to coalesce them.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        int id = nextConnectionId_++;
        // Connection's constructor is private and open to this class as a friend, so
        // std::make_unique could not call it.
        auto connection = std::unique_ptr<Connection>(new Connection(id, fd, SetOf(which), NewSession()));
        // Stays valid after the move into the map, since only the pointer moves and not the
        // object.
        Connection& c = *connection;
        connections_.emplace(id, std::move(connection));
        Msg("devserver: %s connection %d opened\n", which == 0 ? "socket" : "contest socket", id);
        for (auto& hook : connectHandlers_[which]) {
            hook(c);
        }
    }
}

// Reads until the socket would block or the connection ends, and dispatches all complete frames of
// one chunk before reading the next.
void SocketServer::Read(Connection& c) {
    for (;;) {
        if (c.dead_) {
            return;
        }
        ssize_t n = ::recv(c.fd_, readBuffer_.data(), readBuffer_.size(), 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // Zero means that the peer has ended its side; any other failure is treated the same way,
        // and Reap removes the connection.
        if (n <= 0) {
            c.dead_ = true;
            return;
        }
        if (c.closing_) {
            continue;  // a closing connection reads only to see the peer's end
        }
        c.reader_.Append(readBuffer_.data(), static_cast<std::size_t>(n));
        Frame frame;
        for (;;) {
            // Tested before each frame, because the handler of the last one may have closed the
            // connection; the frames after it in the chunk are then not dispatched.
            if (c.closing_ || c.dead_) {
                return;
            }
            FrameReader::Result result = c.reader_.Next(frame);
            if (result == FrameReader::Result::kNeedMore) {
                break;
            }
            if (result == FrameReader::Result::kBadBody) {
                Warning("devserver: connection %d sent a compressed body of opcode %X that does not inflate\n",
                        c.id_, frame.opcode);
                c.Close();
                return;
            }
            Dispatch(c, frame);
        }
    }
}

// An opcode without a handler is only logged and the connection goes on. A handler that throws a
// standard exception costs its own connection; uncaught, the exception would leave the thread
// function and end the process.
void SocketServer::Dispatch(Connection& c, Frame& frame) {
    auto& handlers = handlers_[c.socket_ == kGameSocket ? 0 : 1];
    auto it = handlers.find(frame.opcode);
    if (it == handlers.end()) {
        Msg("devserver: no handler for opcode %X\n", frame.opcode);
        return;
    }
    Packet packet(frame);
    try {
        it->second(c, packet);
    } catch (const std::exception& e) {
        Warning("devserver: handler of opcode %X failed: %s\n", frame.opcode, e.what());
        c.Close();
    }
}

// The queue is swapped out under the lock and run without it, so a task may call Post without a
// deadlock. What it posts runs in the next round.
void SocketServer::RunTasks() {
    std::vector<std::function<void(SocketServer&)>> tasks;
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) {
        task(*this);
    }
}

// A closing connection sends what is queued, then ends its side and waits for the peer's end, so that
// nothing it still sends makes the kernel reset the connection under our last packet. Drops connections
// that are gone; all of them when the server stops.
void SocketServer::Reap(bool all) {
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection& c = *it->second;
        if (c.closing_ && !c.dead_) {
            c.Flush();
            // The sending side is shut only when nothing is left to write, and halfClosed_ keeps
            // this from being repeated while the peer's end is awaited.
            if (c.out_.empty() && !c.halfClosed_) {
                ::shutdown(c.fd_, SHUT_WR);
                c.halfClosed_ = true;
            }
        }
        if (!all && !c.dead_) {
            ++it;
            continue;
        }
        // Taken out of the map before the hooks run: FindConnection no longer finds it, but the
        // object and its descriptor live until the end of this pass.
        std::unique_ptr<Connection> gone = std::move(it->second);
        it = connections_.erase(it);
        const int goneId = gone->id_;
        // Its timers go with it, which releases their tasks and what those hold now and not at the
        // due time.
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                     [goneId](const Timer& timer) { return timer.connection == goneId; }),
                      timers_.end());
        // During a stop the hooks are left out, because this then runs on the stopping thread and
        // not on the socket thread.
        if (!all) {
            for (auto& hook : disconnectHandlers_[gone->socket_ == kGameSocket ? 0 : 1]) {
                hook(*gone);
            }
        }
        ::shutdown(gone->fd_, SHUT_RDWR);
        ::close(gone->fd_);
        Msg("devserver: socket connection %d closed\n", gone->id_);
    }
}

}  // namespace devserver
