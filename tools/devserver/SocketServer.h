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

// 127.0.0.1:port.
sockaddr_in LoopbackAddress(int port);

// One client of the game socket. Lives on the socket thread: handlers get it by reference for the length
// of their call and find others through SocketServer::FindConnection.
class Connection {
public:
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Id() const { return id_; }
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
    Connection(int id, int fd, std::shared_ptr<Session> session);

    void Flush();

    int id_;
    int fd_;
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
// on 127.0.0.1 only. Handlers and hooks are set before Start and run on the socket thread.
class SocketServer {
public:
    SocketServer();
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // One handler per opcode; false when the opcode already has one.
    bool OnPacket(std::uint32_t opcode, OpcodeHandler handler);
    void OnConnect(ConnectionHandler handler);
    void OnDisconnect(ConnectionHandler handler);

    // Binds 127.0.0.1:port (0 picks a free port) and listens; the thread starts with Start.
    bool Bind(int port, std::string& error);
    bool Start(std::string& error);
    // Closes every connection and the listener and joins the thread; safe to call more than once.
    void Stop();
    int Port() const { return port_; }

    // Runs task on the socket thread, from any thread; false (task dropped) when the server is not running.
    bool Post(std::function<void(SocketServer&)> task);

    // Socket thread only.
    Connection* FindConnection(int id);
    Connection* FindConnectionOfSession(int sessionId);
    std::shared_ptr<Session> NewSession();

private:
    void Run();
    void Accept();
    void Read(Connection& connection);
    void Dispatch(Connection& connection, Frame& frame);
    void RunTasks();
    void Reap(bool all);
    void EndQueuedConnections();

    std::map<std::uint32_t, OpcodeHandler> handlers_;
    std::vector<ConnectionHandler> connectHandlers_;
    std::vector<ConnectionHandler> disconnectHandlers_;

    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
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
};

}  // namespace devserver
