#pragma once

#include <cstdint>

#include "base/NiPointer.h"
#include "public/network/packet/PacketBase.h"
#include "stage/Player.h"
#include "stage/Role.h"
#include "util/CUtlVector.h"

// The players of a stage, in order of arrival, kept in step with the server's player packets. The role
// operations of its players go to its delegate, the stage. Engine thread.
class PlayerManager : public Role::IDelegate {
public:
    // The stage: the role operations of the players, and their arrival and leaving.
    class IDelegate : public Role::IDelegate {
    public:
        virtual void OnAddPlayer(Player* player) = 0;
        virtual void OnRemovePlayer(Player* player) = 0;

    protected:
        ~IDelegate() = default;
    };

    // A start point farther than this from a player's position places the player there first.
    static constexpr int kJumpDistance = 100;
    // Where a moving player is kept while the scene has no size.
    static constexpr float kNoSceneLimit = 1e6f;

    explicit PlayerManager(IDelegate* delegate = nullptr) : m_delegate(delegate) {}
    // Listed players forget this manager: windows may hold them longer.
    virtual ~PlayerManager();

    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    // Passed on to the stage; without one nothing happens and the scene has no size.
    void GetAStarPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) override;
    void OnPosUpdated(Role* role) override;
    void GetSceneSize(int32_t& width, int32_t& height) override;
    void OnRoleMoveDone(Role* role) override;
    void OnRoleMoveStart(Role* role) override;

    // A new player with this manager as its delegate and its avatar made.
    virtual NiPointer<Player> AllocatePlayer();
    // Every listed player's update, in list order.
    virtual void OnUpdate(float dt);

    // Nothing when a player with that user id is listed; otherwise the player joins, with this manager as
    // its delegate, and the stage is told.
    void AddPlayer(NiPointer<Player> player);
    // Removes the first listed player with the user id of the given one, after telling the stage; the given
    // player leaves its delegate.
    void RemovePlayer(NiPointer<Player>& player);
    // The first listed player with that user id, or none.
    NiPointer<Player> GetPlayer(int userId) const;
    const CUtlVector<NiPointer<Player>>& GetPlayers() const { return m_players; }
    int GetPlayerCount() const { return m_players.Count(); }

    // Player packets. The list and the join skip the local player (the enter reply lists it); a count below
    // 0 or beyond what the body can hold, or a malformed record, drops the rest with one warning.
    void OnScenePlayerList(PacketBase& packet);        // 0x145A8D, the count in the sub-command
    void OnAddPlayerToScene(PacketBase& packet);       // 0x145A85
    void OnRemovePlayerFromScene(PacketBase& packet);  // 0x145A86, the user id in the sub-command
    // 0x145A04: another player walks by its own path from where it is to the target; a start point more
    // than 100 pixels away places it there first. A value that is not finite drops the packet; points are
    // kept inside the scene.
    void OnPlayerStartMoving(PacketBase& packet);
    // The same with the x values 64 to the right and the y values 112 up.
    void OnPlayerStartMovingOfIPad(PacketBase& packet);
    void OnPlayerStopMoving(PacketBase& packet);      // 0x145A05: read, nothing changes
    void OnPlayerUpdateMoving(PacketBase& packet);    // 0x145A06: read, nothing changes
    void OnPlayerUpdatePosition(PacketBase& packet);  // 0x145A07: nothing

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    IDelegate* GetDelegate() const { return m_delegate; }

private:
    struct Move {
        int userId;
        float values[4];  // start x, start y, target x, target y
    };
    // False, with one warning, when a value is not finite.
    bool ReadMove(PacketBase& packet, Move* move) const;
    void StartMoving(PacketBase& packet, bool iPad);
    // Inside the scene: [0, width] or [0, height]; a million pixels each way while the scene has no size.
    float ClampToScene(float v, bool vertical);

    CUtlVector<NiPointer<Player>> m_players;
    IDelegate* m_delegate;
};
