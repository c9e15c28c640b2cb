#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace tolvane {
namespace reading {

// The curtain of the second-generation activity screens.
class Curtain {
public:
    // Drawn over the whole screen at first, it waits 0.2 s and leaves to the right in 0.3 s; then `done`.
    static void Open(engine::Node* screen, const std::string& name, std::function<void()> done);
    // From the left it covers the screen in 0.3 s and stays 0.2 s; then `done`.
    static void Close(engine::Node* screen, const std::string& name, std::function<void()> done);
};

}  // namespace reading
}  // namespace tolvane
