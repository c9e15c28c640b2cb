#include "Frame.h"

#include <zlib.h>

#include <cstring>

namespace devserver {

namespace {

void PutLe16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutLe32(std::string& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

std::uint32_t GetLe16(const unsigned char* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }

std::uint32_t GetLe32(const unsigned char* p) { return GetLe16(p) | (GetLe16(p + 2) << 16); }

}  // namespace

bool EncodeFrame(std::uint32_t opcode, std::uint32_t subCommand, const unsigned char* body, std::size_t size,
                 bool compress, std::string& out) {
    if (size > kMaxBodySize) {
        return false;
    }
    std::vector<unsigned char> packed;
    const unsigned char* wire = body;
    std::size_t wireSize = size;
    if (compress || size > kMaxWireBodySize) {
        uLongf packedSize = compressBound(static_cast<uLong>(size));
        packed.resize(packedSize);
        if (compress2(packed.data(), &packedSize, body, static_cast<uLong>(size), Z_DEFAULT_COMPRESSION) != Z_OK) {
            return false;
        }
        wire = packed.data();
        wireSize = packedSize;
        compress = true;
    }
    if (wireSize > kMaxWireBodySize) {
        return false;
    }
    out.reserve(out.size() + kFrameHeaderSize + wireSize);
    PutLe16(out, compress ? kCompressedTag : kPlainTag);
    PutLe16(out, static_cast<std::uint32_t>(wireSize));
    PutLe32(out, opcode);
    PutLe32(out, subCommand);
    out.append(reinterpret_cast<const char*>(wire), wireSize);
    return true;
}

void FrameReader::Append(const void* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

FrameReader::Result FrameReader::Next(Frame& frame) {
    if (Buffered() < kFrameHeaderSize) {
        return Result::kNeedMore;
    }
    const unsigned char* header = buffer_.data() + start_;
    const std::uint32_t tag = GetLe16(header);
    const std::size_t wireSize = GetLe16(header + 2);
    if (Buffered() < kFrameHeaderSize + wireSize) {
        return Result::kNeedMore;
    }
    frame.opcode = GetLe32(header + 4);
    frame.subCommand = GetLe32(header + 8);
    const unsigned char* wire = header + kFrameHeaderSize;
    Result result = Result::kFrame;
    frame.body.clear();
    if (wireSize > 0 && tag == kCompressedTag) {
        frame.body.resize(kMaxBodySize);
        uLongf inflated = kMaxBodySize;
        if (uncompress(frame.body.data(), &inflated, wire, static_cast<uLong>(wireSize)) == Z_OK) {
            frame.body.resize(inflated);
        } else {
            frame.body.clear();
            result = Result::kBadBody;
        }
    } else {
        frame.body.assign(wire, wire + wireSize);
    }
    start_ += kFrameHeaderSize + wireSize;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return result;
}

}  // namespace devserver
