/*
 * Passes a packet to the listener registered for its opcode; a packet without one is dropped
 * silently.
 */
#include "network/PacketHandler.h"

#include "public/network/packet/PacketBase.h"
#include "vesk/id_LessFunc.h"

PacketHandler::PacketHandler() : m_routes(Vesk::id_LessFunc) {}

PacketHandler::~PacketHandler() = default;

void PacketHandler::OnPacketArrived(PacketBase& packet) {
    if (IPacketListener* listener = GetListener(static_cast<int>(packet.GetOpcode()))) {
        listener->OnPacketArrived(packet);
    }
}

// Registering an opcode again replaces its earlier listener.
void PacketHandler::AddHandler(int opcode, IPacketListener* listener) { m_routes.InsertOrReplace(opcode, listener); }

void PacketHandler::RemoveHandler(int opcode) { m_routes.Remove(opcode); }

IPacketListener* PacketHandler::GetListener(int opcode) {
    const auto index = m_routes.Find(opcode);
    // The index is checked first, because Find may not have found the opcode.
    return m_routes.IsValidIndex(index) ? m_routes.Element(index) : nullptr;
}
