/*
 * Writes frame headers with extreme field values, reads them back and compares each field. The
 * same bytes then check that a frame counts as complete once its whole announced body is there.
 */
#include "public/network/packet/PacketFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The callers' tests use small opcodes; the top bits of every field must survive the round trip too.
TEST(PacketFrame, HeaderFieldsKeepEveryBit) {
    const packetstream::FrameHeader cases[] = {
        {0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {packetstream::kCompressedTag, 0x8000, 0x80000000, 0x80000001},
        {0, 0, 0, 0},
    };
    for (const packetstream::FrameHeader& c : cases) {
        // Header plus announced body, so the short peek below lacks the last body byte, or with
        // length 0 the last of the header's 12 bytes.
        Bytes bytes(packetstream::kHeaderSize + c.length, 0);
        packetstream::WriteHeader(c, bytes.data());
        const packetstream::FrameHeader back = packetstream::ReadHeader(bytes.data());
        EXPECT_EQ(back.tag, c.tag);
        EXPECT_EQ(back.length, c.length);
        EXPECT_EQ(back.opcode, c.opcode);
        EXPECT_EQ(back.subCmd, c.subCmd);

        packetstream::FrameHeader peeked;
        EXPECT_FALSE(packetstream::PeekFrame(bytes.data(), bytes.size() - 1, peeked)) << "one byte short";
        ASSERT_TRUE(packetstream::PeekFrame(bytes.data(), bytes.size(), peeked));
        EXPECT_EQ(peeked.opcode, c.opcode);
    }
}

}  // namespace
