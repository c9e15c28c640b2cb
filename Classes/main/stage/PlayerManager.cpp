/*
 * Turns the server's player packets into a list of players and passes what those players report on
 * to the stage. List and join packets build a fresh player, read its record, and list it only if
 * it is not the signed-in one and its id is new. Start packets are read into a Move, checked,
 * clamped to the scene and handed to the player, which then walks in OnUpdate. The list holds
 * references, while the stage is a plain pointer.
 */
#include "stage/PlayerManager.h"

#include <cmath>

#include "game/Game.h"
#include "network/BodyRead.h"
#include "player/Actor.h"

namespace {

// The signed-in player's user id, when there is one.
bool LocalUserId(int* userId) {
    Actor* actor = Game::Instance()->GetPlayer();
    Player* player = actor ? actor->GetPlayer() : nullptr;
    // The flag is separate from the id, so with nobody signed in IsLocal is false for every id, 0
    // included.
    if (player == nullptr) {
        return false;
    }
    *userId = player->GetId();
    return true;
}

bool IsLocal(int userId) {
    int local = 0;
    return LocalUserId(&local) && local == userId;
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

PlayerManager::~PlayerManager() {
    for (const NiPointer<Player>& player : m_players) {
        if (player->GetDelegate() == this) {
            player->SetDelegate(nullptr);
        }
    }
}

void PlayerManager::GetAStarPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) {
    if (m_delegate) {
        m_delegate->GetAStarPath(from, to, path);
    }
}

void PlayerManager::OnPosUpdated(Role* role) {
    if (m_delegate) {
        m_delegate->OnPosUpdated(role);
    }
}

void PlayerManager::GetSceneSize(int32_t& width, int32_t& height) {
    // Set first, so both outputs have a value without a stage too; ClampToScene relies on that
    // zero size.
    width = 0;
    height = 0;
    if (m_delegate) {
        m_delegate->GetSceneSize(width, height);
    }
}

void PlayerManager::OnRoleMoveDone(Role* role) {
    if (m_delegate) {
        m_delegate->OnRoleMoveDone(role);
    }
}

void PlayerManager::OnRoleMoveStart(Role* role) {
    if (m_delegate) {
        m_delegate->OnRoleMoveStart(role);
    }
}

NiPointer<Player> PlayerManager::AllocatePlayer() {
    NiPointer<Player> player = new Player(this);
    player->InitAvatar();
    return player;
}

void PlayerManager::OnUpdate(float dt) {
    // Over a copy: an update may end a walk, and the stage may then drop players.
    CUtlVector<NiPointer<Player>> players(m_players);
    // The copy also holds references: a player removed during the loop still gets this update, and
    // one added waits for the next.
    for (Player* player : players) {
        player->OnUpdate(dt);
    }
}

void PlayerManager::AddPlayer(NiPointer<Player> player) {
    if (!player || GetPlayer(player->GetId())) {
        return;
    }
    player->SetDelegate(this);
    m_players.AddToTail(player);
    if (m_delegate) {
        m_delegate->OnAddPlayer(player);
    }
}

void PlayerManager::RemovePlayer(NiPointer<Player>& player) {
    if (!player) {
        return;
    }
    for (int i = 0; i < m_players.Count(); ++i) {
        if (m_players[i]->GetId() == player->GetId()) {
            // The given player may be another object with the same id, so both lose the delegate.
            // When it is the listed one, a walk stopped inside OnRemovePlayer no longer reports
            // OnRoleMoveDone.
            player->SetDelegate(nullptr);
            NiPointer<Player> listed = m_players[i];
            if (m_delegate) {
                m_delegate->OnRemovePlayer(listed);
            }
            listed->SetDelegate(nullptr);
            // By pointer and not by index, since the stage may have changed the list in
            // OnRemovePlayer.
            m_players.FindAndRemove(listed);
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

void PlayerManager::OnScenePlayerList(PacketBase& packet) {
    CUtlBuffer& body = packet.GetBody();
    const int count = static_cast<int>(packet.GetSubCmd());
    if (!network::CountFits(body, count, Player::kMinWireSize)) {
        network::WarnMalformed("player list", packet.GetOpcode(), packet.GetSubCmd());
        return;
    }
    for (int i = 0; i < count; ++i) {
        NiPointer<Player> player = AllocatePlayer();
        if (!player->Deserialize(body)) {
            // The rest of the body is out of step.
            network::WarnMalformed("player list", packet.GetOpcode(), packet.GetSubCmd());
            return;
        }
        // Checked only after the record is read: the next record starts where this one ends, so
        // leaving one unread would misplace the rest.
        if (!IsLocal(player->GetId())) {
            AddPlayer(player);
        }
    }
}

void PlayerManager::OnAddPlayerToScene(PacketBase& packet) {
    NiPointer<Player> player = AllocatePlayer();
    if (!player->Deserialize(packet.GetBody())) {
        network::WarnMalformed("player join", packet.GetOpcode(), packet.GetSubCmd());
        return;
    }
    if (IsLocal(player->GetId())) {
        return;
    }
    AddPlayer(player);
    // AddPlayer ignores an id that is already listed; GetPlayer then returns the older object, and
    // the fresh one plays no animation.
    if (GetPlayer(player->GetId()) == player) {
        player->PlayAddToSceneAnim();
    }
}

void PlayerManager::OnRemovePlayerFromScene(PacketBase& packet) {
    NiPointer<Player> listed = GetPlayer(static_cast<int>(packet.GetSubCmd()));
    if (listed) {
        RemovePlayer(listed);
    }
}

bool PlayerManager::ReadMove(PacketBase& packet, Move* move) const {
    CUtlBuffer& body = packet.GetBody();
    move->userId = body.GetInt();
    for (float& v : move->values) {
        v = body.GetFloat();
    }
    for (float v : move->values) {
        // NaN would pass through Clamp, as both comparisons are false, and converting it to int is
        // undefined.
        if (!std::isfinite(v)) {
            network::WarnMalformed("player move", packet.GetOpcode(), packet.GetSubCmd());
            return false;
        }
    }
    return true;
}

float PlayerManager::ClampToScene(float v, bool vertical) {
    int32_t width = 0;
    int32_t height = 0;
    GetSceneSize(width, height);
    // Only when both sides are missing; the limit also keeps the later conversion to int in range.
    if (width <= 0 && height <= 0) {
        return Clamp(v, -kNoSceneLimit, kNoSceneLimit);
    }
    return Clamp(v, 0.0f, static_cast<float>(vertical ? height : width));
}

void PlayerManager::StartMoving(PacketBase& packet, bool iPad) {
    Move move;
    if (!ReadMove(packet, &move) || IsLocal(move.userId)) {
        return;
    }
    NiPointer<Player> player = GetPlayer(move.userId);
    if (!player) {
        return;
    }
    const float dx = iPad ? 64.0f : 0.0f;
    const int dy = iPad ? 112 : 0;
    // In a 960 by 640 scene an iPad start of (100, 300) becomes (164, 188).
    const int startX = static_cast<int>(ClampToScene(move.values[0] + dx, false));
    const int startY = static_cast<int>(ClampToScene(move.values[1], true)) - dy;
    const int targetX = static_cast<int>(ClampToScene(move.values[2] + dx, false));
    const int targetY = static_cast<int>(ClampToScene(move.values[3], true)) - dy;
    // Must come before SetTargetPos, which only stores the target while the player walks. It also
    // cancels the running step, which would otherwise pull the player away from a new start.
    player->StopMoving();
    const double distance = std::hypot(static_cast<double>(player->GetX()) - startX,
                                       static_cast<double>(player->GetY()) - startY);
    // From (0, 0) a start at (60, 80) is exactly 100 away and causes no jump; (60, 81) does.
    if (distance > kJumpDistance) {
        player->SetPos(startX, startY);
    }
    player->SetTargetPos(targetX, targetY);
}

void PlayerManager::OnPlayerStartMoving(PacketBase& packet) {
    StartMoving(packet, false);
}

void PlayerManager::OnPlayerStartMovingOfIPad(PacketBase& packet) {
    StartMoving(packet, true);
}

void PlayerManager::OnPlayerStopMoving(PacketBase& packet) {
    Move move;
    // A running walk goes on to its target; a value that is not finite still gives the warning.
    if (ReadMove(packet, &move)) {
        GetPlayer(move.userId);
    }
}

void PlayerManager::OnPlayerUpdateMoving(PacketBase& packet) {
    Move move;
    if (ReadMove(packet, &move)) {
        GetPlayer(move.userId);
    }
}

void PlayerManager::OnPlayerUpdatePosition(PacketBase& /*packet*/) {}
