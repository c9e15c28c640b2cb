#pragma once

#include <string>
#include <vector>

namespace rozodor {

// One sum of a challenge: "QID", "QS" (the sum as shown), "QA" (the right answer as shown on a fish).
struct question_t {
    int id = 0;
    std::string question;
    std::string answer;
};

// The question reply as the play scene uses it.
struct game_data_t {
    int result = 0;     // the envelope's "ResultCode"; 0 for a reply that cannot be read
    int levelTime = 0;  // "GameTime", seconds per level
    std::vector<std::vector<question_t>> levels;
};

// Reads "GameTime" and "QList" inside "Value". Questions without "QS" or "QA" are dropped, and so are the
// levels left empty, so every level kept has a question to draw. Never throws.
game_data_t ReadGameData(const std::string& text);

}  // namespace rozodor
