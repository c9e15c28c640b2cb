/*
 * Opens a socket session to the game server, reports its course and lets an in-process devserver
 * disturb it. A successful FetchConfig has to come before Connect; from then on the manager's
 * callbacks print, and a lost connection is resumed if there is a token. DropModule lives in the
 * devserver and tracks connection ids on the socket thread, so Session reaches it by posting jobs
 * there. Poll notices new tokens and tells a resumed session from a fresh one.
 */
#include "HostSession.h"

#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "HostOutput.h"
#include "Module.h"
#include "Server.h"
#include "ContestModule.h"
#include "SocketServer.h"
#include "util/AppSettings.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "network/Opcodes.h"

namespace desktop {

// Knows the devserver's game-socket connections, so that the host can drop them from the server's side.
class DropModule : public devserver::Module {
public:
    std::string Name() const override { return "host-drop"; }
    bool Install(devserver::Registry& registry, std::string&) override {
        m_server = &registry.GetServer();
        // Ids are stored rather than pointers, so a connection that is gone is just not found by
        // FindConnection. The callbacks hold this module's address, so it has to outlive their
        // use.
        registry.OnConnect([this](devserver::Connection& c) { m_open.insert(c.Id()); });
        registry.OnDisconnect([this](devserver::Connection& c) { m_open.erase(c.Id()); });
        return true;
    }
    // Socket thread. Closes every open connection; reports the sessions they carried.
    void DropAll(devserver::SocketServer& sockets) {
        for (int id : m_open) {
            if (devserver::Connection* c = sockets.FindConnection(id)) {
                m_server->Record("dropping connection " + std::to_string(id) + " of session " +
                                 std::to_string(c->GetSession().Id()));
                // Noted before Close, while the connection is still at hand to name its session.
                // ReportResumed looks the session up by this id, since it may come back under
                // another connection id.
                m_dropped.insert(c->GetSession().Id());
                c->Close();
            }
        }
    }
    // Socket thread. The game server's notice that the account signed in on another phone, to every open
    // connection; closing is the client's part.
    void SendElsewhere(devserver::SocketServer& sockets) {
        for (int id : m_open) {
            if (devserver::Connection* c = sockets.FindConnection(id)) {
                devserver::Packet notice(network::opcode::kKickedElsewhere, 0);
                c->Send(notice);
                m_server->Record("signed in elsewhere: notice to connection " + std::to_string(id));
            }
        }
    }
    // Socket thread. Tells, for each session dropped so far, whether a connection carries it again.
    void ReportResumed(devserver::SocketServer& sockets) {
        for (int session : m_dropped) {
            devserver::Connection* c = sockets.FindConnectionOfSession(session);
            m_server->Record("session " + std::to_string(session) +
                             (c ? " is resumed on connection " + std::to_string(c->Id()) : " is not resumed"));
        }
    }

private:
    devserver::Server* m_server = nullptr;
    // Socket thread only.
    std::set<int> m_open;
    // Sessions are added at each drop and not removed, so one dropped earlier is reported again
    // after every later resume.
    std::set<int> m_dropped;
};

// Stop takes this object off the configuration's listeners and closes the manager, either of which
// could otherwise call back into a destroyed Session.
Session::~Session() { Stop(); }

void Session::Attach(devserver::Server& server) {
    auto drops = std::make_unique<DropModule>();
    // The plain pointer is taken before the move, because AddModule passes the ownership to the
    // server. It is valid for as long as the server keeps the module.
    m_drops = drops.get();
    m_server = &server;
    server.AddModule(std::move(drops));
}

void Session::FetchConfig() {
    Output::Say("config: fetching " + ServerConfig::GetWebSiteRoot() + "mobile_loading.php");
    ServerConfig::Instance()->Init(this);
}

void Session::OnServerConfigInitDone(bool ok) {
    // A failed fetch also undoes an earlier success, so Connect refuses until another fetch works.
    m_configFetched = ok;
    std::string host;
    int port = 0;
    if (ok && ServerConfig::Instance()->GetServerAddress(host, port)) {
        Output::Say("config: fetched, game server " + host + ":" + std::to_string(port));
    } else if (ok) {
        Output::Say("config: fetched, no game server listed");
    } else {
        Output::Say("config: failed");
    }
}

void Session::Connect() {
    std::string host;
    int port = 0;
    if (!m_configFetched || !ServerConfig::Instance()->GetServerAddress(host, port)) {
        Output::Say("session: no game server known (fetch the configuration first)");
        return;
    }
    // Closes an earlier session before its manager is replaced, and resets the resuming flag and
    // the last token for the new one.
    Stop();
    m_manager = new network::NetworkManager(this);
    Output::Say("session: connecting to " + host + ":" + std::to_string(port));
    m_manager->StartConnecting(host, port);
}

void Session::Drop() {
    if (!m_server || !m_drops) {
        Output::Say("session: only the in-process devserver can drop a connection");
        return;
    }
    // The job runs later on the socket thread, so it gets a copy of the pointer; naming the member
    // in the lambda would make it reach into this Session from there.
    DropModule* drops = m_drops;
    m_server->Sockets().Post([drops](devserver::SocketServer& sockets) { drops->DropAll(sockets); });
}

void Session::Elsewhere() {
    if (!m_server || !m_drops) {
        Output::Say("session: only the in-process devserver can send that notice");
        return;
    }
    DropModule* drops = m_drops;
    m_server->Sockets().Post([drops](devserver::SocketServer& sockets) { drops->SendElsewhere(sockets); });
    // The contest's own socket hears it in the contest's own message.
    if (devserver::ContestModule* contest = m_server->Find<devserver::ContestModule>()) {
        contest->Elsewhere();
    }
}

std::string ExpandDevserverRoot(const std::string& text) {
    static const std::string kName = "${devserver}";
    const std::string root = AppSettings::Get(AppSettings::kWebSiteRoot);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(kName); at != std::string::npos; at = text.find(kName, from)) {
        out += text.substr(from, at - from) + root;
        from = at + kName.size();
    }
    return out + text.substr(from);
}

