/*
 * Keeps a two-way index between session ids and resume tokens, so that a client whose connection
 * dropped can carry its session to a new connection. A connect issues a token, a token packet goes
 * to Resume, and a disconnect queues the session, with the oldest forgotten once the queue is over
 * its limit. The maps and the queue have no lock: they belong to the socket thread, and Kick
 * reaches them by posting End there. Tokens are removed only through Forget, so both directions of
 * the index change together.
 */
#include "SessionModule.h"

#include <algorithm>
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
    // Four draws of eight zero-padded digits each; a draw of 0x1A becomes "0000001a", so the
    // length is the same for any value.
    for (int i = 0; i < 4; ++i) {
        char word[9];
        std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(entropy()));
        token += word;
    }
    return token;
}

bool SessionModule::Install(Registry& registry, std::string&) {
    server_ = &registry.GetServer();
    sockets_ = &server_->Sockets();
    // Both sockets: the contest's connections hold sessions of the same kind.
    registry.OnConnect([this](Connection& connection) { Issue(connection); }, kBothSockets);
    registry.OnDisconnect([this](Connection& connection) { Dropped(connection); }, kBothSockets);
    registry.OnPacket(kOpcode, [this](Connection& connection, Packet& packet) {
        if (packet.SubCommand() == kToken) {
            Resume(connection, packet);
        } else {
            Msg("devserver: session channel sub-command %u ignored\n", packet.SubCommand());
        }
    }, kBothSockets);
    return true;
}

bool SessionModule::Kick(int sessionId) {
    // Before Install sockets_ is null and the answer is false. True means only that End was
    // queued, not that the session existed.
    return sockets_ && sockets_->Post([this, sessionId](SocketServer& sockets) { End(sockets, sessionId); });
}

// Gives the connection's session a fresh token, replacing the one it had.
void SessionModule::Issue(Connection& connection) {
    const std::shared_ptr<Session>& session = connection.SessionPtr();
    // Must come before the new entry: Forget finds the old token through tokenOfSession_, which is
    // overwritten below. Otherwise the old token would go on resuming the session.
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
    // A copy, not a reference: the Issue below erases the map entry that found points to.
    std::shared_ptr<Session> session = found->second;
    // The client sent the token of the session it already has, so nothing moves and it just gets
    // the next token.
    if (session.get() == connection.SessionPtr().get()) {
        Issue(connection);
        return;
    }
    // The session's old connection, if the server has not yet seen it drop, belongs to the same client.
    if (Connection* old = sockets_->FindConnectionOfSession(session->Id())) {
        // The old connection gets a blank session before it closes. That one has no token, so
        // Dropped ignores the disconnect and the resumed session is not queued as dropped.
        old->AttachSession(sockets_->NewSession());
        old->Close();
    }
    // The session this connection was given on connect is abandoned here, and its token must go
    // with it.
    Forget(connection.GetSession().Id());
    dropped_.erase(std::remove(dropped_.begin(), dropped_.end(), session->Id()), dropped_.end());
    connection.AttachSession(session);
    server_->Record("connection " + std::to_string(connection.Id()) + " resumed session " +
                    std::to_string(session->Id()));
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

// The connection is already gone from the server: its session may have moved to another connection
// meanwhile, and then it has not dropped.
void SessionModule::Dropped(Connection& connection) {
    const int id = connection.GetSession().Id();
    if (tokenOfSession_.count(id) == 0 || sockets_->FindConnectionOfSession(id)) {
        return;
    }
    dropped_.erase(std::remove(dropped_.begin(), dropped_.end(), id), dropped_.end());
    dropped_.push_back(id);
    // Forget takes the id out of dropped_, which is what ends this loop. With a limit of 2 and
    // sessions 5, 6, 7 queued, 5 is forgotten; with a limit of 0 a session is forgotten as soon as
    // it drops.
    while (dropped_.size() > droppedLimit_.load()) {
        const int oldest = dropped_.front();
        Forget(oldest);
        Msg("devserver: session %d can no longer be resumed\n", oldest);
    }
}

void SessionModule::Forget(int sessionId) {
    auto token = tokenOfSession_.find(sessionId);
    if (token != tokenOfSession_.end()) {
        sessionsByToken_.erase(token->second);
        tokenOfSession_.erase(token);
    }
    dropped_.erase(std::remove(dropped_.begin(), dropped_.end(), sessionId), dropped_.end());
}

}  // namespace devserver
