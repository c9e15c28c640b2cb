/*
 * Feeds kTitle packets into the title list inherited from player::TitleManager or on to the
 * service, and sends title requests under kReqTitle. Without a service, both requests and title
 * changes are dropped.
 */
#include "player/TitleManager.h"

#include "network/BodyRead.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"

TitleManager::TitleManager(IService* service) : m_handler(new PacketHandler()), m_service(service) {
    m_handler->AddHandler(static_cast<int>(network::opcode::kTitle), this);
}

// The handler can outlive this object through GetPacketHandler, so the listener must be taken out
// here.
TitleManager::~TitleManager() { m_handler->RemoveHandler(static_cast<int>(network::opcode::kTitle)); }

void TitleManager::SendPacket(PacketBase& packet) {
    if (m_service) {
        m_service->SendPacket(packet);
    }
}

void TitleManager::SendGetMyTitleList() {
    PacketBase packet(network::opcode::kReqTitle, kSubMyTitles);
    SendPacket(packet);
}

void TitleManager::SendSetCurrentTitle(int id) {
    PacketBase packet(network::opcode::kReqTitle, kSubWear);
    packet.GetBody().PutInt(id);
    SendPacket(packet);
}

void TitleManager::OnUpdateTitle(int userId, int titleId) {
    if (m_service) {
        m_service->OnUpdateTitle(userId, titleId);
    }
}

void TitleManager::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != network::opcode::kTitle) {
        return;
    }
    CUtlBuffer& body = packet.GetBody();
    switch (packet.GetSubCmd()) {
        // Concerns the player named in the body and goes to the service alone; the title list held
        // here is not touched.
        case kSubPlayerTitle: {
            const int userId = body.GetInt();
            const int titleId = body.GetInt();
            OnUpdateTitle(userId, titleId);
            break;
        }
        case kSubMyTitles:
            // A list that fails to parse is reported with its opcode and sub-command, and handling
            // ends there.
            if (!Deserialize(body)) {
                network::WarnMalformed("TitleManager", packet.GetOpcode(), packet.GetSubCmd());
            }
            break;
        case kSubWear:
            body.GetInt();  // the answer is not used
            break;
        default:
            break;
    }
}
