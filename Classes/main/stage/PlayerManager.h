#pragma once

#include "base/NiPointer.h"
#include "stage/Player.h"
#include "stage/Role.h"
#include "util/CUtlVector.h"

// The players of a stage, in order of arrival. Engine thread.
class PlayerManager : public Role::IDelegate {
public:
    PlayerManager() = default;
    virtual ~PlayerManager();

    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    // The stage's part of a walk; a manager without a stage finds no way and has no scene size.
    void GetAStarPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) override;
    void OnPosUpdated(Role* role) override;
    void GetSceneSize(int32_t& width, int32_t& height) override;
    void OnRoleMoveDone(Role* role) override;
    void OnRoleMoveStart(Role* role) override;

    // Nothing when a player with that user id is listed; otherwise the player joins, with this manager as
    // its delegate.
    void AddPlayer(NiPointer<Player> player);
    // Removes the first listed player with the user id of the given one; the given player leaves its
    // delegate.
    void RemovePlayer(NiPointer<Player>& player);
    // The first listed player with that user id, or none.
    NiPointer<Player> GetPlayer(int userId) const;
    int GetPlayerCount() const { return m_players.Count(); }

private:
    CUtlVector<NiPointer<Player>> m_players;
};
