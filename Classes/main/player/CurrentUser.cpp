/*
 * Looks the player up through Game::Instance() on each call and keeps nothing, so the answer
 * follows a change of player.
 */
#include "player/CurrentUser.h"

#include "game/Game.h"
#include "player/Actor.h"

namespace player {

std::string userIdText() {
    const Actor* actor = Game::Instance()->GetPlayer();
    return actor ? actor->GetUserIdText() : std::string();
}

int userId() {
    const Actor* actor = Game::Instance()->GetPlayer();
    return actor ? actor->GetUserId() : 0;
}

}  // namespace player
