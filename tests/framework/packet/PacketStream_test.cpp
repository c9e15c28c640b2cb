/*
 * Feeds byte streams to packetstream::Cut in pieces and checks which packets come out, in what
 * order, and what stays in the buffer. Small builders make the frames, either through AppendFrame
 * or byte by byte, so that tags and lengths the writer would not produce can be tried too. A
 * Recorder copies what Cut delivers, and a table of cases lists the expected result after each
 * piece. Separate tests cover the log, a null listener, the buffer's size over a long stream and
 * the exact bytes AppendFrame writes.
 */
#include "public/network/packet/PacketStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SpewCapture.h"
#include "base/Spew.h"
#include "public/network/packet/IPacketListener.h"
#include "public/network/packet/PacketBase.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Compared by value, so a whole list of packets can be checked against the table with one
// EXPECT_EQ.
struct Delivered {
    uint32_t opcode;
    uint32_t subCmd;
    Bytes body;
    bool operator==(const Delivered& o) const { return opcode == o.opcode && subCmd == o.subCmd && body == o.body; }
};

class Recorder : public IPacketListener {
public:
    // Copies the body up to the put position, so the checks after Cut do not depend on the packet
    // still being alive. A listener must get the body unread, with the get position at 0.
    void OnPacketArrived(PacketBase& packet) override {
        const CUtlBuffer& body = packet.GetBody();
        EXPECT_EQ(body.TellGet(), 0);
        packets.push_back({packet.GetOpcode(), packet.GetSubCmd(), Bytes(body.Base(), body.Base() + body.TellPut())});
    }
    std::vector<Delivered> packets;
};

// Goes through AppendFrame, so tests built on it check the writer and Cut against each other.
Bytes Frame(uint32_t opcode, uint32_t subCmd, const Bytes& body, bool compress = false) {
    CUtlBuffer out;
    EXPECT_TRUE(packetstream::AppendFrame(out, opcode, subCmd, body.data(), static_cast<int>(body.size()), compress));
    return Bytes(out.Base(), out.Base() + out.TellPut());
}

// A header as the server writes it, with any tag and announced length.
Bytes Header(uint16_t tag, uint16_t length, uint32_t opcode, uint32_t subCmd) {
    Bytes h;
    // Lowest byte first: put(0x145A01, 4) appends 01 5A 14 00. The four calls below make 2 + 2 + 4
    // + 4 = 12 bytes, the offset the table uses when it cuts behind a header.
    auto put = [&h](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) h.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    put(tag, 2);
    put(length, 2);
    put(opcode, 4);
    put(subCmd, 4);
    return h;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Gives 3, 10, 17 and so on, wrapping past 255 (index 37 gives 262 - 256 = 6). The values repeat
// after 256 bytes, so a lost or shifted byte changes the comparison.
Bytes Pattern(int n) {
    Bytes b(n);
    for (int i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
    return b;
}

Bytes Deflate(const Bytes& plain) {
    uLongf size = compressBound(plain.size());
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, plain.data(), plain.size()), Z_OK);
    // compressBound gave the worst case; compress has stored the real size. The frame header must
    // announce that one, or Cut would take bytes of the next frame.
    out.resize(size);
    return out;
}

// One arrival of bytes. The chunk is appended to what earlier steps left over, so the steps of a
// case depend on their order.
struct Step {
    Bytes chunk;
    // Packets delivered by this step's call.
    std::vector<Delivered> delivered;
    // Bytes left in the stream buffer afterwards (always at its front).
    int left;
};

struct CutCase {
    const char* name;
    std::vector<Step> steps;
};

