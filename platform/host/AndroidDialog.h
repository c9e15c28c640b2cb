#pragma once

#include <cstdint>

// The two dialog functions that the engine's Android layer adds for this app, and the native through which
// the engine's Java handler reports the button that was pressed.
namespace engine {
namespace android {

// The engine's Java helper class (showDialog1, dismissDialog) and its handler class (nativeMessageButtonClick).
constexpr const char* kEngineHelperClass = "com.tessaly.engine.EngineHelper";
constexpr const char* kEngineHandlerClass = "com.tessaly.engine.EngineHandler";

using DialogButtonCallback = void (*)(int index);

// Nothing for a null message. Otherwise keeps the callback (one for the whole process, replacing the one
// before) and shows the two-button dialog through the helper's showDialog1 with title, message, first and
// second button text, nulls passed as "". A missing showDialog1 is logged as "showDialog1 error".
void showDialog(const char* message, const char* title, const char* first, const char* second,
                DialogButtonCallback callback);
// The helper's dismissDialog.
void dismissDialog();

// Puts nativeMessageButtonClick into the natives table under the handler class (desktop start-up, tests).
void registerNatives();

}  // namespace android
}  // namespace engine

// Native of the engine's Java handler class: calls the kept callback with the index; any thread.
void nativeMessageButtonClick(std::int32_t index);
