/*
 * Fills a placed figure from its server record and reports touches to the manager by id.
 */
#include "stage/Npc.h"

#include "network/BodyRead.h"

Npc::Npc(IDelegate* delegate) : Role(delegate), m_npcDelegate(delegate), m_taskState(0) {}

Npc::~Npc() = default;

void Npc::SetNpcDelegate(IDelegate* delegate) {
    // Role keeps its own pointer, so both must change together.
    m_npcDelegate = delegate;
    SetDelegate(delegate);
}

NiPointer<Avatar> Npc::AllocateAvatar() {
    return new NpcAvatar(this);
}

bool Npc::Deserialize(CUtlBuffer& buffer) {
    Role::Deserialize(buffer);
    m_id = buffer.GetInt();
    // The body is read into the avatar, so one must exist first.
    if (!m_avatar) {
        InitAvatar();
    }
    m_avatar->Deserialize(buffer);
    const int x = buffer.GetInt();
    const int y = buffer.GetInt();
    SetPos(x, y);
    network::ReadUTF(buffer, m_name, kMaxName);
    return true;
}

void Npc::OnTouchBegan() {
    if (m_npcDelegate) {
        m_npcDelegate->OnNpcHited(m_id);
    }
}
