#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HttpService.h"
#include "Module.h"
#include "SocketServer.h"

namespace devserver {

// The address every service listens on; the devserver never binds another.
constexpr const char* kLoopbackHost = "127.0.0.1";

// The sample data beside the sources.
std::string DefaultDataDir();

struct ServerOptions {
    int httpPort = 0;    // 0 picks a free port
    int socketPort = 0;  // 0 picks a free port
    int contestPort = 0;  // the contest's game socket; 0 picks a free port
    std::string dataDir = DefaultDataDir();
};

// The stand-in servers in one process: an HTTP server and the game socket server (the game socket and the
// contest's, on one thread), all on loopback, with
// the standard modules (server configuration, session channel, static files) and any a caller adds.
class Server {
public:
    explicit Server(ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Before Start; installed after the standard modules, in the order given.
    void AddModule(std::unique_ptr<Module> module);
    // Binds, installs the modules and starts both servers. A server starts once.
    bool Start(std::string* error = nullptr);
    // Stops both servers; safe to call more than once.
    void Stop();
    bool Running() const { return running_; }

    const std::string& DataDir() const { return options_.dataDir; }
    // A path inside the data folder.
    std::string DataPath(const std::string& relative) const;
    int HttpPort() const { return http_.Port(); }
    int SocketPort() const { return sockets_.Port(); }
    int ContestPort() const { return sockets_.ContestPort(); }
    std::string Host() const { return kLoopbackHost; }
    // "http://127.0.0.1:<port>/": the web site root that the app's settings point at.
    std::string BaseUrl() const;
    const std::vector<RouteInfo>& Routes() const { return routes_; }
    const std::vector<OpcodeInfo>& Opcodes() const { return opcodes_; }

    SocketServer& Sockets() { return sockets_; }

    // What a client did that a watcher of the server wants to see ("watch log of video 12 by user 10001"),
    // from any module on any thread. The hook gets it (the desktop host prints "devserver: <text>"); without
    // one it goes to the log. A record never holds a token or a whole query: RequestRecord picks the values.
    using RecordHook = std::function<void(const std::string& text)>;
    void SetRecordHook(RecordHook hook);
    void Record(const std::string& text);
    // The installed module of type T, or null.
    template <class T>
    T* Find() const {
        for (const auto& module : modules_) {
            if (auto* found = dynamic_cast<T*>(module.get())) {
                return found;
            }
        }
        return nullptr;
    }

private:
    bool StartInternal(std::string& error);

    ServerOptions options_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::vector<RouteInfo> routes_;
    std::vector<OpcodeInfo> opcodes_;
    HttpService http_;
    SocketServer sockets_;
    bool started_ = false;
    bool running_ = false;
    std::mutex recordMutex_;
    RecordHook recordHook_;
};

// "GET /IOS/NewQRLMList userid=10001 wid=120": the method, the path and the named query or form values
// that the request carries, in the order named (the others, tokens and signatures among them, left out).
std::string RequestRecord(const httplib::Request& request, const std::vector<std::string>& values);

}  // namespace devserver
