#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HttpService.h"
#include "SocketServer.h"

namespace devserver {

class Server;

// One HTTP route as the executable lists it.
struct RouteInfo {
    std::string module;
    std::string method;   // "GET" or "POST"
    std::string pattern;  // cpp-httplib path pattern (a regular expression over the path)
    std::string usage;    // what a client asks for, relative to the base URL
    bool fallback = false;
};

// One socket opcode handler as the executable lists it.
struct OpcodeInfo {
    std::string module;
    std::uint32_t opcode = 0;
    SocketSet sockets = kGameSocket;
};

// What a module registers while it is installed: HTTP routes and socket opcode handlers and hooks.
class Registry {
public:
    Registry(Server& server, std::string module) : server_(server), module_(std::move(module)) {}

    // The running server: data folder, ports, base URL (the ports are bound before modules are installed).
    Server& GetServer() const { return server_; }

    void Get(const std::string& pattern, HttpHandler handler, const std::string& usage);
    void Post(const std::string& pattern, HttpHandler handler, const std::string& usage);
    // Tried after every other route of every module.
    void Fallback(const std::string& pattern, HttpHandler handler, const std::string& usage);

    // On the game socket unless the set names the contest's too, or only it. A handler on both runs for
    // either; both share the socket thread.
    void OnPacket(std::uint32_t opcode, OpcodeHandler handler, SocketSet sockets = kGameSocket);
    void OnConnect(ConnectionHandler handler, SocketSet sockets = kGameSocket);
    void OnDisconnect(ConnectionHandler handler, SocketSet sockets = kGameSocket);

private:
    friend class Server;
    struct Route {
        RouteInfo info;
        HttpHandler handler;
    };
    struct Opcode {
        std::uint32_t opcode;
        OpcodeHandler handler;
        SocketSet sockets;
    };
    struct Hook {
        ConnectionHandler handler;
        SocketSet sockets;
    };

    Server& server_;
    std::string module_;
    std::vector<Route> routes_;
    std::vector<Opcode> opcodes_;
    std::vector<Hook> connectHooks_;
    std::vector<Hook> disconnectHooks_;
};

// One stand-in service. Installed once, in the order modules were added, when the server starts.
class Module {
public:
    virtual ~Module() = default;
    virtual std::string Name() const = 0;
    // Loads its data and registers what it serves; false (with error set) stops the start.
    virtual bool Install(Registry& registry, std::string& error) = 0;
    // The server is about to stop: requests still being served should end soon.
    virtual void Stopping() {}
};

}  // namespace devserver
