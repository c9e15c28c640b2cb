#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "util/CMemoryPool.h"

namespace {

constexpr int kAlign = static_cast<int>(alignof(std::max_align_t));

bool Aligned(void* p) { return reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t) == 0; }

std::vector<std::string> g_Reports;

void CaptureReport(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    g_Reports.push_back(text);
}

class MemoryPoolTest : public ::testing::Test {
protected:
    void SetUp() override { g_Reports.clear(); }
    void TearDown() override { CMemoryPool::SetErrorReportFunc(nullptr); }
};

TEST_F(MemoryPoolTest, SmallBlocksHoldAPointerAndStayAligned) {
    CMemoryPool pool(2, 8, "small", 1);
    EXPECT_EQ(pool.BlockSize(), static_cast<int>(sizeof(void*)));

    std::set<char*> blocks;
    for (int i = 0; i < 20; ++i) {
        char* block = static_cast<char*>(pool.Alloc());
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(Aligned(block));
        std::memset(block, 0xAB, static_cast<size_t>(pool.BlockSize()));  // the whole block is ours
        blocks.insert(block);
    }
    EXPECT_EQ(blocks.size(), 20u);
    EXPECT_EQ(pool.Count(), 20);
    // The first blob's blocks lie back to back.
    CMemoryPool fresh(2, 4, "fresh", 0);
    char* a = static_cast<char*>(fresh.Alloc());
    char* b = static_cast<char*>(fresh.Alloc());
    EXPECT_EQ(b - a, kAlign) << "a pointer-sized block takes one alignment step";
    for (char* block : blocks) {
        pool.Free(block);
    }
    fresh.Free(a);
    fresh.Free(b);
}

TEST_F(MemoryPoolTest, TheLimitIsTheSizeAskedForNotTheAlignedSpacing) {
    CMemoryPool pool(100, 4, "hundred", 1);
    EXPECT_EQ(pool.BlockSize(), 100);
    EXPECT_EQ(pool.Alloc(101), nullptr);
    EXPECT_EQ(pool.Count(), 0);
    char* a = static_cast<char*>(pool.Alloc(100));
    char* b = static_cast<char*>(pool.Alloc());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(Aligned(a));
    EXPECT_TRUE(Aligned(b));
    std::memset(a, 0xAB, 100);
    std::memset(b, 0xCD, 100);
    EXPECT_EQ(static_cast<unsigned char>(a[99]), 0xAB) << "the blocks do not overlap";
    pool.Free(a);
    pool.Free(b);
}

TEST_F(MemoryPoolTest, FixedPoolRunsOutAndReusesTheFreedBlock) {
    CMemoryPool pool(16, 3, "fixed", 0);
    void* blocks[3];
    for (void*& block : blocks) {
        block = pool.Alloc();
        ASSERT_NE(block, nullptr);
    }
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.BlobCount(), 1);

    pool.Free(blocks[1]);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Alloc(), blocks[1]);
    EXPECT_EQ(pool.Alloc(), nullptr);

    pool.Free(nullptr);
    EXPECT_EQ(pool.Count(), 3);
    for (void* block : blocks) {
        pool.Free(block);
    }
}

TEST_F(MemoryPoolTest, BlobsGrowByTheBlobSizeEachTime) {
    CMemoryPool pool(TASK_POOL_MIN_BLOCK_SIZE, TASK_POOL_BLOCKS_PER_BLOB, TASK_POOL_NAME, TASK_POOL_GROW_MODE);
    EXPECT_EQ(pool.Alloc(97), nullptr);
    std::vector<void*> blocks;
    auto allocUpTo = [&](int total) {
        while (static_cast<int>(blocks.size()) < total) {
            void* block = pool.Alloc(96);
            ASSERT_NE(block, nullptr);
            blocks.push_back(block);
        }
    };
    allocUpTo(100);
    EXPECT_EQ(pool.BlobCount(), 1);
    allocUpTo(101);  // the second blob holds 200
    EXPECT_EQ(pool.BlobCount(), 2);
    allocUpTo(300);
    EXPECT_EQ(pool.BlobCount(), 2);
    allocUpTo(301);  // the third holds 300
    EXPECT_EQ(pool.BlobCount(), 3);
    allocUpTo(600);
    EXPECT_EQ(pool.BlobCount(), 3);
    allocUpTo(601);
    EXPECT_EQ(pool.BlobCount(), 4);
    EXPECT_EQ(pool.Count(), 601);
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());

    for (void* block : blocks) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.PeakCount(), 601);
}

TEST_F(MemoryPoolTest, ClearEmptiesThePoolButKeepsThePeak) {
    CMemoryPool pool(32, 4, "clear", 0);
    pool.Alloc();
    pool.Alloc();
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.BlobCount(), 0);
    EXPECT_EQ(pool.PeakCount(), 2);
    // A fixed pool may make its first blob again.
    void* block = pool.Alloc();
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(pool.BlobCount(), 1);
    pool.Free(block);
}

TEST_F(MemoryPoolTest, LeaksAreReportedOnlyWithAReportFunction) {
    {
        CMemoryPool quiet(16, 4, "quiet", 1);
        quiet.Alloc();
        quiet.ReportLeaks();
    }
    EXPECT_TRUE(g_Reports.empty());

    CMemoryPool::SetErrorReportFunc(CaptureReport);
    {
        CMemoryPool pool(16, 4, "Task", 1);
        pool.Alloc();
        pool.Alloc();
        CMemoryPool clean(16, 4, "clean", 1);
        clean.Free(clean.Alloc());
    }
    ASSERT_EQ(g_Reports.size(), 1u);
    EXPECT_EQ(g_Reports[0], "Memory leak: mempool blocks left in memory: 2, name : Task\n");
}

TEST_F(MemoryPoolTest, NamesAreCutAt127Characters) {
    std::string longName(200, 'n');
    CMemoryPool pool(16, 1, longName.c_str(), 0);
    EXPECT_EQ(std::string(pool.Name()), std::string(127, 'n'));
    CMemoryPool unnamed(16, 1, nullptr, 0);
    EXPECT_STREQ(unnamed.Name(), "");
}

// The task record of the player session: vtable, count, id, parameter map, tick manager and service pointer.
// On 64-bit systems it no longer fits the 96 bytes of the original device.
struct LargeTaskRecord {
    virtual ~LargeTaskRecord() = default;
    char fields[150];
};
struct SmallTaskRecord {
    int id;
};

TEST_F(MemoryPoolTest, TaskPoolBlocksHoldTheirRecord) {
    static_assert(TaskPoolBlockSize<SmallTaskRecord>() == 96, "the original block size is the floor");
    static_assert(TaskPoolBlockSize<LargeTaskRecord>() == sizeof(LargeTaskRecord), "a larger record sets the size");

    CMemoryPool& pool = TaskPool<LargeTaskRecord>();
    EXPECT_EQ(&pool, &TaskPool<LargeTaskRecord>());
    EXPECT_STREQ(pool.Name(), "Task");
    EXPECT_GE(pool.BlockSize(), static_cast<int>(sizeof(LargeTaskRecord)));

    void* memory = pool.Alloc(sizeof(LargeTaskRecord));
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(Aligned(memory));
    LargeTaskRecord* record = new (memory) LargeTaskRecord();
    record->~LargeTaskRecord();
    pool.Free(memory);

    CMemoryPool& small = TaskPool<SmallTaskRecord>();
    EXPECT_EQ(small.BlockSize(), 96);
    EXPECT_EQ(small.Alloc(97), nullptr);
    void* block = small.Alloc(96);
    EXPECT_NE(block, nullptr);
    small.Free(block);
}

}  // namespace
