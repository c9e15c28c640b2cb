/*
 * Plays the app's Java activity: it installs handlers for the Java methods in its table, records
 * the calls and can answer them by calling natives back. A call passes through Record, which
 * stores it and picks a set answer, a handler or the orientation echo; answers go to the engine
 * thread through PostNative and end in CallNative. One State behind a mutex holds the class name,
 * the record and the configured replies. Replies must be configured before the call they are meant
 * for, as they are looked up when it arrives.
 */
#include "host/HostActivity.h"

#include <map>
#include <mutex>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "java/JavaCalls.h"

namespace host {

namespace {

constexpr const char* kStringString = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kString = "(Ljava/lang/String;)V";

struct State {
    std::mutex mutex;
    std::string className = HostActivity::kDefaultClassName;
    bool registered = false;
    std::vector<HostActivity::Call> calls;
    std::map<std::string, HostActivity::NativeCall> answers;
    std::map<std::string, std::function<void(const std::vector<std::string>&)>> handlers;
    std::int32_t reachability = 1;
    bool orientationEcho = true;
};

State& state() {
    static State s;
    return s;
}

// Records the call and posts the answer set for it, if any.
void Record(const std::string& method, std::vector<std::string> args, const std::string& trigger) {
    // trigger is the key for answers and handlers. It equals the method name except for
    // APIDelegate, where the command is added: the command "login" is looked up as
    // "APIDelegate:login" while the record shows APIDelegate.
    State& s = state();
    HostActivity::NativeCall answer;
    bool answered = false;
    std::function<void(const std::vector<std::string>&)> handler;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.calls.push_back(HostActivity::Call{method, args});
        auto it = s.answers.find(trigger);
        auto handled = s.handlers.find(trigger);
        // At most one reply is chosen: a set answer wins over a handler, and either one replaces
        // the orientation echo. By default requestOrientation("x") is thus answered with
        // nativeOnResume("x").
        if (it != s.answers.end()) {
            // Copied rather than moved, so the same answer serves each later call until it is
            // replaced or cleared.
            answer = it->second;
            answered = true;
        } else if (handled != s.handlers.end()) {
            handler = handled->second;
        } else if (method == "requestOrientation" && s.orientationEcho && !args.empty()) {
            answer = HostActivity::Resume(args[0]);
            answered = true;
        }
    }
    if (answered) HostActivity::PostNative(std::move(answer));
    // Runs on the calling thread and without the lock, so a handler may call AnswerWith or
    // SetReachability, which take the same non-recursive mutex.
    if (handler) handler(args);
}

struct Method {
    const char* name;
    const char* signature;
};
// Unregister walks this table, so each name and signature here has to match an addFunction call in
// Register; a method left out of it would stay installed.
const Method kMethods[] = {
    {"closeActivity", "(I)V"},          {"APIDelegate", kStringString},  {"getReachableStatus", "()I"},
    {"openScanQRCodeActivity", "()V"},  {"openHtmlWeb", kStringString},  {"openAppMarket", "()V"},
    {"requestOrientation", kString},    {"startVoiceListening", "()V"}, {"stopVoiceListening", "()V"},
    {"chkBuddyType", "()V"},            {"chkUpdate", kStringString},
};

}  // namespace

HostActivity::NativeCall HostActivity::ApiReturn(const std::string& command, const std::string& value) {
    return NativeCall{"nativeAPIReturn", kStringString, java::makeArgs(command, value)};
}
HostActivity::NativeCall HostActivity::ScanResult(const std::string& result) {
    return NativeCall{"nativeScanQRCodeActivityClosed", kString, java::makeArgs(result)};
}
HostActivity::NativeCall HostActivity::Resume(const std::string& orientation) {
    return NativeCall{"nativeOnResume", kString, java::makeArgs(orientation)};
}
HostActivity::NativeCall HostActivity::VoiceListeningDone(const std::string& text, const java::ByteArray& audio) {
    return NativeCall{"nativeVoiceListeningDone", "(Ljava/lang/String;[B)V", java::makeArgs(text, audio)};
}

