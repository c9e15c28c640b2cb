/*
 * Tests frame encoding and frame reading against bytes laid out by hand as well as against each
 * other. Header, PlainFrame and CompressedFrame build the wire form without calling EncodeFrame,
 * so a mistake shared by encoder and reader would still show. Bodies come from Pattern, which
 * deflates well, or Noise, which hardly does, and both give the same bytes on every run. The
 * reader tests append a stream whole or in pieces and then call Next until it asks for more.
 */
#include "Frame.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace devserver {
namespace {

using Bytes = std::vector<unsigned char>;

// The header is 12 bytes: tag and length in two bytes each, then opcode and sub-command in four
// each. The length is written as given and not compared with a body, so a header can also stand
// alone as a whole frame.
Bytes Header(std::uint16_t tag, std::uint16_t length, std::uint32_t opcode, std::uint32_t sub) {
    Bytes h;
    // Shifting puts the low byte first whatever the host's own byte order; 0x145300 with width 4
    // becomes 00 53 14 00.
    auto le = [&h](std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) {
            h.push_back(static_cast<unsigned char>(v >> (8 * i)));
        }
    };
    le(tag, 2);
    le(length, 2);
    le(opcode, 4);
    le(sub, 4);
    return h;
}

// The length field has 16 bits and the cast drops the rest, so the body must not pass 65535 bytes;
// one of 65536 would be announced as 0.
Bytes PlainFrame(std::uint32_t opcode, std::uint32_t sub, const Bytes& body) {
    Bytes f = Header(0, static_cast<std::uint16_t>(body.size()), opcode, sub);
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

Bytes Compressed(const Bytes& body) {
    // compressBound gives the worst-case size, so compress cannot run out of room. The variable
    // goes in as the capacity and comes back as the bytes written, which is why the vector is cut
    // to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, body.data(), static_cast<uLong>(body.size())), Z_OK);
    packed.resize(size);
    return packed;
}

Bytes CompressedFrame(std::uint32_t opcode, std::uint32_t sub, const Bytes& body) {
    Bytes packed = Compressed(body);
    // The length counts the packed bytes, since that is what a reader has to wait for; the
    // unpacked size is not sent.
    Bytes f = Header(kCompressedTag, static_cast<std::uint16_t>(packed.size()), opcode, sub);
    f.insert(f.end(), packed.begin(), packed.end());
    return f;
}

// Built by appending: GCC 12 at -O3 misreads indexed stores into a vector sized by n as overflowing.
Bytes Pattern(std::size_t n) {
    Bytes b;
    b.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The values repeat every 251 bytes, which makes long bodies compress well, while
        // neighbouring bytes still differ so that a shifted body fails the comparison. For i = 36
        // the value is 252 % 251 = 1.
        b.push_back(static_cast<unsigned char>(i * 7 % 251));
    }
    return b;
}

Bytes Noise(std::size_t n) {
    // The fixed seed gives the same bytes on every run.
    std::mt19937 random(42);
    Bytes b(n);
    for (auto& c : b) {
        c = static_cast<unsigned char>(random());
    }
    return b;
}

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(FrameEncodeTest, WritesTheLittleEndianHeaderThenTheBody) {
    std::string out;
    const Bytes body = {0x02, 0x00, 'a', 'b'};
    ASSERT_TRUE(EncodeFrame(0x0005000B, 0x01020304, body.data(), body.size(), false, out));
    const Bytes expected = {0x00, 0x00, 0x04, 0x00, 0x0B, 0x00, 0x05, 0x00, 0x04, 0x03, 0x02, 0x01,
                            0x02, 0x00, 'a',  'b'};
    EXPECT_EQ(AsBytes(out), expected);

    out = "kept";
    // A null body is accepted with length 0 and yields the bare header, which starts after the
    // four characters of "kept".
    ASSERT_TRUE(EncodeFrame(0x145300, 0, nullptr, 0, false, out));
    EXPECT_EQ(AsBytes(out.substr(4)), Header(0, 0, 0x145300, 0)) << "appends after what is there";
}

TEST(FrameEncodeTest, CompressesWhenAskedOrWhenTheBodyIsTooLongForTheLengthField) {
    struct Case {
        std::size_t size;
        bool compress;
        bool expectCompressed;
    } cases[] = {{500, true, true}, {500, false, false}, {65535, false, false}, {65536, false, true},
                 {kMaxBodySize, false, true}};
    // The sizes sit on the edge of the length field: 65535 still fits and stays plain, 65536 does
    // not and is compressed although the caller did not ask for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes body = Pattern(c.size);
        std::string out;
        ASSERT_TRUE(EncodeFrame(0x145700, 3, body.data(), body.size(), c.compress, out));
        FrameReader reader;
        reader.Append(out.data(), out.size());
        Frame frame;
        ASSERT_EQ(reader.Next(frame), FrameReader::Result::kFrame);
        EXPECT_EQ(frame.body, body);
        // The reader hands out the same body for either form, so the tag has to be read from the
        // raw bytes. The casts keep a char above 0x7F from being sign-extended.
        const unsigned tag = static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8;
        EXPECT_EQ(tag, c.expectCompressed ? kCompressedTag : kPlainTag);
    }
}

TEST(FrameEncodeTest, RefusesBodiesThatCannotBeFramed) {
    std::string out = "kept";
    const Bytes tooLong = Pattern(kMaxBodySize + 1);
    // Pattern would pack into a small frame, so this refusal comes from the limit on the unpacked
    // size.
    EXPECT_FALSE(EncodeFrame(1, 0, tooLong.data(), tooLong.size(), true, out));
    const Bytes incompressible = Noise(70000);
    // Noise does not shrink, so even its packed form is longer than 65535 bytes and no form fits
    // the length field.
    EXPECT_FALSE(EncodeFrame(1, 0, incompressible.data(), incompressible.size(), false, out));
    // A refusal leaves the output as it was, so frames already gathered there stay intact.
    EXPECT_EQ(out, "kept");
}

