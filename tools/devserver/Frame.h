#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

// The game socket's framing, the same in both directions: a 12-byte little-endian header (tag, body
// length, opcode, sub-command) and the body. Tag 0x5343 marks a zlib-compressed body.
constexpr std::uint16_t kCompressedTag = 0x5343;
constexpr std::uint16_t kPlainTag = 0;
constexpr std::size_t kFrameHeaderSize = 12;
// The length field is 16 bits wide.
constexpr std::size_t kMaxWireBodySize = 65535;
// A client's packet body holds at most this much once inflated.
constexpr std::size_t kMaxBodySize = 101376;

struct Frame {
    std::uint32_t opcode = 0;
    std::uint32_t subCommand = 0;
    std::vector<unsigned char> body;  // as delivered: inflated when it came compressed
};

// Appends the frame of one packet to out. The body is compressed when asked, or when it is too long for
// the length field. Returns false, appending nothing, when the body cannot be framed (over the body
// capacity, or still too long once compressed).
bool EncodeFrame(std::uint32_t opcode, std::uint32_t subCommand, const unsigned char* body, std::size_t size,
                 bool compress, std::string& out);

// Cuts a received byte stream into frames; bytes of an incomplete frame wait for the next Append.
class FrameReader {
public:
    enum class Result {
        kFrame,     // a frame was cut
        kNeedMore,  // no complete frame is buffered
        kBadBody,   // a compressed body did not inflate within the body capacity; the frame is consumed
    };

    void Append(const void* data, std::size_t size);
    Result Next(Frame& frame);
    std::size_t Buffered() const { return buffer_.size() - start_; }

private:
    std::vector<unsigned char> buffer_;
    std::size_t start_ = 0;  // first unread byte
};

}  // namespace devserver
