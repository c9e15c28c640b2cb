#pragma once

#include <cstdint>
#include <string>

#include "java/JavaValue.h"

// The natives of the Java socket class com.brennick.framework.network.NetworkHelper. The socket class calls
// them in its own threads, one data call at a time per connection; they reach the connection of that name
// (an unknown name makes an idle one, whose deliveries find no listener).
namespace network {

constexpr const char* kNetworkHelperClass = "com.brennick.framework.network.NetworkHelper";

// Puts the natives into java::JavaNatives under the socket class. Done before every connection attempt;
// safe to call again.
void RegisterNetworkHelperNatives();

}  // namespace network

void nativeOnConnect(const std::string& name);
void nativeOnDisconnect(const std::string& name, std::int32_t code);
// Appends the bytes to the connection's stream and delivers every complete packet.
void nativeOnDataArrived(const std::string& name, const java::ByteArray& data);
// For a transport that has already cut the stream; the packet lives only during the call.
void nativeOnPacketArrieved(const std::string& name, std::int32_t opcode, std::int32_t subCmd,
                            const java::ByteArray& body);
