#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Frame.h"
#include "Packet.h"
#include "Session.h"

namespace devserver {

class SocketServer;

// The listeners of the socket server, as a set: the game socket and the contest's second one. Both speak the
// same framing and share the socket thread, its sessions and its connection ids.
enum SocketSet : unsigned { kGameSocket = 1, kContestSocket = 2, kBothSockets = kGameSocket | kContestSocket };

// 127.0.0.1:port.
sockaddr_in LoopbackAddress(int port);

// One client of the game socket. Lives on the socket thread: handlers get it by reference for the length
// of their call and find others through SocketServer::FindConnection.
class Connection {
public:
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Id() const { return id_; }
    // The listener it came through: kGameSocket or kContestSocket.
    SocketSet Socket() const { return socket_; }
    // Never null: every connection starts with a fresh session, which resuming replaces.
    Session& GetSession() const { return *session_; }
    const std::shared_ptr<Session>& SessionPtr() const { return session_; }
    void AttachSession(std::shared_ptr<Session> session);

    // Queues one packet; false when its body cannot be framed or the connection is closing.
    bool Send(const Packet& packet, bool compress = false);
    // Stops reading and closes the connection once what is queued has gone out.
    void Close();
    bool Closing() const { return closing_; }

private:
    friend class SocketServer;
    Connection(int id, int fd, SocketSet socket, std::shared_ptr<Session> session);

    void Flush();

    int id_;
    int fd_;
    SocketSet socket_;
    std::shared_ptr<Session> session_;
    FrameReader reader_;
    std::string out_;  // framed bytes not yet written
    bool closing_ = false;
    bool halfClosed_ = false;  // our side is shut; waiting for the peer's end
    bool dead_ = false;        // the peer went away or the socket failed
};

using OpcodeHandler = std::function<void(Connection& connection, Packet& packet)>;
using ConnectionHandler = std::function<void(Connection& connection)>;

// The game socket server: one thread that accepts, reads, cuts frames, dispatches them by opcode and writes,
// on 127.0.0.1 only. Handlers and hooks are set before Start, each for the listeners named, and run on the
// socket thread.
class SocketServer {
public:
    using Task = std::function<void(Connection&)>;

    SocketServer();
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // One handler per opcode and listener; false (nothing registered) when the opcode already has one on
    // any of them.
    bool OnPacket(std::uint32_t opcode, OpcodeHandler handler, SocketSet sockets = kGameSocket);
    void OnConnect(ConnectionHandler handler, SocketSet sockets = kGameSocket);
    void OnDisconnect(ConnectionHandler handler, SocketSet sockets = kGameSocket);

    // Binds 127.0.0.1:port (0 picks a free port) and listens; the thread starts with Start.
    bool Bind(int port, std::string& error);
    // The contest's listener, the same way; a server without one serves the game socket alone.
    bool BindContest(int port, std::string& error);
    bool Start(std::string& error);
    // Closes every connection and the listeners and joins the thread; safe to call more than once.
    void Stop();
    int Port() const { return port_[0]; }
    int ContestPort() const { return port_[1]; }

    // Runs task on the socket thread, from any thread; false (task dropped) when the server is not running.
    bool Post(std::function<void(SocketServer&)> task);

    // Socket thread only.
    Connection* FindConnection(int id);
    Connection* FindConnectionOfSession(int sessionId);
    std::shared_ptr<Session> NewSession();
    // Runs task with the connection after the delay, unless the connection closes or goes away first.
    // Tasks due together run in the order they were set.
    void After(Connection& connection, std::chrono::milliseconds delay, Task task);

private:
    struct Timer {
        std::chrono::steady_clock::time_point due;
        std::uint64_t order;
        int connection;
        Task task;
    };

    bool BindListener(int which, int port, std::string& error);
    // Milliseconds until the next timer or the end of an accept back-off; -1 when nothing waits.
    int PollTimeout() const;
    void RunTimers();
    void Run();
    void Accept(int which);
    void Read(Connection& connection);
    void Dispatch(Connection& connection, Frame& frame);
    void RunTasks();
    void Reap(bool all);
    void EndQueuedConnections(int listenFd);

    // Per listener: [0] the game socket, [1] the contest's.
    std::map<std::uint32_t, OpcodeHandler> handlers_[2];
    std::vector<ConnectionHandler> connectHandlers_[2];
    std::vector<ConnectionHandler> disconnectHandlers_[2];

    int listenFd_[2] = {-1, -1};
    int wakeFd_ = -1;
    int port_[2] = {0, 0};
    std::thread thread_;

    std::mutex taskMutex_;
    std::vector<std::function<void(SocketServer&)>> tasks_;
    bool accepting_ = false;  // tasks are taken; guarded by taskMutex_
    bool stopping_ = false;   // guarded by taskMutex_

    // Socket thread only: accepting failed for want of descriptors and rests until acceptRetryAt_.
    bool acceptFailing_ = false;
    std::chrono::steady_clock::time_point acceptRetryAt_;

    std::map<int, std::unique_ptr<Connection>> connections_;
    int nextConnectionId_ = 1;
    int nextSessionId_ = 1;
    std::vector<unsigned char> readBuffer_;
    // Socket thread only.
    std::vector<Timer> timers_;
    std::uint64_t nextTimerOrder_ = 0;
};

}  // namespace devserver
