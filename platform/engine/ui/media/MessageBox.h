#pragma once

#include <string>
#include <vector>

namespace engine {

// The engine's plain system message box: a title, a text and one button that only closes it; nothing is
// told back. The stand-in logs it and records it for tests and the desktop host.
void MessageBox(const std::string& text, const std::string& title);

struct MessageBoxRecord {
    std::string title;
    std::string text;
};

namespace testing {
// The boxes shown since the last clear, oldest first.
std::vector<MessageBoxRecord> messageBoxes();
void clearMessageBoxes();
}  // namespace testing

}  // namespace engine
