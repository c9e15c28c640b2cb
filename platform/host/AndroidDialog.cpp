/*
 * Shows and dismisses a native dialog through Java calls and routes the pressed button back to one
 * process-wide callback, which showDialog sets and nativeMessageButtonClick reads.
 */
#include "host/AndroidDialog.h"

#include <atomic>
#include <string>

#include "base/Spew.h"
#include "java/JavaCalls.h"

namespace engine {
namespace android {

namespace {
std::atomic<DialogButtonCallback> g_callback{nullptr};

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }
}  // namespace

void showDialog(const char* message, const char* title, const char* first, const char* second,
                DialogButtonCallback callback) {
    if (!message) return;
    // Stored before the Java call, so a click that arrives while callWith is still running already
    // finds the new callback.
    g_callback.store(callback);
    const java::JavaCallResult r = java::JavaCalls::getInstance().callWith(
        kEngineHelperClass, "showDialog1", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        Text(title), Text(message), Text(first), Text(second));
    if (!r) Warning("showDialog1 error");
}

void dismissDialog() { java::JavaCalls::getInstance().callWith(kEngineHelperClass, "dismissDialog", "()V"); }

void registerNatives() {
    java::JavaNatives::getInstance().addFunction(kEngineHandlerClass, "nativeMessageButtonClick", "(I)V",
                                                 &nativeMessageButtonClick);
}

}  // namespace android
}  // namespace engine

void nativeMessageButtonClick(std::int32_t index) {
    // Loaded once, so the test and the call use the same pointer even if showDialog replaces it
    // meanwhile.
    engine::android::DialogButtonCallback cb = engine::android::g_callback.load();
    if (cb) cb(index);
}
