#pragma once

#include <cstddef>
#include <cstdint>

// The framing of the game socket, the same in both directions: a 12-byte little-endian header (tag, body
// length, opcode, sub-command) followed by the body. Tag 0x5343 marks a zlib-compressed body. The app, the
// desktop socket helper and the devserver frame with these pieces and keep their own rules around them.
namespace packetstream {

constexpr int kHeaderSize = 12;
constexpr uint16_t kPlainTag = 0;
constexpr uint16_t kCompressedTag = 0x5343;
// The length field is 16 bits wide.
constexpr int kMaxBodyLength = 0xFFFF;

struct FrameHeader {
    uint16_t tag = kPlainTag;
    uint16_t length = 0;  // body bytes as sent
    uint32_t opcode = 0;
    uint32_t subCmd = 0;

    // Any other tag, and the compressed tag without a body, is a plain body.
    bool Compressed() const { return tag == kCompressedTag && length != 0; }
};

void WriteHeader(const FrameHeader& header, unsigned char* out);
FrameHeader ReadHeader(const unsigned char* in);

// True, with its header, when the first `available` bytes of data hold a whole frame.
bool PeekFrame(const unsigned char* data, size_t available, FrameHeader& header);

// Deflates a body into packed: the packed length, or -1 when zlib fails or the result does not fit the
// length field.
int DeflateBody(const void* body, size_t length, unsigned char (&packed)[kMaxBodyLength]);

// Inflates a compressed body into out (capacity bytes): Z_OK with *inflated set, or a zlib error (a body
// that does not fit the capacity is Z_DATA_ERROR). One inflate state per thread, so a warm receive path
// makes no heap allocation.
int InflateBody(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
                size_t* inflated);

}  // namespace packetstream
