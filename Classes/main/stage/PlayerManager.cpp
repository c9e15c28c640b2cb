#include "stage/PlayerManager.h"

PlayerManager::~PlayerManager() {
    for (const NiPointer<Player>& player : m_players) {
        if (player->GetDelegate() == this) {
            player->SetDelegate(nullptr);
        }
    }
}

void PlayerManager::GetAStarPath(const Point_t& /*from*/, const Point_t& /*to*/,
                                 CUtlVector<Point_t>& /*path*/) {}

void PlayerManager::OnPosUpdated(Role* /*role*/) {}

void PlayerManager::GetSceneSize(int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
}

void PlayerManager::OnRoleMoveDone(Role* /*role*/) {}

void PlayerManager::OnRoleMoveStart(Role* /*role*/) {}

void PlayerManager::AddPlayer(NiPointer<Player> player) {
    if (!player || GetPlayer(player->GetId())) {
        return;
    }
    player->SetDelegate(this);
    m_players.AddToTail(player);
}

void PlayerManager::RemovePlayer(NiPointer<Player>& player) {
    if (!player) {
        return;
    }
    for (int i = 0; i < m_players.Count(); ++i) {
        if (m_players[i]->GetId() == player->GetId()) {
            player->SetDelegate(nullptr);
            NiPointer<Player> listed = m_players[i];
            listed->SetDelegate(nullptr);
            m_players.Remove(i);
            return;
        }
    }
}

NiPointer<Player> PlayerManager::GetPlayer(int userId) const {
    for (const NiPointer<Player>& player : m_players) {
        if (player->GetId() == userId) {
            return player;
        }
    }
    return NiPointer<Player>();
}
