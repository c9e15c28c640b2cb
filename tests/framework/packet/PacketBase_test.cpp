/*
 * Pins the fixed-size body of PacketBase and the reuse of packet memory. One group of tests fills
 * a stack packet below, to and beyond its capacity and reads the buffer's state and flags. The
 * other creates packets with new and holds them in NiPointer, so dropping the last pointer hands
 * the block over for a later packet.
 */
#include "public/network/packet/PacketBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/NiPointer.h"

namespace {

TEST(PacketBase, StartsEmptyWithTheFixedBodyCapacity) {
    PacketBase packet(0x125300, 7);
    EXPECT_EQ(packet.GetOpcode(), 0x125300u);
    EXPECT_EQ(packet.GetSubCmd(), 7u);
    const CUtlBuffer& body = packet.GetBody();
    EXPECT_EQ(body.TellGet(), 0);
    EXPECT_EQ(body.TellPut(), 0);
    // Written out as a number, so a changed kBodyCapacity fails here.
    EXPECT_EQ(body.Size(), 101376);
    EXPECT_TRUE(body.IsExternallyAllocated());
    EXPECT_EQ(packet.GetRefCount(), 0);
}

TEST(PacketBase, BodyNeverGrowsAndLosesWhatDoesNotFit) {
    PacketBase packet(1, 0);
    CUtlBuffer& body = packet.GetBody();
    std::vector<unsigned char> bytes(PacketBase::kBodyCapacity - 2, 0xAB);
    body.Put(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_TRUE(body.IsValid());
    body.PutInt(42);  // 4 bytes into the 2 left
    EXPECT_FALSE(body.IsValid());
    EXPECT_EQ(body.GetErrorFlags() & CUtlBuffer::PUT_OVERFLOW, CUtlBuffer::PUT_OVERFLOW);
    // The refused int moves nothing: none of its 4 bytes counts as written, though 2 had room.
    EXPECT_EQ(body.TellPut(), PacketBase::kBodyCapacity - 2);
    EXPECT_EQ(body.Size(), PacketBase::kBodyCapacity);
}

TEST(PacketBase, ExactlyTheCapacityFits) {
    PacketBase packet(1, 0);
    std::vector<unsigned char> bytes(PacketBase::kBodyCapacity, 1);
    packet.GetBody().Put(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(packet.GetBody().IsValid());
    EXPECT_EQ(packet.GetBody().TellPut(), PacketBase::kBodyCapacity);
}

TEST(PacketBase, ReleasedPacketsHandTheirMemoryToTheNextOne) {
    const unsigned char* firstBody = nullptr;
    const void* firstObject = nullptr;
    {
        NiPointer<PacketBase> packet = new PacketBase(1, 0);
        // Kept for comparison; after this scope the packet is gone and the addresses must not be
        // read through.
        firstBody = packet->GetBody().Base();
        firstObject = packet;
    }
    // No other packet may be created before this line, or it could take the freed block.
    NiPointer<PacketBase> next = new PacketBase(2, 0);
    EXPECT_EQ(static_cast<const void*>(next), firstObject);
    EXPECT_EQ(next->GetBody().Base(), firstBody);
    // A reused packet starts clean.
    EXPECT_EQ(next->GetBody().TellPut(), 0);
    EXPECT_TRUE(next->GetBody().IsValid());
    EXPECT_EQ(next->GetOpcode(), 2u);
}

TEST(PacketBase, ABurstBeyondTheKeptBlocksIsGivenBack) {
    // More packets alive at once than the free list keeps: the surplus returns to the heap (the leak
    // checker of the sanitizer build sees none of it).
    std::vector<NiPointer<PacketBase>> burst;
    for (int i = 0; i < PacketBase::kMaxFreeBlocks + 40; ++i) {
        burst.emplace_back(new PacketBase(static_cast<uint32_t>(i), 0));
        burst.back()->GetBody().PutInt(i);
    }
    // A different value in each packet shows that no two living packets share a block.
    for (int i = 0; i < static_cast<int>(burst.size()); ++i) {
        ASSERT_EQ(burst[i]->GetOpcode(), static_cast<uint32_t>(i));
        ASSERT_EQ(burst[i]->GetBody().GetInt(), i);
    }
    burst.clear();
    PacketBase local(3, 0);
    EXPECT_EQ(local.GetBody().TellPut(), 0);
}

}  // namespace
