#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "java/JavaValue.h"

namespace host {

// Desktop stand-in for the Java host activity: its static methods record each call, getReachableStatus
// answers a set value, and set answers are pushed back into the core through the activity's natives on a
// later engine pass, as the host would deliver them once the user is done.
class HostActivity {
public:
    // The activity's class name is a setting; this is the default.
    static constexpr const char* kDefaultClassName = "com.tessaly.app.AppActivity";

    struct Call {
        std::string method;
        std::vector<std::string> args;  // ints in decimal
    };

    // A call of one of the activity's natives.
    struct NativeCall {
        std::string method;
        std::string signature;
        java::JavaArgs args;
    };
    static NativeCall ApiReturn(const std::string& command, const std::string& value);
    static NativeCall ScanResult(const std::string& result);
    static NativeCall Resume(const std::string& orientation);
    static NativeCall VoiceListeningDone(const std::string& text, const java::ByteArray& audio);

    // Registers closeActivity, APIDelegate, getReachableStatus, openScanQRCodeActivity, openHtmlWeb,
    // openAppMarket, requestOrientation, startVoiceListening, stopVoiceListening, chkBuddyType and
    // chkUpdate (version, path) under the class name.
    static void Register(const std::string& className = kDefaultClassName);
    static void Unregister();
    static std::string ClassName();

    static std::vector<Call> Calls();
    static std::vector<Call> CallsTo(const std::string& method);
    // Forgets the calls, the answers, the handlers and the reachability (back to 1); the orientation echo is
    // on again.
    static void Clear();

    static void SetReachability(std::int32_t status);

    // When the core calls `method` (for APIDelegate, use "APIDelegate:" + command), the host answers with
    // `answer`, posted to the engine thread. One answer per trigger; it stays until Clear.
    static void AnswerWith(const std::string& trigger, NativeCall answer);
    // When the core calls `method` (as for AnswerWith) and no answer is set for it, `handler` hears the
    // call's arguments, on the calling thread, after the call is recorded. One handler per trigger; Clear
    // drops them.
    static void HandleWith(const std::string& trigger, std::function<void(const std::vector<std::string>&)> handler);
    // requestOrientation(o) is answered with nativeOnResume(o) unless this is switched off or another answer
    // is set for it.
    static void SetOrientationEcho(bool on);

    // The host calls a native now, on the calling thread; false when the core has not registered it.
    static bool CallNative(const NativeCall& call);
    // The host calls a native on a later engine pass.
    static void PostNative(NativeCall call);
};

}  // namespace host
