/*
 * Keeps achievement values and points up to date from server packets. The constructor routes one
 * opcode to this object, and OnPacketArrived picks the full list, a single change or a new points
 * total by subcommand. Requests leave through the delegate, which is not owned and must outlive
 * this object. Replies arrive only while the handler is listed with a manager that receives the
 * packets.
 */
#include "player/AchievementManager.h"

#include "network/BodyRead.h"
#include "network/Opcodes.h"
#include "public/network/packet/PacketBase.h"

AchievementManager::AchievementManager(IDelegate* delegate)
    : m_handler(new PacketHandler()), m_points(0), m_delegate(delegate) {
    m_handler->AddHandler(static_cast<int>(network::opcode::kAchievement), this);
}

AchievementManager::~AchievementManager() {
    // Others may still hold the counted handler after this object is gone, and its route is a raw
    // pointer, so the route must be removed here.
    m_handler->RemoveHandler(static_cast<int>(network::opcode::kAchievement));
}

void AchievementManager::SendReqList() {
    PacketBase packet(network::opcode::kReqAchievement, kSubList);
    SendPacket(packet);
}

void AchievementManager::SendPacket(PacketBase& packet) {
    if (m_delegate) {
        m_delegate->SendPacket(packet);
    }
}

void AchievementManager::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != network::opcode::kAchievement) {
        return;
    }
    CUtlBuffer& body = packet.GetBody();
    switch (packet.GetSubCmd()) {
        case kSubList:
            if (!Deserialize(body)) {
                network::WarnMalformed("AchievementManager", packet.GetOpcode(), packet.GetSubCmd());
            }
            break;
        case kSubChanged:
            OnUpdateAchievement(body);
            break;
        case kSubPoints:
            OnUpdatePoints(body.GetInt());
            break;
        default:
            break;
    }
}

bool AchievementManager::Deserialize(CUtlBuffer& buffer) {
    // Read into a local set first, so a failed read leaves the current values alone. The points
    // follow the list in the body and can only be read after it.
    KeyParamSet read;
    if (!read.Deserialize(buffer)) {
        return false;
    }
    m_achievements = read;
    m_points = buffer.GetInt();
    return true;
}

void AchievementManager::OnUpdateAchievement(CUtlBuffer& buffer) {
    const int id = buffer.GetInt();
    const int value = buffer.GetInt();
    const int completed = buffer.GetInt();
    // Stored before the completion call, so that call already sees the new value. A body of 7, 30,
    // 1 stores 30 under id 7 and then reports it completed.
    m_achievements.InsertParam(id, value);
    if (completed != 0) {
        OnAchievementCompleted(id, value);
    }
}

void AchievementManager::OnAchievementCompleted(int /*id*/, int /*value*/) {}

void AchievementManager::OnUpdatePoints(int points) { m_points = points; }

void AchievementManager::AddAchievement(int id, int value) { m_achievements.InsertParam(id, value); }

void AchievementManager::RemoveAchievement(int id) { m_achievements.RemoveParam(id); }

int AchievementManager::GetAchievementValue(int id) const { return m_achievements.GetParam(id); }
