#pragma once

#include <cstddef>
#include <cstdint>

#include "Frame.h"
#include "util/CUtlBuffer.h"

namespace devserver {

// One packet of the game socket: opcode, sub-command and a body written and read with the foundation's
// byte buffer, in the app's own encoding.
class Packet {
public:
    Packet(std::uint32_t opcode, std::uint32_t subCommand);
    // A received packet: the body holds the frame's bytes and is read from the start.
    explicit Packet(const Frame& frame);
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;

    std::uint32_t Opcode() const { return opcode_; }
    std::uint32_t SubCommand() const { return subCommand_; }
    CUtlBuffer& Body() { return body_; }

    // The written body: bytes 0 to the put position.
    const unsigned char* Data() const;
    std::size_t Size() const;

private:
    std::uint32_t opcode_;
    std::uint32_t subCommand_;
    CUtlBuffer body_;
};

}  // namespace devserver
