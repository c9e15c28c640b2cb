#pragma once

#include <cstddef>

// Fixed-size blocks handed out from large chunks (blobs) and taken back on a free list, so that many small
// objects of one class cost no heap call each. Blocks hold at least a pointer (a free block links to the
// next) and are aligned for any type. Not locked: one thread per pool.
class CMemoryPool {
public:
    typedef void (*MemoryPoolReportFunc_t)(const char* format, ...);

    // growMode 0 keeps the pool to its first blob; any other value lets it add blobs, each one blocksPerBlob
    // larger than the one before.
    CMemoryPool(int blockSize, int blocksPerBlob, const char* name = nullptr, int growMode = 1);
    ~CMemoryPool();

    CMemoryPool(const CMemoryPool&) = delete;
    CMemoryPool& operator=(const CMemoryPool&) = delete;

    // A block of at least size bytes; null when size exceeds the block size or no block can be had.
    void* Alloc(size_t size);
    void* Alloc();
    // Back to the head of the free list; null is ignored. The block must come from this pool.
    void Free(void* block);
    // Frees every blob; the peak count is kept.
    void Clear();
    // Reports the blocks still in use through the report function, when one is set.
    void ReportLeaks();

    static void SetErrorReportFunc(MemoryPoolReportFunc_t func);

    int BlockSize() const { return m_BlockSize; }
    int Count() const { return m_BlocksAllocated; }
    int PeakCount() const { return m_PeakAlloc; }
    int BlobCount() const { return m_NumBlobs; }
    const char* Name() const { return m_Name; }

private:
    struct CBlob {
        CBlob* m_pPrev;
        CBlob* m_pNext;
        size_t m_NumBytes;  // of the data area behind the header
    };

    void Init();
    void AddNewBlob();

    int m_BlockSize;
    size_t m_BlockStride;  // the block size rounded up to the alignment of every block
    int m_BlocksPerBlob;
    int m_GrowMode;
    CBlob m_BlobHead;  // the list head of a circular list of blobs
    unsigned short m_NumBlobs;
    void* m_pHeadOfFreeList;
    int m_BlocksAllocated;
    int m_PeakAlloc;
    char m_Name[128];

    static MemoryPoolReportFunc_t g_ReportFunc;
};

// The process pool of the player's task records: "Task", 100 blocks in the first blob, growth allowed. A
// block holds one record of TTask: 96 bytes as on the original 32-bit device, more where the record is
// larger (pointers and the containers inside it double in size on 64-bit systems).
constexpr int TASK_POOL_MIN_BLOCK_SIZE = 96;
constexpr int TASK_POOL_BLOCKS_PER_BLOB = 100;
constexpr int TASK_POOL_GROW_MODE = 100;
constexpr char TASK_POOL_NAME[] = "Task";

template <class TTask>
constexpr int TaskPoolBlockSize() {
    return sizeof(TTask) > TASK_POOL_MIN_BLOCK_SIZE ? static_cast<int>(sizeof(TTask)) : TASK_POOL_MIN_BLOCK_SIZE;
}

// The task pool for the record type TTask (player::Task), made on first use. It is never destroyed:
// records released during static destruction still find their pool.
template <class TTask>
CMemoryPool& TaskPool() {
    static_assert(sizeof(TTask) <= static_cast<size_t>(TaskPoolBlockSize<TTask>()), "a task record must fit a block");
    static_assert(alignof(TTask) <= alignof(std::max_align_t), "pool blocks are aligned to max_align_t");
    static CMemoryPool* const s_pPool = new CMemoryPool(TaskPoolBlockSize<TTask>(), TASK_POOL_BLOCKS_PER_BLOB,
                                                        TASK_POOL_NAME, TASK_POOL_GROW_MODE);
    return *s_pPool;
}
