#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "public/network/packet/PacketBase.h"
#include "public/network/packet/PacketFrame.h"

namespace devserver {

// The game socket's framing is the foundation's (PacketFrame.h).
constexpr std::uint16_t kCompressedTag = packetstream::kCompressedTag;
constexpr std::uint16_t kPlainTag = packetstream::kPlainTag;
constexpr std::size_t kFrameHeaderSize = packetstream::kHeaderSize;
constexpr std::size_t kMaxWireBodySize = packetstream::kMaxBodyLength;
// A client's packet body holds at most this much once inflated.
constexpr std::size_t kMaxBodySize = PacketBase::kBodyCapacity;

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
