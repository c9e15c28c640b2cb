// Feeds a received socket stream to the cutter in slices. Each slice is a length byte followed by that many
// stream bytes; the cut packets are read through the body getters. Any read outside the stream or a body,
// or a stream buffer that keeps more than one pending packet, is a failure.
// A full-size frame (12 + 65,535 bytes) takes about 66,000 input bytes in slices of 255.
// fuzz-flags: -max_len=140000
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Spew.h"
#include "public/network/packet/IPacketListener.h"
#include "public/network/packet/PacketBase.h"
#include "public/network/packet/PacketStream.h"

namespace {

SpewRetval_t QuietSpew(SpewType_t, const char*) { return SPEW_CONTINUE; }

class Reader : public IPacketListener {
public:
    void OnPacketArrived(PacketBase& packet) override {
        CUtlBuffer& body = packet.GetBody();
        if (body.TellGet() != 0 || body.TellPut() < 0 || body.TellPut() > PacketBase::kBodyCapacity) {
            abort();
        }
        // Read the body the way the app's listeners do until the buffer fails.
        for (int i = 0; i < 64 && body.IsValid(); ++i) {
            std::string text;
            switch ((packet.GetOpcode() + i) % 3) {
                case 0:
                    body.GetInt();
                    break;
                case 1:
                    body.GetUTF(text, 128);
                    break;
                default:
                    body.GetShort();
                    break;
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SpewOutputFunc(QuietSpew);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CUtlBuffer stream(4, 0);
    Reader reader;
    size_t at = 0;
    while (at < size) {
        const size_t want = data[at++];
        const size_t n = want < size - at ? want : size - at;
        stream.Put(data + at, static_cast<int>(n));
        at += n;
        packetstream::Cut(stream, &reader);
        const int left = stream.TellPut();
        if (stream.TellGet() != 0 || left < 0 || left >= packetstream::kHeaderSize + packetstream::kMaxBodyLength) {
            abort();
        }
    }
    return 0;
}
