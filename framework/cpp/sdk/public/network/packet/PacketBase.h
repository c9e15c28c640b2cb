#pragma once

#include <cstddef>
#include <cstdint>

#include "base/NiRefObject.h"
#include "util/CUtlBuffer.h"

// One socket packet: opcode, sub-command and a body over a fixed block owned by the packet. The body never
// grows: a write past its capacity sets the buffer's put-overflow flag and is lost.
class PacketBase : public NiRefObject {
public:
    static constexpr int kBlockSize = 102400;
    static constexpr int kBodyOffset = 1024;
    static constexpr int kBodyCapacity = kBlockSize - kBodyOffset;

    PacketBase(uint32_t opcode, uint32_t subCmd);
    ~PacketBase() override;

    PacketBase(const PacketBase&) = delete;
    PacketBase& operator=(const PacketBase&) = delete;

    uint32_t GetOpcode() const { return m_opcode; }
    void SetOpcode(uint32_t opcode) { m_opcode = opcode; }
    uint32_t GetSubCmd() const { return m_subCmd; }
    void SetSubCmd(uint32_t subCmd) { m_subCmd = subCmd; }

    CUtlBuffer& GetBody() { return m_body; }
    const CUtlBuffer& GetBody() const { return m_body; }

    // Packets made on the heap (the received queue) and every body block come from free lists shared by
    // all threads, so a warm receive path makes no heap allocation per packet.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    // Blocks and packet objects kept for reuse at most; more are given back to the heap.
    static constexpr int kMaxFreeBlocks = 128;

private:
    uint32_t m_opcode;
    uint32_t m_subCmd;
    unsigned char* m_block;
    CUtlBuffer m_body;
};
