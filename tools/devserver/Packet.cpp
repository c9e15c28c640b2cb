/*
 * Holds one packet's body in a byte buffer, started empty for a reply or filled from a received
 * frame; Data and Size cover the bytes put so far.
 */
#include "Packet.h"

namespace devserver {

Packet::Packet(std::uint32_t opcode, std::uint32_t subCommand)
    : opcode_(opcode), subCommand_(subCommand), body_(0, 0, false) {}

Packet::Packet(const Frame& frame) : Packet(frame.opcode, frame.subCommand) {
    if (!frame.body.empty()) {
        body_.Put(frame.body.data(), static_cast<int>(frame.body.size()));
    }
}

const unsigned char* Packet::Data() const { return static_cast<const unsigned char*>(body_.Base()); }

std::size_t Packet::Size() const { return static_cast<std::size_t>(body_.TellPut()); }

}  // namespace devserver
