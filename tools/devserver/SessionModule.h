#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "Module.h"

namespace devserver {

// The session channel, opcode 0x5000B. Every new connection gets a session and its token (sub-command 0);
// a client that reconnects sends the token back (sub-command 0) and takes its session over, and gets a new
// token, since each token resumes once. An unknown token, and Kick, end the session with sub-command 1.
// A session whose connection dropped stays resumable until more than the limit of dropped sessions wait
// behind it; then it is forgotten, so that the server keeps nothing for good of clients that never return.
class SessionModule : public Module {
public:
    static constexpr std::uint32_t kOpcode = 0x5000B;
    static constexpr std::uint32_t kToken = 0;
    static constexpr std::uint32_t kKick = 1;
    static constexpr int kMaxTokenLength = 64;
    static constexpr std::size_t kMaxDroppedSessions = 1024;

    std::string Name() const override { return "session"; }
    bool Install(Registry& registry, std::string& error) override;

    // Ends a session from any thread: its client gets the kick and is disconnected, and its token no longer
    // resumes. False when the server is not running.
    bool Kick(int sessionId);
    // How many dropped sessions stay resumable, the oldest forgotten first; any thread.
    void SetDroppedSessionLimit(std::size_t limit) { droppedLimit_ = limit; }

private:
    void Issue(Connection& connection);
    void Resume(Connection& connection, Packet& packet);
    void End(SocketServer& sockets, int sessionId);
    void Dropped(Connection& connection);
    void Forget(int sessionId);

    Server* server_ = nullptr;
    SocketServer* sockets_ = nullptr;
    // Socket thread only.
    std::map<std::string, std::shared_ptr<Session>> sessionsByToken_;
    std::map<int, std::string> tokenOfSession_;
    std::deque<int> dropped_;  // resumable sessions without a connection, oldest first
    std::atomic<std::size_t> droppedLimit_{kMaxDroppedSessions};
};

// A new random token, 32 hex digits.
std::string NewSessionToken();

}  // namespace devserver
