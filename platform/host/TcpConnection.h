#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace host {

// Frames one outgoing packet (public/network/packet/PacketFrame.h) with the plain tag, in place of what out
// held. False, leaving out untouched, when the body does not fit the 16-bit length.
bool FramePacket(uint32_t opcode, uint32_t subCommand, const uint8_t* body, size_t length, std::vector<uint8_t>& out);

// One TCP client connection served by its own thread: it connects, then reads and hands every piece
// of received data to onData, and writes what Send queued. Events run on that thread, one at a time.
class TcpConnection : public std::enable_shared_from_this<TcpConnection> {
public:
    // Reasons passed to onClosed.
    static constexpr int kLost = -1;            // could not connect, closed by the peer, or a socket error
    static constexpr int kClosedOnRequest = 1;  // Close() was called

    struct Events {
        std::function<void()> onConnected;
        std::function<void(const uint8_t* data, size_t length)> onData;
        std::function<void(int reason)> onClosed;  // exactly once, last
    };

    // Starts the connection thread. The port must be 1..65535.
    static std::shared_ptr<TcpConnection> Start(const std::string& host, int port, int connectTimeoutMs, Events events);

    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Any thread. Queued until the connection is up; dropped (false) once it is closing.
    bool Send(std::vector<uint8_t> bytes);
    // Any thread; the thread ends soon after and reports kClosedOnRequest unless it had already ended. What
    // Send queued before is still written, as far as the socket takes it at once.
    void Close();

    // Connection threads still running in the process, and a bounded wait for them to end (shutdown, tests).
    static int RunningThreads();
    static bool WaitForAllThreads(std::chrono::milliseconds timeout);

private:
    TcpConnection(std::string host, int port, int connectTimeoutMs, Events events);
    void Run();
    int Connect();  // the socket, or -1
    int Serve(int fd);
    bool Wake() const;

    const std::string host_;
    const int port_;
    const int connectTimeoutMs_;
    Events events_;
    int wakeFd_ = -1;

    std::mutex mutex_;
    std::vector<uint8_t> outgoing_;
    bool closeRequested_ = false;
    bool finished_ = false;
};

}  // namespace host