std::vector<CutCase> Cases() {
    const Bytes a = Frame(0x145300, 1, {1, 2, 3});
    const Bytes b = Frame(0x146600, 2, {9});
    const Bytes c = Frame(0x145A8E, 3, Pattern(20));
    const Bytes body100 = Pattern(100);
    // 12 + 100 = 112 bytes. The table sends 52 of them, which stay in the buffer, and then the
    // last 60.
    const Bytes split = Concat({Header(0, 100, 0x145A01, 5), body100});
    const Bytes body500 = Pattern(500);
    const Bytes packed500 = Deflate(body500);
    // The announced length of 6 is true, only the content is no zlib data. Cut can therefore step
    // over exactly 6 bytes and still find the packet behind it.
    const Bytes corrupt = Concat({Header(packetstream::kCompressedTag, 6, 0x145C00, 0), {1, 2, 3, 4, 5, 6}});
    // Inflates to one byte more than the body holds.
    const Bytes tooBig = Deflate(Bytes(PacketBase::kBodyCapacity + 1, 'x'));
    // A header without its body. The table holds back the twelfth byte, so at first not even the
    // announced length of 3 may be acted on.
    const Bytes header = Header(0, 3, 0x145700, 4);
    return {
        {"two packets in one array",
         {{Concat({a, b}), {{0x145300, 1, {1, 2, 3}}, {0x146600, 2, {9}}}, 0}}},
        {"one packet in three arrays of 5, 10 and the rest",
         {{Bytes(c.begin(), c.begin() + 5), {}, 5},
          {Bytes(c.begin() + 5, c.begin() + 15), {}, 15},
          {Bytes(c.begin() + 15, c.end()), {{0x145A8E, 3, Pattern(20)}}, 0}}},
        {"header announcing 100 bytes, then 40, then 60",
         {{Bytes(split.begin(), split.begin() + 12 + 40), {}, 52},
          {Bytes(split.begin() + 52, split.end()), {{0x145A01, 5, body100}}, 0}}},
        {"an incomplete header waits",
         {{Bytes(header.begin(), header.begin() + 11), {}, 11},
          {Concat({Bytes(header.begin() + 11, header.end()), {7, 8, 9}}), {{0x145700, 4, {7, 8, 9}}}, 0}}},
        {"zero body", {{Frame(0x145001, 3, {}), {{0x145001, 3, {}}}, 0}}},
        {"compressed body of 500 bytes",
         {{Concat({Header(packetstream::kCompressedTag, static_cast<uint16_t>(packed500.size()), 0x145E00, 1),
                   packed500}),
           {{0x145E00, 1, body500}},
           0}}},
        {"corrupt compressed body is delivered empty and the stream stays in step",
         {{Concat({corrupt, b}), {{0x145C00, 0, {}}, {0x146600, 2, {9}}}, 0}}},
        {"compressed body larger than the body capacity is delivered empty",
         {{Concat({Header(packetstream::kCompressedTag, static_cast<uint16_t>(tooBig.size()), 0x145F00, 0), tooBig}),
           {{0x145F00, 0, {}}},
           0}}},
        {"any other tag is a plain body", {{Concat({Header(0x1234, 2, 0x50005, 0), {5, 6}}), {{0x50005, 0, {5, 6}}}, 0}}},
        {"consumed bytes leave the front even when a packet is pending",
         {{Concat({a, Bytes(b.begin(), b.begin() + 4)}), {{0x145300, 1, {1, 2, 3}}}, 4},
          {Bytes(b.begin() + 4, b.end()), {{0x146600, 2, {9}}}, 0}}},
    };
}

class PacketStreamCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(PacketStreamCut, DeliversCompletePacketsInOrder) {
    // One buffer for all steps of a case, because the leftovers between calls are what is being
    // tested.
    CUtlBuffer stream(4, 0);
    Recorder recorder;
    for (const Step& step : GetParam().steps) {
        // Each step lists just the packets of its own call.
        recorder.packets.clear();
        stream.Put(step.chunk.data(), static_cast<int>(step.chunk.size()));
        const int cut = packetstream::Cut(stream, &recorder);
        EXPECT_EQ(cut, static_cast<int>(step.delivered.size()));
        EXPECT_EQ(recorder.packets, step.delivered);
        // The unread tail has moved to the front, so reading starts at 0 and the put position
        // equals the number of waiting bytes.
        EXPECT_EQ(stream.TellGet(), 0);
        EXPECT_EQ(stream.TellPut(), step.left);
        EXPECT_TRUE(stream.IsValid());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PacketStreamCut, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 // Test names allow no blanks or commas: "zero body" becomes
                                 // zero_body. The cast is needed because isalnum is undefined for
                                 // negative char values.
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(PacketStream, LogsEachOpcodeAndWarnsOfABodyThatDoesNotInflate) {
    testsupport::SpewCapture spew;
    CUtlBuffer stream(4, 0);
    // The last frame is compressed with an empty body: nothing to inflate, so nothing to warn of.
    const Bytes bytes = Concat({Frame(0x145300, 0, {1}), Header(packetstream::kCompressedTag, 2, 0x146600, 0), {0, 0},
                                Header(packetstream::kCompressedTag, 0, 0x145A01, 7)});
    stream.Put(bytes.data(), static_cast<int>(bytes.size()));
    Recorder recorder;
    ASSERT_EQ(packetstream::Cut(stream, &recorder), 3);
    EXPECT_EQ(spew.Texts(SPEW_LOG),
              (std::vector<std::string>{"opcode 145300\n", "opcode 146600\n", "opcode 145A01\n"}));
    // The one warning belongs to the second frame, whose two zero bytes are no zlib data. Its
    // opcode is logged all the same.
    EXPECT_EQ(spew.Texts(SPEW_WARNING).size(), 1u);
    ASSERT_EQ(recorder.packets.size(), 3u);
    EXPECT_EQ(recorder.packets[2], (Delivered{0x145A01, 7, {}}));
}

TEST(PacketStream, WithoutAListenerPacketsAreConsumedAndDropped) {
    CUtlBuffer stream(4, 0);
    const Bytes bytes = Concat({Frame(1, 0, {1}), Frame(2, 0, {})});
    stream.Put(bytes.data(), static_cast<int>(bytes.size()));
    // The result counts the packets taken from the stream, whether or not somebody received them.
    EXPECT_EQ(packetstream::Cut(stream, nullptr), 2);
    EXPECT_EQ(stream.TellPut(), 0);
}

TEST(PacketStream, AStreamThatNeverEndsOnAPacketBoundaryKeepsTheBufferSmall) {
    // Chunks of 17 bytes rarely end where a packet does; the unread tail moves to the front each time, so
    // the memory stays bounded by one packet and one chunk.
    const Bytes frame = Frame(0x145300, 0, Pattern(30));
    Bytes all;
    for (int i = 0; i < 500; ++i) all.insert(all.end(), frame.begin(), frame.end());
    CUtlBuffer stream(4, 0);
    Recorder recorder;
    int largest = 0;
    // A frame is 12 + 30 = 42 bytes, so 500 of them make 21000 bytes. That is 1235 chunks of 17
    // and a last one of 5.
    for (size_t at = 0; at < all.size(); at += 17) {
        const int n = static_cast<int>(std::min<size_t>(17, all.size() - at));
        stream.Put(all.data() + at, n);
        packetstream::Cut(stream, &recorder);
        largest = std::max(largest, stream.Size());
    }
    EXPECT_EQ(recorder.packets.size(), 500u);
    EXPECT_EQ(stream.TellPut(), 0);
    // At most 41 bytes wait for their frame to end, and a chunk makes that 58. The limit of 2 * 42
    // + 17 = 101 leaves room for the buffer growing in steps, but not for consumed frames piling
    // up.
    EXPECT_LE(largest, 2 * static_cast<int>(frame.size()) + 17);
}

TEST(PacketStream, FramesAreWrittenAsTheServerSendsThem) {
    CUtlBuffer out;
    const unsigned char body[] = {0xAA, 0xBB};
    ASSERT_TRUE(packetstream::AppendFrame(out, 0x0014A5C3, 0x01020304, body, 2));
    // In order: tag 0 for a plain body, length 2, opcode, subCmd and the body, each number lowest
    // byte first.
    const Bytes expected = {0x00, 0x00, 0x02, 0x00, 0xC3, 0xA5, 0x14, 0x00, 0x04, 0x03, 0x02, 0x01, 0xAA, 0xBB};
    EXPECT_EQ(Bytes(out.Base(), out.Base() + out.TellPut()), expected);

    // A body the 16-bit length cannot describe is refused and nothing is appended.
    const Bytes big(packetstream::kMaxBodyLength + 1, 0);
    EXPECT_FALSE(packetstream::AppendFrame(out, 1, 0, big.data(), static_cast<int>(big.size())));
    // The frame written before the refusal must stay whole, since the Cut below still expects it
    // as the first packet.
    EXPECT_EQ(out.TellPut(), static_cast<int>(expected.size()));
    // Compressed, the same bytes fit, and cut back to what they were.
    ASSERT_TRUE(packetstream::AppendFrame(out, 2, 0, big.data(), static_cast<int>(big.size()), true));
    Recorder recorder;
    ASSERT_EQ(packetstream::Cut(out, &recorder), 2);
    // The 16-bit length limits the compressed bytes alone; the inflated body may be longer, up to
    // the packet's body capacity.
    EXPECT_EQ(recorder.packets[1].body, big);
}

}  // namespace
