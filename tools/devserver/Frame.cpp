/*
 * Turns packets into wire frames, a header followed by a body that may be compressed, and cuts a
 * received byte stream back into packets. The reader takes bytes through Append in pieces of any
 * size, and Next is then called until it reports that it needs more. Both directions use the
 * header layout and size limits of packetstream.
 */
#include "Frame.h"

#include <zlib.h>

namespace devserver {

bool EncodeFrame(std::uint32_t opcode, std::uint32_t subCommand, const unsigned char* body, std::size_t size,
                 bool compress, std::string& out) {
    if (size > kMaxBodySize) {
        return false;
    }
    const unsigned char* wire = body;
    std::size_t wireSize = size;
    unsigned char packed[packetstream::kMaxBodyLength];
    if (compress || size > kMaxWireBodySize) {
        const int packedSize = packetstream::DeflateBody(body, size, packed);
        if (packedSize < 0) {
            return false;
        }
        wire = packed;
        wireSize = static_cast<std::size_t>(packedSize);
        // The tag written below must match the bytes sent, also when the size and not the caller
        // made compression necessary.
        compress = true;
    }
    unsigned char header[kFrameHeaderSize];
    packetstream::WriteHeader(
        {compress ? kCompressedTag : kPlainTag, static_cast<std::uint16_t>(wireSize), opcode, subCommand}, header);
    out.reserve(out.size() + kFrameHeaderSize + wireSize);
    out.append(reinterpret_cast<const char*>(header), kFrameHeaderSize);
    out.append(reinterpret_cast<const char*>(wire), wireSize);
    return true;
}

void FrameReader::Append(const void* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    // Dropping the read bytes here costs one move per Append instead of one per frame: with 30
    // bytes held and start_ at 20, the last 10 move to the front.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

FrameReader::Result FrameReader::Next(Frame& frame) {
    packetstream::FrameHeader header;
    if (!packetstream::PeekFrame(buffer_.data() + start_, Buffered(), header)) {
        return Result::kNeedMore;
    }
    frame.opcode = header.opcode;
    frame.subCommand = header.subCmd;
    const unsigned char* wire = buffer_.data() + start_ + kFrameHeaderSize;
    Result result = Result::kFrame;
    frame.body.clear();
    if (header.Compressed()) {
        frame.body.resize(kMaxBodySize);
        std::size_t inflated = 0;
        if (packetstream::InflateBody(wire, header.length, frame.body.data(), kMaxBodySize, &inflated) == Z_OK) {
            frame.body.resize(inflated);
        } else {
            frame.body.clear();
            result = Result::kBadBody;
        }
    } else {
        frame.body.assign(wire, wire + header.length);
    }
    // A body that failed to inflate is stepped over too, so the next call begins at a header.
    start_ += kFrameHeaderSize + header.length;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return result;
}

}  // namespace devserver
