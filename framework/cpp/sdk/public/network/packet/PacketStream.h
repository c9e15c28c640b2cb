#pragma once

#include <cstdint>

#include "public/network/packet/PacketFrame.h"
#include "util/CUtlBuffer.h"

class IPacketListener;

// The server's stream: framed packets (PacketFrame.h) back to back.
namespace packetstream {

// Cuts every complete packet between the stream's get and put positions and hands each, in order, to the
// listener (none: the packets are dropped). Incomplete bytes stay for the next call; consumed bytes are
// removed from the front, so the buffer never holds more than one incomplete packet. Returns the number of
// packets cut.
int Cut(CUtlBuffer& stream, IPacketListener* listener);

// Appends one framed packet, the body compressed with zlib when asked. False, with nothing appended, when
// the body (as sent) does not fit the 16-bit length field or the buffer refuses the bytes.
bool AppendFrame(CUtlBuffer& out, uint32_t opcode, uint32_t subCmd, const void* body, int length,
                 bool compress = false);

}  // namespace packetstream
