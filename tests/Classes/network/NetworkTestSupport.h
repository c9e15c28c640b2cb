#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/testing/JavaCallRecorder.h"
#include "engine/testing/TestKit.h"
#include "network/NetworkManager.h"
#include "network/NetworkHelperNatives.h"
#include "public/network/packet/PacketStream.h"
#include "util/CUtlBuffer.h"

namespace nettest {

constexpr const char* kSigConnect = "(Ljava/lang/String;Ljava/lang/String;I)V";
constexpr const char* kSigSendPacket = "(Ljava/lang/String;II[B)V";
constexpr const char* kSigName = "(Ljava/lang/String;)V";

// Records the static methods of the Java socket class.
class SocketClassRecorder : public engine::testing::JavaCallRecorder {
public:
    SocketClassRecorder() {
        record(network::kNetworkHelperClass, "connect", kSigConnect);
        record(network::kNetworkHelperClass, "sendPacket", kSigSendPacket);
        record(network::kNetworkHelperClass, "close", kSigName);
        record(network::kNetworkHelperClass, "remove", kSigName);
        record(network::kNetworkHelperClass, "recv", kSigName);
    }

    struct Sent {
        std::string name;
        int32_t opcode;
        int32_t subCmd;
        java::ByteArray body;
    };

    std::vector<Sent> Sends() const {
        std::vector<Sent> out;
        for (const Call& call : callsTo("sendPacket")) {
            out.push_back({std::get<std::string>(call.args[0]), std::get<int32_t>(call.args[1]),
                           std::get<int32_t>(call.args[2]), std::get<java::ByteArray>(call.args[3])});
        }
        return out;
    }
};

inline java::ByteArray Bytes(const CUtlBuffer& buffer) {
    const int8_t* p = reinterpret_cast<const int8_t*>(buffer.Base());
    return java::ByteArray(p, p + buffer.TellPut());
}

// One packet framed as the server sends it.
inline java::ByteArray Frame(uint32_t opcode, uint32_t subCmd, const CUtlBuffer& body = CUtlBuffer()) {
    CUtlBuffer out;
    packetstream::AppendFrame(out, opcode, subCmd, body.Base(), body.TellPut());
    return Bytes(out);
}

inline java::ByteArray Frame(uint32_t opcode, uint32_t subCmd, const std::string& raw) {
    CUtlBuffer body;
    body.Put(raw.data(), static_cast<int>(raw.size()));
    return Frame(opcode, subCmd, body);
}

inline java::ByteArray Join(std::initializer_list<java::ByteArray> parts) {
    java::ByteArray all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A session set up the way a socket module does it: a manager for the owner, one handler listed, "def"
// connecting to a loopback address.
inline NiPointer<network::NetworkManager> StartSession(network::NetworkManager::IDelegate* owner,
                                                       NiPointer<PacketHandler> handler) {
    NiPointer<network::NetworkManager> manager = new network::NetworkManager(owner);
    manager->AddPacketHandler(handler);
    manager->StartConnecting("127.0.0.1", 9000);
    return manager;
}

// Lets the manager go and leaves no connection behind for the next test.
inline void EndSession(NiPointer<network::NetworkManager>& manager) {
    manager = nullptr;
    engine::testing::runPasses(1);
    ISocketConnection::RemoveConnection("def");
}

}  // namespace nettest