void HostActivity::Register(const std::string& className) {
    // Removes the methods under the previous class name before className is overwritten;
    // afterwards that name would be lost and its entries would stay.
    Unregister();
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.className = className;
        s.registered = true;
    }
    java::JavaCalls& calls = java::JavaCalls::getInstance();
    calls.addFunction(className, "closeActivity", "(I)V", [](std::int32_t code) {
        Record("closeActivity", {std::to_string(code)}, "closeActivity");
    });
    calls.addFunction(className, "APIDelegate", kStringString, [](const std::string& cmd, const std::string& arg) {
        Record("APIDelegate", {cmd, arg}, "APIDelegate:" + cmd);
    });
    calls.addFunction(className, "getReachableStatus", "()I", []() -> std::int32_t {
        // Recorded first, so a handler can still change the status this call returns: if it calls
        // SetReachability(0), the result is 0 rather than the default 1. Record takes the mutex
        // itself, so it must finish before the lock below.
        Record("getReachableStatus", {}, "getReachableStatus");
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        return s.reachability;
    });
    calls.addFunction(className, "openScanQRCodeActivity", "()V",
                      [] { Record("openScanQRCodeActivity", {}, "openScanQRCodeActivity"); });
    calls.addFunction(className, "openHtmlWeb", kStringString, [](const std::string& a, const std::string& b) {
        Record("openHtmlWeb", {a, b}, "openHtmlWeb");
    });
    calls.addFunction(className, "openAppMarket", "()V", [] { Record("openAppMarket", {}, "openAppMarket"); });
    calls.addFunction(className, "requestOrientation", kString, [](const std::string& orientation) {
        Record("requestOrientation", {orientation}, "requestOrientation");
    });
    calls.addFunction(className, "startVoiceListening", "()V",
                      [] { Record("startVoiceListening", {}, "startVoiceListening"); });
    calls.addFunction(className, "stopVoiceListening", "()V",
                      [] { Record("stopVoiceListening", {}, "stopVoiceListening"); });
    // The update check's calls: recorded only; nothing is downloaded or installed.
    calls.addFunction(className, "chkBuddyType", "()V", [] { Record("chkBuddyType", {}, "chkBuddyType"); });
    calls.addFunction(className, "chkUpdate", kStringString, [](const std::string& version, const std::string& path) {
        Record("chkUpdate", {version, path}, "chkUpdate");
    });
}

void HostActivity::Unregister() {
    State& s = state();
    std::string className;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.registered) return;
        s.registered = false;
        className = s.className;
    }
    for (const Method& m : kMethods) java::JavaCalls::getInstance().remove(className, m.name, m.signature);
}

std::string HostActivity::ClassName() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.className;
}

std::vector<HostActivity::Call> HostActivity::Calls() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

std::vector<HostActivity::Call> HostActivity::CallsTo(const std::string& method) {
    std::vector<Call> out;
    for (Call& c : Calls()) {
        if (c.method == method) out.push_back(std::move(c));
    }
    return out;
}

void HostActivity::Clear() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The class name and the installed methods are kept; only the record and the configured
    // replies go back to their defaults.
    s.calls.clear();
    s.answers.clear();
    s.handlers.clear();
    s.reachability = 1;
    s.orientationEcho = true;
}

void HostActivity::SetReachability(std::int32_t status) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.reachability = status;
}

void HostActivity::AnswerWith(const std::string& trigger, NativeCall answer) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answers[trigger] = std::move(answer);
}

void HostActivity::HandleWith(const std::string& trigger,
                              std::function<void(const std::vector<std::string>&)> handler) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.handlers[trigger] = std::move(handler);
}

void HostActivity::SetOrientationEcho(bool on) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.orientationEcho = on;
}

bool HostActivity::CallNative(const NativeCall& call) {
    // The class name is read when the call runs, so a posted call uses the name current at that
    // moment, not the one at the time of posting.
    const bool found = static_cast<bool>(
        java::JavaNatives::getInstance().call(ClassName(), call.method, call.signature, call.args));
    if (!found) Warning("HostActivity: native %s is not registered\n", call.method.c_str());
    return found;
}

void HostActivity::PostNative(NativeCall call) {
    // The lambda takes over the call's strings and arguments, because the parameter may be gone by
    // the time the engine thread runs it.
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [call = std::move(call)] { CallNative(call); });
}

}  // namespace host
