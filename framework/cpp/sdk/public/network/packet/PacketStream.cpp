/*
 * Turns a byte stream into packets and back, using the header and zlib helpers of PacketFrame.h.
 * Cut reads from the get position while whole frames are available, builds a PacketBase from each
 * and passes it to the listener before it looks at the next. It then moves the unread tail to the
 * front, so the same stream can be topped up and passed in again. AppendFrame goes the other way
 * and undoes its write when the buffer refuses it.
 */
#include "public/network/packet/PacketStream.h"

#include <zlib.h>

#include <cstring>

#include "base/Spew.h"
#include "public/network/packet/IPacketListener.h"
#include "public/network/packet/PacketBase.h"

namespace packetstream {

int Cut(CUtlBuffer& stream, IPacketListener* listener) {
    int cut = 0;
    // Taken once and used for every frame and for the final move, so the stream's storage must
    // stay where it is while the listener runs.
    unsigned char* base = stream.Base();
    FrameHeader header;
    for (;;) {
        const int get = stream.TellGet();
        const int available = stream.TellPut() - get;
        if (available < kHeaderSize || !PeekFrame(base + get, static_cast<size_t>(available), header)) {
            break;
        }
        const unsigned char* src = base + get + kHeaderSize;
        const int length = header.length;

        PacketBase packet(header.opcode, header.subCmd);
        CUtlBuffer& body = packet.GetBody();
        if (header.Compressed()) {
            size_t inflated = 0;
            const int rc = InflateBody(src, length, body.Base(), PacketBase::kBodyCapacity, &inflated);
            if (rc == Z_OK) {
                // InflateBody wrote straight into the body's storage, so the put position has to
                // be set by hand.
                body.SeekPut(CUtlBuffer::SEEK_HEAD, static_cast<int>(inflated));
            } else {
                Warning("packet %X: compressed body of %d bytes does not inflate (zlib %d), delivered empty\n",
                        packet.GetOpcode(), length, rc);
            }
        } else if (length != 0) {
            body.Put(src, length);
        }
        // Steps by the length as sent, not the inflated one: a 100-byte body moves the get
        // position by 112, even when it failed to inflate.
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
            // Source and target can overlap, hence memmove.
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
        sent = DeflateBody(body, static_cast<size_t>(length), packed);
        if (sent < 0) {
            return false;
        }
        payload = packed;
    }
    // Catches plain bodies only, as DeflateBody has already refused a packed result this long.
    if (sent > kMaxBodyLength) {
        return false;
    }
    unsigned char header[kHeaderSize];
    WriteHeader({compress ? kCompressedTag : kPlainTag, static_cast<uint16_t>(sent), opcode, subCmd}, header);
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
