#pragma once

#include "base/NiPointer.h"
#include "network/PacketHandler.h"
#include "public/network/packet/IPacketListener.h"
#include "util/CUtlVector.h"

// The handler list of a connection: offers every packet to each registered handler that maps its opcode,
// in registration order.
class PacketHandlerManager : public IPacketListener {
public:
    PacketHandlerManager() = default;
    void OnPacketArrived(PacketBase& packet) override;
    // Releases every listed handler.
    virtual ~PacketHandlerManager() = default;

    PacketHandlerManager(const PacketHandlerManager&) = delete;
    PacketHandlerManager& operator=(const PacketHandlerManager&) = delete;

    // A handler is listed at most once.
    void AddHandler(NiPointer<PacketHandler> handler);
    // Removes the first entry of that handler, keeping the order of the rest.
    void RemoveHandler(NiPointer<PacketHandler> handler);
    int Count() const { return m_handlers.Count(); }
    // The listed handler at that place, in registration order.
    const NiPointer<PacketHandler>& GetHandler(int index) const { return m_handlers[index]; }

private:
    CUtlVector<NiPointer<PacketHandler>> m_handlers;
};
