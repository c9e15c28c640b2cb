/*
 * Plays the Java side of the native dialogs: Register installs handlers that record each
 * showDialog1 and dismissDialog call, and Click answers by calling the registered button native.
 * The record sits in one process-wide State behind a mutex, so Java calls and queries may come
 * from different threads. Register has to run before a dialog is shown for it to be recorded;
 * Unregister leaves the record as it is.
 */
#include "host/EngineJavaHelper.h"

#include <mutex>

#include "host/AndroidDialog.h"
#include "java/JavaCalls.h"

namespace host {

namespace {

constexpr const char* kShowSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

struct State {
    std::mutex mutex;
    std::vector<EngineJavaHelper::Dialog> shown;
    int dismissed = 0;
    // One flag covers all dialogs: after two shows, a single dismissal or click already makes it
    // false.
    bool showing = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void EngineJavaHelper::Register() {
    java::JavaCalls& calls = java::JavaCalls::getInstance();
    calls.addFunction(engine::android::kEngineHelperClass, "showDialog1", kShowSignature,
                      [](const std::string& title, const std::string& message, const std::string& first,
                         const std::string& second) {
                          State& s = state();
                          std::lock_guard<std::mutex> lock(s.mutex);
                          s.shown.push_back(Dialog{title, message, first, second});
                          s.showing = true;
                      });
    calls.addFunction(engine::android::kEngineHelperClass, "dismissDialog", "()V", [] {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.dismissed;
        s.showing = false;
    });
}

void EngineJavaHelper::Unregister() {
    java::JavaCalls& calls = java::JavaCalls::getInstance();
    calls.remove(engine::android::kEngineHelperClass, "showDialog1", kShowSignature);
    calls.remove(engine::android::kEngineHelperClass, "dismissDialog", "()V");
}

std::vector<EngineJavaHelper::Dialog> EngineJavaHelper::Shown() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.shown;
}

int EngineJavaHelper::DismissCount() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.dismissed;
}

bool EngineJavaHelper::IsShowing() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.showing;
}

bool EngineJavaHelper::Click(std::int32_t index) {
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The inner block frees the mutex before the native runs. The button callback may open
        // another dialog, whose handler takes the same non-recursive mutex and would otherwise
        // deadlock; clearing the flag first also keeps that new dialog marked as showing.
        s.showing = false;
    }
    return static_cast<bool>(java::JavaNatives::getInstance().callWith(engine::android::kEngineHandlerClass,
                                                                      "nativeMessageButtonClick", "(I)V", index));
}

void EngineJavaHelper::Clear() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.shown.clear();
    s.dismissed = 0;
    s.showing = false;
}

}  // namespace host