void Session::Poll() {
    if (!m_manager) {
        return;
    }
    const std::string& token = m_manager->GetSessionToken();
    // A token is reported once, when it first differs from the last one; an empty one means that
    // there is none yet.
    if (token.empty() || token == m_lastToken) {
        return;
    }
    m_lastToken = token;
    // OnDisconnected set the flag, so a new token now is the sign that the reconnect worked.
    // Clearing it gives one resumed line for one lost connection.
    if (m_resuming) {
        m_resuming = false;
        Output::Say("session: resumed, the server handed a new token");
        if (m_server && m_drops) {
            DropModule* drops = m_drops;
            m_server->Sockets().Post([drops](devserver::SocketServer& sockets) { drops->ReportResumed(sockets); });
        }
    } else {
        Output::Say("session: token received");
    }
}

void Session::OnConnected() { Output::Say("session: connected"); }

void Session::OnDisconnected(int code) {
    Output::Say("session: disconnected, code " + std::to_string(code));
    // After a kick, or without a token to resume with, the session ends here.
    if (code == network::NetworkManager::kCodeKicked || m_manager->GetSessionToken().empty()) {
        return;
    }
    // Outside the manager's own report, on the next pass.
    Output::Say("session: reconnecting with the session token");
    m_resuming = true;
    // The lambda's copy holds a reference, so the manager lives until the job has run even if Stop
    // lets go of m_manager before that.
    NiPointer<network::NetworkManager> manager = m_manager;
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [manager] { manager->Reconnect(); });
}

void Session::Stop() {
    ServerConfig::Instance()->RemoveListener(this);
    if (m_manager) {
        // ForceClose comes before the pointer is let go, because a queued reconnect can still hold
        // the manager and keep it alive.
        m_manager->ForceClose();
        m_manager = nullptr;
    }
    // Both are reset so that the next session's first token is reported, and as received rather
    // than resumed.
    m_resuming = false;
    m_lastToken.clear();
}

}  // namespace desktop
