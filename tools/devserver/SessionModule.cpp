#include "SessionModule.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "Server.h"
#include "base/Spew.h"

namespace devserver {

std::string NewSessionToken() {
    static std::mutex mutex;
    static std::random_device entropy;
    std::lock_guard<std::mutex> lock(mutex);
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char word[9];
        std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(entropy()));
        token += word;
    }
    return token;
}

bool SessionModule::Install(Registry& registry, std::string&) {
    sockets_ = &registry.GetServer().Sockets();
    registry.OnConnect([this](Connection& connection) { Issue(connection); });
    registry.OnPacket(kOpcode, [this](Connection& connection, Packet& packet) {
        if (packet.SubCommand() == kToken) {
            Resume(connection, packet);
        } else {
            Msg("devserver: session channel sub-command %u ignored\n", packet.SubCommand());
        }
    });
    return true;
}

bool SessionModule::Kick(int sessionId) {
    return sockets_ && sockets_->Post([this, sessionId](SocketServer& sockets) { End(sockets, sessionId); });
}

// Gives the connection's session a fresh token, replacing the one it had.
void SessionModule::Issue(Connection& connection) {
    const std::shared_ptr<Session>& session = connection.SessionPtr();
    Forget(session->Id());
    std::string token = NewSessionToken();
    sessionsByToken_[token] = session;
    tokenOfSession_[session->Id()] = token;
    Packet packet(kOpcode, kToken);
    packet.Body().PutUTF(token.c_str());
    connection.Send(packet);
    Msg("devserver: session %d issued a token\n", session->Id());
}

void SessionModule::Resume(Connection& connection, Packet& packet) {
    std::string token;
    bool read = packet.Body().GetUTF(token, kMaxTokenLength) >= 0;
    auto found = read ? sessionsByToken_.find(token) : sessionsByToken_.end();
    if (found == sessionsByToken_.end()) {
        Msg("devserver: connection %d asked to resume an unknown session\n", connection.Id());
        End(*sockets_, connection.GetSession().Id());
        return;
    }
    std::shared_ptr<Session> session = found->second;
    if (session.get() == connection.SessionPtr().get()) {
        Issue(connection);
        return;
    }
    // The session's old connection, if the server has not yet seen it drop, belongs to the same client.
    if (Connection* old = sockets_->FindConnectionOfSession(session->Id())) {
        old->AttachSession(sockets_->NewSession());
        old->Close();
    }
    Forget(connection.GetSession().Id());
    connection.AttachSession(session);
    Msg("devserver: connection %d resumed session %d\n", connection.Id(), session->Id());
    Issue(connection);
}

void SessionModule::End(SocketServer& sockets, int sessionId) {
    Forget(sessionId);
    if (Connection* connection = sockets.FindConnectionOfSession(sessionId)) {
        connection->Send(Packet(kOpcode, kKick));
        connection->Close();
        Msg("devserver: session %d ended\n", sessionId);
    }
}

void SessionModule::Forget(int sessionId) {
    auto token = tokenOfSession_.find(sessionId);
    if (token != tokenOfSession_.end()) {
        sessionsByToken_.erase(token->second);
        tokenOfSession_.erase(token);
    }
}

}  // namespace devserver
