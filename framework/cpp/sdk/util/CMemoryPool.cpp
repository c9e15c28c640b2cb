#include "util/CMemoryPool.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "strings/strtools.h"

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);

constexpr size_t RoundUp(size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

}  // namespace

CMemoryPool::MemoryPoolReportFunc_t CMemoryPool::g_ReportFunc = nullptr;

CMemoryPool::CMemoryPool(int blockSize, int blocksPerBlob, const char* name, int growMode) {
    // A free block holds the link to the next one, and every block keeps the alignment of the first.
    // The rounding only spaces the blocks: the largest Alloc stays the size asked for.
    size_t size = blockSize < static_cast<int>(sizeof(void*)) ? sizeof(void*) : static_cast<size_t>(blockSize);
    m_BlockSize = static_cast<int>(size);
    m_BlockStride = RoundUp(size);
    m_BlocksPerBlob = blocksPerBlob;
    m_GrowMode = growMode;
    m_PeakAlloc = 0;
    Init();
    Q_strncpy(m_Name, name ? name : "", sizeof(m_Name));
    AddNewBlob();
}

CMemoryPool::~CMemoryPool() {
    if (m_BlocksAllocated > 0) {
        ReportLeaks();
    }
    Clear();
}

void CMemoryPool::Init() {
    m_NumBlobs = 0;
    m_BlocksAllocated = 0;
    m_pHeadOfFreeList = nullptr;
    m_BlobHead.m_pNext = m_BlobHead.m_pPrev = &m_BlobHead;
    m_BlobHead.m_NumBytes = 0;
}

void CMemoryPool::Clear() {
    CBlob* blob = m_BlobHead.m_pNext;
    while (blob != &m_BlobHead) {
        CBlob* next = blob->m_pNext;
        std::free(blob);
        blob = next;
    }
    int peak = m_PeakAlloc;
    Init();
    m_PeakAlloc = peak;
}

void CMemoryPool::AddNewBlob() {
    if (m_GrowMode == 0 && m_NumBlobs > 0) {
        return;
    }
    if (m_BlocksPerBlob <= 0 || m_NumBlobs == USHRT_MAX) {
        return;
    }
    // Blocks start this far into a blob, so that the first one is aligned like the blob itself.
    const size_t kBlobHeaderSize = RoundUp(sizeof(CBlob));
    // Each blob is larger than the one before: blocksPerBlob times the new blob count.
    size_t blocks = static_cast<size_t>(m_BlocksPerBlob) * (static_cast<size_t>(m_NumBlobs) + 1);
    size_t blockSize = m_BlockStride;
    if (blocks > (SIZE_MAX - kBlobHeaderSize) / blockSize) {
        return;
    }
    size_t dataBytes = blocks * blockSize;
    CBlob* blob = static_cast<CBlob*>(std::malloc(kBlobHeaderSize + dataBytes));
    if (!blob) {
        return;
    }
    blob->m_NumBytes = dataBytes;

    // Chain the blocks in address order; the last one ends the list.
    char* first = reinterpret_cast<char*>(blob) + kBlobHeaderSize;
    for (size_t i = 0; i + 1 < blocks; ++i) {
        *reinterpret_cast<void**>(first + i * blockSize) = first + (i + 1) * blockSize;
    }
    *reinterpret_cast<void**>(first + (blocks - 1) * blockSize) = nullptr;
    m_pHeadOfFreeList = first;

    blob->m_pNext = m_BlobHead.m_pNext;
    blob->m_pPrev = &m_BlobHead;
    m_BlobHead.m_pNext->m_pPrev = blob;
    m_BlobHead.m_pNext = blob;
    ++m_NumBlobs;
}

void* CMemoryPool::Alloc() { return Alloc(static_cast<size_t>(m_BlockSize)); }

void* CMemoryPool::Alloc(size_t size) {
    if (size > static_cast<size_t>(m_BlockSize)) {
        return nullptr;
    }
    if (!m_pHeadOfFreeList) {
        if (m_GrowMode == 0 && m_NumBlobs > 0) {
            return nullptr;
        }
        AddNewBlob();
        if (!m_pHeadOfFreeList) {
            return nullptr;
        }
    }
    void* block = m_pHeadOfFreeList;
    m_pHeadOfFreeList = *static_cast<void**>(block);
    ++m_BlocksAllocated;
    if (m_BlocksAllocated > m_PeakAlloc) {
        m_PeakAlloc = m_BlocksAllocated;
    }
    return block;
}

void CMemoryPool::Free(void* block) {
    if (!block) {
        return;
    }
    *static_cast<void**>(block) = m_pHeadOfFreeList;
    m_pHeadOfFreeList = block;
    --m_BlocksAllocated;
}

void CMemoryPool::ReportLeaks() {
    if (g_ReportFunc) {
        g_ReportFunc("Memory leak: mempool blocks left in memory: %d, name : %s\n", m_BlocksAllocated, m_Name);
    }
}

void CMemoryPool::SetErrorReportFunc(MemoryPoolReportFunc_t func) { g_ReportFunc = func; }
