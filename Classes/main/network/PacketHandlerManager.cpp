#include "network/PacketHandlerManager.h"

#include "public/network/packet/PacketBase.h"

void PacketHandlerManager::AddHandler(NiPointer<PacketHandler> handler) {
    if (!handler || m_handlers.Find(handler) != -1) {
        return;
    }
    m_handlers.AddToTail(handler);
}

void PacketHandlerManager::RemoveHandler(NiPointer<PacketHandler> handler) {
    m_handlers.FindAndRemove(handler);
}

void PacketHandlerManager::OnPacketArrived(PacketBase& packet) {
    const int opcode = static_cast<int>(packet.GetOpcode());
    // Listeners may add or remove handlers while the walk runs: the length is read again at every step,
    // and the handler being called is held so that removing it does not free it under its own call.
    for (int i = 0; i < m_handlers.Count(); ++i) {
        NiPointer<PacketHandler> handler = m_handlers[i];
        if (handler->GetListener(opcode)) {
            handler->OnPacketArrived(packet);
        }
    }
}
