#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Desktop stand-in for the engine's Java helper class: records the native dialogs that showDialog1 asks
// for and their dismissals, and lets a test or the desktop host press a button, which reaches the core
// through nativeMessageButtonClick as the Java handler would deliver it.
class EngineJavaHelper {
public:
    struct Dialog {
        std::string title;
        std::string message;
        std::string first;
        std::string second;
    };

    static void Register();
    static void Unregister();

    // Every dialog shown, in order.
    static std::vector<Dialog> Shown();
    static int DismissCount();
    // A dialog was shown and neither dismissed nor answered since.
    static bool IsShowing();
    // The user presses button index (0 or 1); any thread. The dialog closes first. False when the native
    // is not registered.
    static bool Click(std::int32_t index);
    static void Clear();
};

}  // namespace host
