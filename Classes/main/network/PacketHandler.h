#pragma once

#include "base/NiRefObject.h"
#include "public/network/packet/IPacketListener.h"
#include "util/CUtlMap.h"

// Routes opcodes to listeners, one listener per opcode. Listeners are not owned.
class PacketHandler : public IPacketListener, public NiRefObject {
public:
    PacketHandler();
    // Calls the opcode's listener, when one is routed.
    void OnPacketArrived(PacketBase& packet) override;
    ~PacketHandler() override;
    // Replaces an earlier listener of the opcode.
    virtual void AddHandler(int opcode, IPacketListener* listener);
    virtual void RemoveHandler(int opcode);
    virtual IPacketListener* GetListener(int opcode);

private:
    CUtlMap<int, IPacketListener*> m_routes;
};
