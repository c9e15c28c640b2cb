/*
 * Keeps a stage's NPCs in step with the server's commands and stands between them and the stage.
 * Packets add, remove or update NPCs, and the stage's delegate hears of additions and removals;
 * touches and scene size questions from the NPCs are passed on to it. Without a delegate the list
 * is still maintained. The walking callbacks are empty, as NPCs stay where they are placed.
 */
#include "stage/NpcManager.h"

#include <string>

#include "network/BodyRead.h"

namespace {

constexpr int kMaxWindowText = 1024;

}  // namespace

NpcManager::~NpcManager() {
    // Windows may hold NPCs longer than the stage.
    for (const NiPointer<Npc>& npc : m_npcs) {
        // An NPC that has since been given another delegate keeps it.
        if (npc->GetDelegate() == this) {
            npc->SetNpcDelegate(nullptr);
        }
    }
}

void NpcManager::GetAStarPath(const Point_t& /*from*/, const Point_t& /*to*/, CUtlVector<Point_t>& /*path*/) {
}

void NpcManager::OnPosUpdated(Role* /*role*/) {}

void NpcManager::GetSceneSize(int32_t& width, int32_t& height) {
    // Set first, so the caller gets 0 x 0 when there is no delegate.
    width = 0;
    height = 0;
    if (m_delegate) {
        m_delegate->GetSceneSize(width, height);
    }
}

void NpcManager::OnRoleMoveDone(Role* /*role*/) {}

void NpcManager::OnRoleMoveStart(Role* /*role*/) {}

void NpcManager::OnNpcHited(int npcId) {
    if (m_delegate) {
        m_delegate->OnNpcHited(npcId);
    }
}

NiPointer<Npc> NpcManager::AllocateNpc() {
    NiPointer<Npc> npc = new Npc(this);
    npc->InitAvatar();
    return npc;
}

void NpcManager::AddNpc(NiPointer<Npc> npc) {
    if (!npc) {
        return;
    }
    // Listed before the delegate is told, so GetNpc already finds it during that call.
    m_npcs.AddToTail(npc);
    if (m_delegate) {
        m_delegate->OnAddNpc(npc);
    }
}

void NpcManager::RemoveNpc(NiPointer<Npc> npc) {
    if (!npc) {
        return;
    }
    // The parameter holds its own reference, so the NPC survives leaving the list and can still be
    // handed to the delegate.
    m_npcs.FindAndRemove(npc);
    if (m_delegate) {
        m_delegate->OnRemoveNpc(npc);
    }
}

NiPointer<Npc> NpcManager::GetNpc(int npcId) const {
    for (const NiPointer<Npc>& npc : m_npcs) {
        if (npc->GetId() == npcId) {
            return npc;
        }
    }
    return NiPointer<Npc>();
}

void NpcManager::ReadNpcs(PacketBase& packet) {
    CUtlBuffer& body = packet.GetBody();
    const int count = body.GetInt();
    // Tested against the smallest possible record before the first NPC is created, so a refused
    // count leaves the list unchanged.
    if (!network::CountFits(body, count, Npc::kMinWireSize)) {
        network::WarnMalformed("npc list", packet.GetOpcode(), packet.GetSubCmd());
        return;
    }
    for (int i = 0; i < count; ++i) {
        NiPointer<Npc> npc = AllocateNpc();
        npc->Deserialize(body);
        AddNpc(npc);
    }
}

void NpcManager::OnNpcCmd(PacketBase& packet) {
    CUtlBuffer& body = packet.GetBody();
    switch (packet.GetSubCmd()) {
        // Both add to the list; neither clears it first.
        case 1:
        case 2:
            ReadNpcs(packet);
            break;
        case 3:
            if (NiPointer<Npc> npc = GetNpc(body.GetInt())) {
                RemoveNpc(npc);
            }
            break;
        case 5: {
            const int count = body.GetInt();
            // Each entry is two ints, id and state, hence 8 bytes.
            if (!network::CountFits(body, count, 8)) {
                network::WarnMalformed("npc task states", packet.GetOpcode(), packet.GetSubCmd());
                return;
            }
            for (int i = 0; i < count; ++i) {
                const int npcId = body.GetInt();
                const int state = body.GetInt();
                // Both ints are already read, so an unknown id is skipped without shifting the
                // entries after it.
                if (NiPointer<Npc> npc = GetNpc(npcId)) {
                    npc->UpdateTaskState(state);
                }
            }
            break;
        }
        case 100: {
            // The talk data is read and dropped; each of the counted entries is two ints, so a
            // count of 3 reads 6.
            body.GetInt();
            body.GetInt();
            const int count = body.GetInt();
            if (!network::CountFits(body, count, 8)) {
                network::WarnMalformed("npc talk", packet.GetOpcode(), packet.GetSubCmd());
                return;
            }
            for (int i = 0; i < 2 * count; ++i) {
                body.GetInt();
            }
            break;
        }
        case 101:
        case 102:
            body.GetInt();
            body.GetInt();
            break;
        case 103: {
            std::string text;
            // The text is consumed from the body but not used further.
            network::ReadUTF(body, text, kMaxWindowText);
            break;
        }
        default:
            break;
    }
}
