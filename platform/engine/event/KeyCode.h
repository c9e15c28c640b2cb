#pragma once

namespace engine {

// The keys the app reacts to; on Android the back key arrives as KEY_BACK (the same code as escape).
enum class KeyCode {
    KEY_NONE = 0,
    KEY_BACK,
    KEY_ESCAPE = KEY_BACK,
    KEY_MENU,
    KEY_ENTER,
    KEY_SPACE,
    KEY_BACKSPACE,
};

}  // namespace engine
