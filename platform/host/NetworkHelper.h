#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "java/JavaValue.h"

namespace host {

// Desktop stand-in for the Java socket class com.brennick.framework.network.NetworkHelper: named TCP
// connections over POSIX sockets. Each connection has a reader thread that hands received bytes to the
// native nativeOnDataArrived as they come (one thread per connection, so one call at a time per
// connection). nativeOnConnect and nativeOnDisconnect are delivered on the engine thread, through the
// scheduler's posted functions; data that arrives before the connect notice was delivered waits for it and
// follows it on the engine thread. Outgoing packets are framed with the 12-byte header (tag 0).
//
// Disconnection codes: -1 when the connection could not be made or was lost (peer closed, socket error),
// 1 when the core closed it with close(). remove() forgets the name and reports nothing more for it;
// neither does a connection that a new connect() with the same name replaced.
class NetworkHelper {
public:
    static constexpr const char* kClassName = "com.brennick.framework.network.NetworkHelper";
    static constexpr int kCodeLost = -1;
    static constexpr int kCodeClosed = 1;

    // Puts the static methods into java::JavaCalls (and takes them out again).
    static void Register();
    static void Unregister();

    // The Java statics.
    static void connect(const std::string& name, const std::string& host, std::int32_t port);
    static void sendPacket(const std::string& name, std::int32_t opcode, std::int32_t subCommand,
                           const java::ByteArray& body);
    static void close(const std::string& name);
    static void remove(const std::string& name);
    // Reading never waits for a request here: the reader thread receives all the time.
    static void recv(const std::string& name);

    // How long a connect may take (10 s by default).
    static void SetConnectTimeout(std::chrono::milliseconds timeout);

    // Whether a connection of that name is known (connecting, open, or closed with its notice pending).
    static bool HasConnection(const std::string& name);

    // Ends every connection without notices and waits for the reader threads (process end, tests).
    static bool Shutdown(std::chrono::milliseconds timeout = std::chrono::seconds(10));
};

}  // namespace host
