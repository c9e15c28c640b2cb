#pragma once

#include <string>
#include <vector>

namespace desktop {

// The windows that nothing in the app opens, for the host's `window NAME [ARGS]` (tooling). A row opens
// its window from the words after the name; false when they do not fit its usage.
struct WindowRow {
    const char* name;
    const char* usage;  // the words after the name
    bool (*open)(const std::vector<std::string>& args);
};

const std::vector<WindowRow>& Windows();
// The row of that name, or null.
const WindowRow* FindWindow(const std::string& name);

}  // namespace desktop
