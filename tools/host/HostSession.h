#pragma once

#include <memory>
#include <string>

#include "base/NiPointer.h"
#include "network/NetworkManager.h"
#include "util/ServerConfig.h"

namespace devserver {
class Server;
}  // namespace devserver

namespace desktop {

class DropModule;

// The host's own check of the way to the game server, for as long as no module of the build opens one:
// fetches the server configuration, opens a socket session on the first game server it names, and lets the
// in-process devserver drop the connection as a lost network would, after which the session resumes with its
// token. Drop and Elsewhere act on every connection of the devserver, a module's too. Engine thread.
class Session : public network::NetworkManager::IDelegate, public ServerConfig::IListener {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Before the devserver starts: installs the module through which Drop reaches the server's side.
    void Attach(devserver::Server& server);

    void FetchConfig();
    void Connect();
    void Drop();
    // The in-process devserver sends each open connection the notice that its account signed in elsewhere.
    void Elsewhere();
    // After each pass: reports the tokens the server hands out (never their text).
    void Poll();
    // Closes the session without reports.
    void Stop();

    // network::NetworkManager::IDelegate
    void OnConnected() override;
    void OnDisconnected(int code) override;
    // ServerConfig::IListener
    void OnServerConfigInitDone(bool ok) override;

private:
    devserver::Server* m_server = nullptr;
    DropModule* m_drops = nullptr;  // owned by the server
    NiPointer<network::NetworkManager> m_manager;
    bool m_configFetched = false;
    bool m_resuming = false;
    std::string m_lastToken;
};

// The text with every "${devserver}" replaced by the servers' root (the web site root setting, the in-process
// devserver's when the host runs one), so that scripts can name its files.
std::string ExpandDevserverRoot(const std::string& text);

}  // namespace desktop
