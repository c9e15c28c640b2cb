/*
 * Reads a player from its wire record and tracks which body its figure shows. The record carries
 * no field tags, so reading in exactly this order keeps the buffer in step. A body set from
 * outside outranks the avatar's own until it is set to 0.
 */
#include "stage/Player.h"

#include "network/BodyRead.h"

Player::Player(Role::IDelegate* delegate)
    : Role(delegate), m_gender(0), m_title(0), m_logInValue{0, 0}, m_changedBodyId(0) {}

Player::~Player() = default;

NiPointer<Avatar> Player::AllocateAvatar() {
    return new PlayerAvatar(this);
}

bool Player::Deserialize(CUtlBuffer& buffer) {
    Role::Deserialize(buffer);
    m_id = buffer.GetInt();
    std::string dropped;
    network::ReadUTF(buffer, dropped, kMaxText);
    network::ReadUTF(buffer, m_name, kMaxText);
    // Read before the avatar record, so the avatar's service already gives the new gender while
    // that record is read.
    m_gender = buffer.GetByte();
    if (!m_avatar) {
        InitAvatar();
    }
    if (!m_avatar->Deserialize(buffer)) {
        return false;
    }
    m_title = buffer.GetInt();
    m_logInValue[0] = buffer.GetInt();
    const int x = buffer.GetInt();
    const int y = buffer.GetInt();
    // PlayerManager lists the player only after this call, so its stage can hear OnPosUpdated for
    // a player not yet listed.
    SetPos(x, y);
    std::string facing;
    network::ReadUTF(buffer, facing, kMaxText);
    SetDir(facing);
    if (buffer.GetInt() == 1) {
        network::ReadUTF(buffer, m_buddyInfo.text, kMaxText);
        for (int& value : m_buddyInfo.values) {
            value = buffer.GetInt();
        }
    }
    return true;
}

void Player::ChangeAvatar(int itemId) {
    m_changedBodyId = itemId;
    if (m_avatar) {
        m_avatar->ChangeBodyNode(itemId);
    }
}

void Player::ChangeAvatarWithAnim(int itemId) {
    m_changedBodyId = itemId;
    if (m_avatar) {
        m_avatar->ChangeBodyNodeWithAnim(itemId);
    }
}

int Player::GetShownBodyId() const {
    if (m_changedBodyId != 0) {
        return m_changedBodyId;
    }
    return m_avatar ? m_avatar->GetBodyItemId() : 0;
}
