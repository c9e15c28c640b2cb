/*
 * Connects the inventory inherited from player::PackageManager to the network. The constructor
 * registers this object for three opcodes, and OnPacketArrived then replaces the whole inventory,
 * updates one slot or passes an avatar change to the service. Requests leave through SendPacket,
 * which drops them when there is no service.
 */
#include "player/PackageManager.h"

#include "network/BodyRead.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"

NiPointer<player::Package::Item> Package::AllocateItem(int itemId, int count) {
    return player::Package::AllocateItem(itemId, count);
}

void Package::OnGridUpdate(int flag, CUtlBuffer& buffer) {
    const int slot = buffer.GetInt();
    // Stays null for flag 0, and storing that null is what empties the slot. Otherwise the item is
    // read from the bytes after the slot number; SetItem ignores a slot out of range.
    NiPointer<player::Package::Item> item;
    if (flag != 0) {
        item = AllocateItem(0, 0);
        item->Deserialize(buffer);
    }
    SetItem(slot, item);
}

PackageManager::PackageManager(IService* service) : m_handler(new PacketHandler()), m_service(service) {
    m_handler->AddHandler(static_cast<int>(network::opcode::kPackages), this);
    m_handler->AddHandler(static_cast<int>(network::opcode::kPackageNotice), this);
    m_handler->AddHandler(static_cast<int>(network::opcode::kAvatarItem), this);
}

// The handler is reference counted and handed out by GetPacketHandler, so it can outlive this
// object. Each opcode added in the constructor must be removed here, or the handler would keep a
// listener that is gone.
PackageManager::~PackageManager() {
    m_handler->RemoveHandler(static_cast<int>(network::opcode::kPackages));
    m_handler->RemoveHandler(static_cast<int>(network::opcode::kPackageNotice));
    m_handler->RemoveHandler(static_cast<int>(network::opcode::kAvatarItem));
}

// Deserialize builds its packages through this override, which is why the cast to ::Package in
// OnPacketArrived succeeds for them.
NiPointer<player::Package> PackageManager::AllocatePackage(int id, int value1) { return new ::Package(id, value1); }

void PackageManager::SendPacket(PacketBase& packet) {
    if (m_service) {
        m_service->SendPacket(packet);
    }
}

void PackageManager::SendReqPackages() {
    PacketBase packet(network::opcode::kReqPackage, 0);
    SendPacket(packet);
}

void PackageManager::SendChangePhoneBodyIid(int itemId) {
    PacketBase packet(network::opcode::kReqAvatarItem, kSubChangeBody);
    packet.GetBody().PutInt(itemId);
    SendPacket(packet);
}

void PackageManager::OnPacketArrived(PacketBase& packet) {
    CUtlBuffer& body = packet.GetBody();
    switch (packet.GetOpcode()) {
        case network::opcode::kAvatarItem:
            if (packet.GetSubCmd() == kSubChangeBody) {
                const int userId = body.GetInt();
                // For a user id below 1 the item id is left unread and the service is not told.
                if (userId >= 1) {
                    const int itemId = body.GetInt();
                    if (m_service) {
                        m_service->PlayerChangeAvatar(userId, itemId);
                    }
                }
            }
            break;
        case network::opcode::kPackageNotice: {
            NiPointer<player::Package> package = GetPackage(body.GetInt());
            // An unknown package id gives a null pointer, the cast keeps it null, and the update
            // is skipped without a warning.
            if (::Package* held = dynamic_cast<::Package*>(static_cast<player::Package*>(package))) {
                held->OnGridUpdate(static_cast<int>(packet.GetSubCmd()), body);
            }
            break;
        }
        case network::opcode::kPackages:
            if (!Deserialize(body)) {
                network::WarnMalformed("PackageManager", packet.GetOpcode(), packet.GetSubCmd());
            }
            break;
        default:
            break;
    }
}
