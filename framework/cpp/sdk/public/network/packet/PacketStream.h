#pragma once

#include <cstdint>

#include "util/CUtlBuffer.h"

class IPacketListener;

// The server's stream: packets back to back, each a 12-byte little-endian header (tag, body length,
// opcode, sub-command) followed by the body. Tag 0x5343 marks a zlib-compressed body.
namespace packetstream {

constexpr int kHeaderSize = 12;
constexpr uint16_t kCompressedTag = 0x5343;
constexpr int kMaxBodyLength = 0xFFFF;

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
