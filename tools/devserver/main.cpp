/*
 * Runs the devserver as a command-line program: arguments fill a ServerOptions, the server starts,
 * its addresses, routes and opcodes are printed, and the main thread sleeps until SIGINT or
 * SIGTERM. Both signals have to be blocked before the server is built, since sigwait takes them as
 * pending signals and no handler is installed. The exit status is 0 after a stop or for the help,
 * 1 when the start fails and 2 for a bad argument.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Server.h"

namespace {

void Usage(const char* program) {
    std::printf(
        "usage: %s [--http-port N] [--socket-port N] [--contest-port N] [--data DIR]\n"
        "Serves the stand-in servers on 127.0.0.1 until interrupted. Ports default to free ones;\n"
        "DIR defaults to the sample data (%s).\n",
        program, devserver::DefaultDataDir().c_str());
}

// Writes port only on success, so a refused word leaves the option at its default. The whole word
// must be a number from 0 to 65535: "8080x" stops at the x and is refused.
bool ParsePort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) {
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch and ends as a bad
        // argument, as does a port that does not parse.
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage(argv[0]);
            return 0;
        } else if (arg == "--http-port" && hasValue && ParsePort(argv[i + 1], options.httpPort)) {
            ++i;
        } else if (arg == "--socket-port" && hasValue && ParsePort(argv[i + 1], options.socketPort)) {
            ++i;
        } else if (arg == "--contest-port" && hasValue && ParsePort(argv[i + 1], options.contestPort)) {
            ++i;
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "%s: bad argument %s\n", argv[0], arg.c_str());
            Usage(argv[0]);
            return 2;
        }
    }

    // The server's threads inherit the blocked signals, so that only sigwait below sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    devserver::Server server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "tessaly-devserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("tessaly-devserver: data folder %s\n", server.DataDir().c_str());
    std::printf("web site root: %s\n", server.BaseUrl().c_str());
    for (const auto& route : server.Routes()) {
        std::printf("  %-4s %s%s  (%s)\n", route.method.c_str(), server.BaseUrl().c_str(), route.usage.c_str(),
                    route.module.c_str());
    }
    std::printf("game socket: %s:%d\n", server.Host().c_str(), server.SocketPort());
    std::printf("contest socket: %s:%d\n", server.Host().c_str(), server.ContestPort());
    for (const auto& entry : server.Opcodes()) {
        const char* where = entry.sockets == devserver::kBothSockets ? ", both sockets"
                            : entry.sockets == devserver::kContestSocket ? ", contest socket" : "";
        std::printf("  opcode %X  (%s%s)\n", entry.opcode, entry.module.c_str(), where);
    }
    // The thread sleeps next; unflushed, the list could stay in the buffer when stdout is a pipe.
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    std::printf("tessaly-devserver: stopping\n");
    server.Stop();
    return 0;
}
