/*
 * Converts packet frame headers to and from little-endian bytes and packs and unpacks bodies with
 * zlib. A receiver can call PeekFrame until a whole frame is buffered, then hand a compressed body
 * to InflateBody; a sender goes the other way through DeflateBody and WriteHeader. The buffers
 * belong to the caller.
 */
#include "public/network/packet/PacketFrame.h"

#include <zlib.h>

namespace packetstream {

namespace {

uint32_t ReadLE(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        // The cast comes before the shift so that a high byte of 0x80 or more does not land in the
        // sign bit of an int. Bytes 34 12 give 0x1234.
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    }
    return v;
}

void WriteLE(unsigned char* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// zlib's uncompress sets a state up and tears it down on each call; this one is reset for every body.
struct InflateState {
    z_stream stream{};
    // Must stay declared after stream: members are initialised in declaration order, and
    // inflateInit needs the zeroed allocator fields.
    const bool ready = inflateInit(&stream) == Z_OK;
    ~InflateState() {
        if (ready) {
            inflateEnd(&stream);
        }
    }
};

}  // namespace

void WriteHeader(const FrameHeader& header, unsigned char* out) {
    WriteLE(out, header.tag, 2);
    WriteLE(out + 2, header.length, 2);
    WriteLE(out + 4, header.opcode, 4);
    WriteLE(out + 8, header.subCmd, 4);
}

FrameHeader ReadHeader(const unsigned char* in) {
    return {static_cast<uint16_t>(ReadLE(in, 2)), static_cast<uint16_t>(ReadLE(in + 2, 2)), ReadLE(in + 4, 4),
            ReadLE(in + 8, 4)};
}

bool PeekFrame(const unsigned char* data, size_t available, FrameHeader& header) {
    if (available < static_cast<size_t>(kHeaderSize)) {
        return false;
    }
    const FrameHeader read = ReadHeader(data);
    // The check above keeps this subtraction from wrapping. On false the caller's header is left
    // untouched.
    if (available - kHeaderSize < read.length) {
        return false;
    }
    header = read;
    return true;
}

int DeflateBody(const void* body, size_t length, unsigned char (&packed)[kMaxBodyLength]) {
    // The array reference keeps its size, so sizeof is the full capacity; a result that does not
    // fit makes compress2 fail and gives -1.
    uLongf packedLength = sizeof(packed);
    if (compress2(packed, &packedLength, static_cast<const Bytef*>(body), static_cast<uLong>(length),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return -1;
    }
    return static_cast<int>(packedLength);
}

int InflateBody(const unsigned char* in, size_t length, unsigned char* out, size_t capacity,
                size_t* inflated) {
    // One state per thread, so concurrent calls do not share a stream.
    thread_local InflateState state;
    if (!state.ready) {
        uLongf size = static_cast<uLongf>(capacity);
        const int rc = uncompress(out, &size, in, static_cast<uLong>(length));
        if (rc == Z_OK) {
            *inflated = static_cast<size_t>(size);
        }
        return rc;
    }
    z_stream& s = state.stream;
    // Clears what the previous body left, even a failed one, while keeping zlib's allocations.
    inflateReset(&s);
    s.next_in = const_cast<Bytef*>(in);
    s.avail_in = static_cast<uInt>(length);
    s.next_out = out;
    s.avail_out = static_cast<uInt>(capacity);
    // Input and output are given whole, so a single call must reach the stream's end; only then is
    // *inflated written.
    const int rc = inflate(&s, Z_FINISH);
    if (rc == Z_STREAM_END) {
        *inflated = static_cast<size_t>(s.total_out);
        return Z_OK;
    }
    // Out of room or out of input: the body does not inflate into the capacity.
    return rc == Z_OK || rc == Z_BUF_ERROR || rc == Z_NEED_DICT ? Z_DATA_ERROR : rc;
}

}  // namespace packetstream
