#include "public/network/packet/PacketStream.h"

#include <zlib.h>

#include <cstring>

#include "base/Spew.h"
#include "public/network/packet/IPacketListener.h"
#include "public/network/packet/PacketBase.h"

namespace packetstream {

namespace {

uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void WriteU16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void WriteU32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// One inflate state per thread, reset for every body: a compressed body costs no heap allocation (zlib's
// uncompress sets a state up and tears it down on each call).
class Inflater {
public:
    Inflater() : m_ready(inflateInit(&m_stream) == Z_OK) {}
    ~Inflater() {
        if (m_ready) {
            inflateEnd(&m_stream);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // As uncompress: Z_OK with the inflated length in *length, or a zlib error.
    int Inflate(Bytef* out, uLongf* length, const Bytef* in, uLong inLength) {
        if (!m_ready) {
            return uncompress(out, length, in, inLength);
        }
        inflateReset(&m_stream);
        m_stream.next_in = const_cast<Bytef*>(in);
        m_stream.avail_in = static_cast<uInt>(inLength);
        m_stream.next_out = out;
        m_stream.avail_out = static_cast<uInt>(*length);
        const int rc = inflate(&m_stream, Z_FINISH);
        if (rc == Z_STREAM_END) {
            *length = m_stream.total_out;
            return Z_OK;
        }
        // Out of room or out of input: the body does not inflate into the packet.
        return rc == Z_OK || rc == Z_BUF_ERROR || rc == Z_NEED_DICT ? Z_DATA_ERROR : rc;
    }

private:
    z_stream m_stream{};
    bool m_ready;
};

}  // namespace

int Cut(CUtlBuffer& stream, IPacketListener* listener) {
    int cut = 0;
    unsigned char* base = stream.Base();
    for (;;) {
        const int get = stream.TellGet();
        const int available = stream.TellPut() - get;
        if (available < kHeaderSize) {
            break;
        }
        const unsigned char* header = base + get;
        const uint16_t tag = ReadU16(header);
        const int length = ReadU16(header + 2);
        if (available - kHeaderSize < length) {
            break;
        }
        const unsigned char* src = header + kHeaderSize;

        PacketBase packet(ReadU32(header + 4), ReadU32(header + 8));
        CUtlBuffer& body = packet.GetBody();
        if (length != 0) {
            if (tag == kCompressedTag) {
                uLongf inflated = PacketBase::kBodyCapacity;
                thread_local Inflater inflater;
                const int rc = inflater.Inflate(body.Base(), &inflated, src, length);
                if (rc == Z_OK) {
                    body.SeekPut(CUtlBuffer::SEEK_HEAD, static_cast<int>(inflated));
                } else {
                    Warning("packet %X: compressed body of %d bytes does not inflate (zlib %d), delivered empty\n",
                            packet.GetOpcode(), length, rc);
                }
            } else {
                body.Put(src, length);
            }
        }
        stream.SeekGet(CUtlBuffer::SEEK_CURRENT, kHeaderSize + length);
        ++cut;

        Log("opcode %X\n", packet.GetOpcode());
        if (listener) {
            listener->OnPacketArrived(packet);
        }
    }

    // Keep only the unread tail, at the front, so that a stream that never ends on a packet boundary does not
    // grow the buffer without bound.
    const int get = stream.TellGet();
    const int unread = stream.TellPut() - get;
    if (get > 0) {
        if (unread > 0) {
            std::memmove(base, base + get, unread);
        }
        stream.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
        stream.SeekPut(CUtlBuffer::SEEK_HEAD, unread);
    }
    return cut;
}

bool AppendFrame(CUtlBuffer& out, uint32_t opcode, uint32_t subCmd, const void* body, int length,
                 bool compress) {
    if (length < 0 || (length > 0 && !body)) {
        return false;
    }
    const unsigned char* payload = static_cast<const unsigned char*>(body);
    int sent = length;
    unsigned char packed[kMaxBodyLength];
    if (compress && length > 0) {
        uLongf packedLength = sizeof(packed);
        if (compress2(packed, &packedLength, payload, length, Z_DEFAULT_COMPRESSION) != Z_OK) {
            return false;
        }
        payload = packed;
        sent = static_cast<int>(packedLength);
    }
    if (sent > kMaxBodyLength) {
        return false;
    }
    unsigned char header[kHeaderSize];
    WriteU16(header, compress ? kCompressedTag : 0);
    WriteU16(header + 2, static_cast<uint32_t>(sent));
    WriteU32(header + 4, opcode);
    WriteU32(header + 8, subCmd);
    const int before = out.TellPut();
    out.Put(header, kHeaderSize);
    out.Put(payload, sent);
    if (!out.IsValid()) {
        out.SeekPut(CUtlBuffer::SEEK_HEAD, before);
        return false;
    }
    return true;
}

}  // namespace packetstream
