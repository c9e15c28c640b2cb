/*
 * Builds the development server out of modules and runs it over HTTP and game sockets. Start binds
 * the ports, lets each module fill a Registry of its own with routes, packet handlers and
 * connection hooks, moves these into the two transports and only then starts them. A Registry
 * merely collects; clashes between modules are found while its entries are moved. A Server object
 * can be started once, and modules can be added only before that.
 */
#include "Server.h"

#include <cstdio>
#include <set>
#include <utility>

#include "ContestModule.h"
#include "EventServiceModule.h"
#include "InterfaceModule.h"
#include "MagicCubeModule.h"
#include "RegisterServiceModule.h"
#include "PlayerDataModule.h"
#include "ReadingContentModule.h"
#include "RanksModule.h"
#include "SignInModule.h"
#include "SiteModule.h"
#include "ReadingModule.h"
#include "ServerConfigModule.h"
#include "SessionModule.h"
#include "StageModule.h"
#include "WorldModule.h"
#include "StaticFilesModule.h"
#include "VideoAssetsModule.h"
#include "VideoModule.h"
#include "WebGamesModule.h"
#include "base/Spew.h"

namespace devserver {

std::string DefaultDataDir() { return TESSALY_DEVSERVER_DATA_DIR; }

void Registry::Get(const std::string& pattern, HttpHandler handler, const std::string& usage) {
    routes_.push_back({{module_, "GET", pattern, usage, false}, std::move(handler)});
}

void Registry::Post(const std::string& pattern, HttpHandler handler, const std::string& usage) {
    routes_.push_back({{module_, "POST", pattern, usage, false}, std::move(handler)});
}

// Registers a GET route flagged to be added after every module's ordinary routes, so a broad
// pattern here doesn't hide a narrower one from a module installed later.
void Registry::Fallback(const std::string& pattern, HttpHandler handler, const std::string& usage) {
    routes_.push_back({{module_, "GET", pattern, usage, true}, std::move(handler)});
}

void Registry::OnPacket(std::uint32_t opcode, OpcodeHandler handler, SocketSet sockets) {
    opcodes_.push_back({opcode, std::move(handler), sockets});
}

void Registry::OnConnect(ConnectionHandler handler, SocketSet sockets) {
    connectHooks_.push_back({std::move(handler), sockets});
}

void Registry::OnDisconnect(ConnectionHandler handler, SocketSet sockets) {
    disconnectHooks_.push_back({std::move(handler), sockets});
}

// The order counts: modules install in this order and their ordinary routes are added in it, so
// where two patterns match the same path, the earlier module's is tried first. Modules from
// AddModule come after these.
Server::Server(ServerOptions options) : options_(std::move(options)) {
    // The standard services; later services add their modules here.
    modules_.push_back(std::make_unique<ServerConfigModule>());
    modules_.push_back(std::make_unique<SessionModule>());
    modules_.push_back(std::make_unique<InterfaceModule>());
    modules_.push_back(std::make_unique<RegisterServiceModule>());
    modules_.push_back(std::make_unique<StaticFilesModule>());
    modules_.push_back(std::make_unique<VideoModule>());
    modules_.push_back(std::make_unique<VideoAssetsModule>());
    modules_.push_back(std::make_unique<ReadingModule>());
    modules_.push_back(std::make_unique<PlayerDataModule>());
    modules_.push_back(std::make_unique<ReadingContentModule>());
    modules_.push_back(std::make_unique<EventServiceModule>());
    modules_.push_back(std::make_unique<SignInModule>());
    modules_.push_back(std::make_unique<RanksModule>());
    modules_.push_back(std::make_unique<SiteModule>());
    modules_.push_back(std::make_unique<StageModule>());
    modules_.push_back(std::make_unique<WorldModule>());
    modules_.push_back(std::make_unique<DungeonModule>());
    modules_.push_back(std::make_unique<WebGamesModule>());
    modules_.push_back(std::make_unique<ContestModule>());
    modules_.push_back(std::make_unique<MagicCubeModule>());
}

// Stopping here, before the members are destroyed, means the modules still exist while the
// transports shut down. It does nothing if the server was never started.
Server::~Server() { Stop(); }

// A null module, or one that comes after Start was called, is dropped without a message, because
// modules are installed only during Start.
void Server::AddModule(std::unique_ptr<Module> module) {
    if (module && !started_) {
        modules_.push_back(std::move(module));
    }
}

std::string Server::DataPath(const std::string& relative) const { return options_.dataDir + "/" + relative; }

void Server::SetRecordHook(RecordHook hook) {
    std::lock_guard<std::mutex> lock(recordMutex_);
    recordHook_ = std::move(hook);
}

void Server::Record(const std::string& text) {
    RecordHook hook;
    {
        std::lock_guard<std::mutex> lock(recordMutex_);
        // The hook is copied so that it runs outside the lock and may itself call Record or
        // SetRecordHook. A hook that has just been replaced can therefore still finish a call on
        // another thread.
        hook = recordHook_;
    }
    if (hook) {
        hook(text);
    } else {
        Msg("devserver: %s\n", text.c_str());
    }
}

// Only the parameters named in values are written, in that order, so the caller decides what
// reaches the record. With {"cmd", "id"}, a GET of /a?cmd=1&pwd=x gives "GET /a cmd=1"; an absent
// name is skipped, while an empty value still shows as "cmd=".
std::string RequestRecord(const httplib::Request& request, const std::vector<std::string>& values) {
    std::string text = request.method + " " + request.path;
    for (const std::string& name : values) {
        if (request.has_param(name)) {
            text += " " + name + "=" + request.get_param_value(name);
        }
    }
    return text;
}

// Ends in a slash, so relative paths are appended without a leading one.
std::string Server::BaseUrl() const {
    return "http://" + std::string(kLoopbackHost) + ":" + std::to_string(HttpPort()) + "/";
}

// A second call fails without disturbing a server that is already running, and a failed start
// can't be retried on the same object.
bool Server::Start(std::string* error) {
    std::string message;
    if (started_) {
        message = "the devserver starts only once";
    } else {
        // Set before the attempt because Stop returns at once without it, and a start that fails
        // halfway has to be undone by Stop.
        started_ = true;
        if (StartInternal(message)) {
            running_ = true;
            Msg("devserver: serving %s, the game socket on %s:%d and the contest's on port %d\n", BaseUrl().c_str(),
                kLoopbackHost, SocketPort(), ContestPort());
            return true;
        }
        Stop();
    }
    Warning("devserver: cannot start: %s\n", message.c_str());
    if (error) {
        *error = message;
    }
    return false;
}

bool Server::StartInternal(std::string& error) {
    // The ports come first, so one that can't be bound ends the start before any module is
    // installed.
    if (!sockets_.Bind(options_.socketPort, error) || !sockets_.BindContest(options_.contestPort, error) ||
        !http_.Bind(options_.httpPort, error)) {
        return false;
    }
    std::vector<Registry::Route> fallbacks;
    std::set<std::pair<std::string, std::string>> paths;
    for (const auto& module : modules_) {
        Registry registry(*this, module->Name());
        if (!module->Install(registry, error)) {
            error = module->Name() + ": " + error;
            return false;
        }
        for (auto& route : registry.routes_) {
            // The key is the method plus the pattern's text. GET and POST may share a pattern, but
            // a fallback counts as GET and clashes with an equal ordinary route. Different
            // patterns that match the same path are not detected; there the order decides.
            if (!paths.insert({route.info.method, route.info.pattern}).second) {
                error = module->Name() + ": route " + route.info.method + " " + route.info.pattern +
                        " is served by another module";
                return false;
            }
            // The description is copied before the route is moved from below, and stays behind as
            // the server's own list.
            routes_.push_back(route.info);
            if (route.info.fallback) {
                fallbacks.push_back(std::move(route));
            } else if (route.info.method == "POST") {
                http_.Post(route.info.pattern, std::move(route.handler));
            } else {
                http_.Get(route.info.pattern, std::move(route.handler));
            }
        }
        for (auto& entry : registry.opcodes_) {
            // The socket server turns down a clashing opcode by returning false, so the list below
            // holds only accepted ones.
            if (!sockets_.OnPacket(entry.opcode, std::move(entry.handler), entry.sockets)) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%X", entry.opcode);
                error = module->Name() + ": opcode " + hex + " is handled by another module";
                return false;
            }
            opcodes_.push_back({module->Name(), entry.opcode, entry.sockets});
        }
        for (auto& hook : registry.connectHooks_) {
            sockets_.OnConnect(std::move(hook.handler), hook.sockets);
        }
        for (auto& hook : registry.disconnectHooks_) {
            sockets_.OnDisconnect(std::move(hook.handler), hook.sockets);
        }
    }
    // cpp-httplib tries routes in the order they were added.
    for (auto& route : fallbacks) {
        http_.Get(route.info.pattern, std::move(route.handler));
    }
    // Nothing is started until every handler is in place. If HTTP fails after the sockets have
    // started, Start's call to Stop shuts them down again.
    return sockets_.Start(error) && http_.Start(error);
}

// Modules are told first, while the transports have yet to stop. started_ stays set, so an
// explicit Stop followed by the destructor passes through here twice: Stopping and both
// transports' Stop must bear repeated calls. After a failed start, Stopping also reaches modules
// that were never installed.
void Server::Stop() {
    if (!started_) {
        return;
    }
    for (const auto& module : modules_) {
        module->Stopping();
    }
    http_.Stop();
    sockets_.Stop();
    // Limits the message to one per successful start.
    if (running_) {
        running_ = false;
        Msg("devserver: stopped\n");
    }
}

}  // namespace devserver
