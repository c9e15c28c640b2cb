#pragma once

// What the kernel shows of this process's loopback TCP sockets (/proc/net/tcp): for socket tests that must
// know what waits in a queue, instead of guessing how long it takes.

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct TcpSocketRow {
    int localPort = 0;
    int remotePort = 0;
    int state = 0;               // kTcpEstablished, kTcpListen, ...
    unsigned long txQueue = 0;   // bytes sent and not yet acknowledged
    unsigned long rxQueue = 0;   // bytes not yet read; for a listener, handshakes not yet accepted
};

constexpr int kTcpEstablished = 0x01;
constexpr int kTcpListen = 0x0A;

// The sockets whose local address is 127.0.0.1.
inline std::vector<TcpSocketRow> LoopbackTcpSockets() {
    std::vector<TcpSocketRow> rows;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        if (!(fields >> slot >> local >> remote >> state >> queues) || local.compare(0, 9, "0100007F:") != 0) {
            continue;
        }
        TcpSocketRow row;
        row.localPort = static_cast<int>(std::stoul(local.substr(9), nullptr, 16));
        row.remotePort = static_cast<int>(std::stoul(remote.substr(remote.find(':') + 1), nullptr, 16));
        row.state = static_cast<int>(std::stoul(state, nullptr, 16));
        row.txQueue = std::stoul(queues.substr(0, queues.find(':')), nullptr, 16);
        row.rxQueue = std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16);
        rows.push_back(row);
    }
    return rows;
}

// Waits, for at most `seconds`, until holds() is true of the table. The kernel gives no notice when these
// queues change, so the table is read again after a pause that grows from 1 to 16 ms: the thread sleeps
// between reads instead of keeping a core busy.
template <class Holds>
bool WaitForTcpTable(Holds holds, int seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int pauseMs = 1;
    while (!holds(LoopbackTcpSockets())) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        ::poll(nullptr, 0, pauseMs);
        pauseMs = pauseMs < 16 ? pauseMs * 2 : 16;
    }
    return true;
}

}  // namespace testsupport