TEST(FrameReaderTest, CutsJoinedFramesInOrderAndEndsEmpty) {
    Bytes stream = PlainFrame(0x141000, 1, {1, 2, 3});
    const Bytes second = PlainFrame(0x141001, 2, {});
    stream.insert(stream.end(), second.begin(), second.end());
    FrameReader reader;
    reader.Append(stream.data(), stream.size());
    Frame frame;
    ASSERT_EQ(reader.Next(frame), FrameReader::Result::kFrame);
    EXPECT_EQ(frame.opcode, 0x141000u);
    EXPECT_EQ(frame.subCommand, 1u);
    EXPECT_EQ(frame.body, (Bytes{1, 2, 3}));
    ASSERT_EQ(reader.Next(frame), FrameReader::Result::kFrame);
    EXPECT_EQ(frame.opcode, 0x141001u);
    EXPECT_TRUE(frame.body.empty()) << "a zero-length body is delivered empty";
    EXPECT_EQ(reader.Next(frame), FrameReader::Result::kNeedMore);
    EXPECT_EQ(reader.Buffered(), 0u);
}

TEST(FrameReaderTest, WaitsForSplitHeadersAndBodies) {
    const Bytes body = Pattern(100);
    const Bytes stream = PlainFrame(0x125300, 7, body);
    // Cut points: inside the header, after the header, inside the body (40 of 100 bytes).
    const std::vector<std::vector<std::size_t>> splits = {{5, 15}, {12}, {12 + 40}, {1, 2, 3, 4, 5, 6, 7, 8}};
    for (const auto& cuts : splits) {
        FrameReader reader;
        Frame frame;
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            // Cuts are offsets from the start of the stream, so they must ascend. For {5, 15} the
            // pieces are 5 and 10 bytes, then the remaining 97 of 112.
            reader.Append(stream.data() + from, cut - from);
            from = cut;
            EXPECT_EQ(reader.Next(frame), FrameReader::Result::kNeedMore) << "after " << cut << " bytes";
        }
        reader.Append(stream.data() + from, stream.size() - from);
        ASSERT_EQ(reader.Next(frame), FrameReader::Result::kFrame);
        EXPECT_EQ(frame.body, body);
        EXPECT_EQ(reader.Next(frame), FrameReader::Result::kNeedMore);
    }
}

TEST(FrameReaderTest, ByteByByteStreamOfSeveralFrames) {
    Bytes stream;
    for (std::uint32_t i = 0; i < 5; ++i) {
        // The bodies are 0, 3, 6, 9 and 12 bytes long, so the first frame is complete as soon as
        // its header is.
        const Bytes f = PlainFrame(0x145000 + i, i, Pattern(i * 3));
        stream.insert(stream.end(), f.begin(), f.end());
    }
    FrameReader reader;
    std::vector<Frame> got;
    for (unsigned char byte : stream) {
        reader.Append(&byte, 1);
        Frame frame;
        while (reader.Next(frame) == FrameReader::Result::kFrame) {
            got.push_back(frame);
        }
    }
    ASSERT_EQ(got.size(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(got[i].opcode, 0x145000 + i);
        EXPECT_EQ(got[i].body, Pattern(i * 3));
    }
}

TEST(FrameReaderTest, InflatesCompressedBodies) {
    const Bytes body = Pattern(500);
    const Bytes stream = CompressedFrame(0x145914, 0, body);
    FrameReader reader;
    reader.Append(stream.data(), stream.size());
    Frame frame;
    ASSERT_EQ(reader.Next(frame), FrameReader::Result::kFrame);
    EXPECT_EQ(frame.body, body);

    // The compressed tag with no body is an empty plain body.
    const Bytes empty = Header(kCompressedTag, 0, 0x145914, 1);
    reader.Append(empty.data(), empty.size());
    ASSERT_EQ(reader.Next(frame), FrameReader::Result::kFrame);
    EXPECT_TRUE(frame.body.empty());
}

TEST(FrameReaderTest, BadCompressedBodiesAreConsumedAndReported) {
    Bytes corrupt = CompressedFrame(0x145A01, 0, Pattern(300));
    // The first two bytes of a zlib stream are its own header, so this flips a byte of the
    // deflated data. Tag and length stay valid, and the reader can still find where the frame
    // ends.
    corrupt[kFrameHeaderSize + 3] ^= 0xFF;
    // Zeros pack very small; it is the inflated size that is one byte over the limit.
    const Bytes bomb = CompressedFrame(0x145A02, 0, Bytes(kMaxBodySize + 1, 0));
    const Bytes after = PlainFrame(0x145A03, 0, {9});
    for (const Bytes* bad : std::vector<const Bytes*>{&corrupt, &bomb}) {
        Bytes stream = *bad;
        stream.insert(stream.end(), after.begin(), after.end());
        FrameReader reader;
        reader.Append(stream.data(), stream.size());
        Frame frame;
        EXPECT_EQ(reader.Next(frame), FrameReader::Result::kBadBody);
        EXPECT_TRUE(frame.body.empty());
        ASSERT_EQ(reader.Next(frame), FrameReader::Result::kFrame) << "the stream stays in step";
        EXPECT_EQ(frame.opcode, 0x145A03u);
    }
}

}  // namespace
}  // namespace devserver
