#pragma once

#include <string>

namespace player {

// The user id of Game's current player, the one place the screens read it from: "" and 0 while there is no
// player. Engine thread.
std::string userIdText();
int userId();

}  // namespace player
