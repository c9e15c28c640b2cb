#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Module.h"

namespace devserver {

// The session channel, opcode 0x5000B. Every new connection gets a session and its token (sub-command 0);
// a client that reconnects sends the token back (sub-command 0) and takes its session over, and gets a new
// token, since each token resumes once. An unknown token, and Kick, end the session with sub-command 1.
class SessionModule : public Module {
public:
    static constexpr std::uint32_t kOpcode = 0x5000B;
    static constexpr std::uint32_t kToken = 0;
    static constexpr std::uint32_t kKick = 1;
    static constexpr int kMaxTokenLength = 64;

    std::string Name() const override { return "session"; }
    bool Install(Registry& registry, std::string& error) override;

    // Ends a session from any thread: its client gets the kick and is disconnected, and its token no longer
    // resumes. False when the server is not running.
    bool Kick(int sessionId);

private:
    void Issue(Connection& connection);
    void Resume(Connection& connection, Packet& packet);
    void End(SocketServer& sockets, int sessionId);
    void Forget(int sessionId);

    SocketServer* sockets_ = nullptr;
    // Socket thread only.
    std::map<std::string, std::shared_ptr<Session>> sessionsByToken_;
    std::map<int, std::string> tokenOfSession_;
};

// A new random token, 32 hex digits.
std::string NewSessionToken();

}  // namespace devserver
