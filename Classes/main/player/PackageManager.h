#pragma once

#include "base/NiPointer.h"
#include "network/PacketHandler.h"
#include "player/data/Package.h"
#include "public/network/packet/IPacketListener.h"

class PacketBase;

// The packet side of an item; nothing makes one (packages hold plain items).
class Item : public player::Package::Item {};

// The packet side of a package: the grid update of one slot.
class Package : public player::Package {
public:
    explicit Package(int id = 0, int value1 = 0) : player::Package(id, value1) {}

    NiPointer<player::Package::Item> AllocateItem(int itemId, int count) override;
    // flag is the packet's sub-command: 0 empties the slot, any other value sets the item that follows.
    void OnGridUpdate(int flag, CUtlBuffer& buffer);
};

// The packet side of the inventory, owned by the player session. Engine thread.
class PackageManager : public player::PackageManager, public IPacketListener {
public:
    class IService {
    public:
        virtual void SendPacket(PacketBase& packet) = 0;
        // A player's figure changed to the item (user id, item id).
        virtual void PlayerChangeAvatar(int userId, int itemId) = 0;

    protected:
        ~IService() = default;
    };

    static constexpr int kSubChangeBody = 20;

    explicit PackageManager(IService* service);
    ~PackageManager() override;

    NiPointer<player::Package> AllocatePackage(int id, int value1) override;
    void OnPacketArrived(PacketBase& packet) override;

    void SendReqPackages();
    // Asks the server to dress the player's figure in the item.
    void SendChangePhoneBodyIid(int itemId);
    const NiPointer<PacketHandler>& GetPacketHandler() const { return m_handler; }

private:
    void SendPacket(PacketBase& packet);

    NiPointer<PacketHandler> m_handler;
    IService* m_service;
};
