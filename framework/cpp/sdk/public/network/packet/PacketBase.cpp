#include "public/network/packet/PacketBase.h"

#include <mutex>
#include <new>

namespace {

// A locked stack of equal-sized blocks. Blocks are taken on the socket thread and given back on the engine
// thread, hence the lock; beyond the cap they go back to the heap so that a burst does not pin memory.
class FreeList {
public:
    FreeList(std::size_t blockSize, int cap) : m_blockSize(blockSize), m_cap(cap) {}

    void* Take() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_head) {
                Node* node = m_head;
                m_head = node->next;
                --m_count;
                return node;
            }
        }
        return ::operator new(m_blockSize);
    }

    void Give(void* p) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_count < m_cap) {
                Node* node = static_cast<Node*>(p);
                node->next = m_head;
                m_head = node;
                ++m_count;
                return;
            }
        }
        ::operator delete(p);
    }

private:
    struct Node {
        Node* next;
    };

    std::mutex m_mutex;
    Node* m_head = nullptr;
    int m_count = 0;
    const std::size_t m_blockSize;
    const int m_cap;
};

// Never destroyed: packets held by other process-wide objects may be released during static destruction.
FreeList& Blocks() {
    static FreeList* s_blocks = new FreeList(PacketBase::kBlockSize, PacketBase::kMaxFreeBlocks);
    return *s_blocks;
}

FreeList& Objects() {
    static FreeList* s_objects = new FreeList(sizeof(PacketBase), PacketBase::kMaxFreeBlocks);
    return *s_objects;
}

}  // namespace

PacketBase::PacketBase(uint32_t opcode, uint32_t subCmd)
    : m_opcode(opcode),
      m_subCmd(subCmd),
      m_block(static_cast<unsigned char*>(Blocks().Take())),
      m_body(m_block + kBodyOffset, kBodyCapacity, false, false) {}

PacketBase::~PacketBase() { Blocks().Give(m_block); }

void* PacketBase::operator new(std::size_t size) {
    // Subclasses of another size take the plain heap.
    if (size != sizeof(PacketBase)) {
        return ::operator new(size);
    }
    return Objects().Take();
}

void PacketBase::operator delete(void* p, std::size_t size) {
    if (!p) {
        return;
    }
    if (size != sizeof(PacketBase)) {
        ::operator delete(p);
        return;
    }
    Objects().Give(p);
}
