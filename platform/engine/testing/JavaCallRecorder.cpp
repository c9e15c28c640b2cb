#include "engine/testing/JavaCallRecorder.h"

#include "java/JavaCalls.h"

namespace engine {
namespace testing {

JavaCallRecorder::JavaCallRecorder() : _state(std::make_shared<State>()) {}

JavaCallRecorder::~JavaCallRecorder() {
    std::map<Key, java::JavaValue> registered;
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        registered = _state->results;
    }
    for (const auto& entry : registered) {
        java::JavaCalls::getInstance().remove(std::get<0>(entry.first), std::get<1>(entry.first),
                                              std::get<2>(entry.first));
    }
}

bool JavaCallRecorder::record(const std::string& className, const std::string& method,
                              const std::string& signature, java::JavaValue result) {
    java::JavaSignature sig = java::JavaSignature::parse(signature);
    if (!sig.valid) return false;
    if (java::typeOf(result) != sig.result) result = java::defaultValue(sig.result);
    Key key(java::JavaMethodTable::normalizeClassName(className), method, signature);
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->results[key] = result;
    }
    std::shared_ptr<State> state = _state;
    return java::JavaCalls::getInstance().add(
        className, method, signature, [state, key, className, method, signature](const java::JavaArgs& args) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->calls.push_back(Call{className, method, signature, args});
            return state->results[key];
        });
}

void JavaCallRecorder::setResult(const std::string& className, const std::string& method,
                                 const std::string& signature, java::JavaValue result) {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->results[Key(java::JavaMethodTable::normalizeClassName(className), method, signature)] =
        std::move(result);
}

void JavaCallRecorder::remove(const std::string& className, const std::string& method,
                              const std::string& signature) {
    java::JavaCalls::getInstance().remove(className, method, signature);
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->results.erase(Key(java::JavaMethodTable::normalizeClassName(className), method, signature));
}

std::vector<JavaCallRecorder::Call> JavaCallRecorder::calls() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->calls;
}

std::vector<JavaCallRecorder::Call> JavaCallRecorder::callsTo(const std::string& method) const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    std::vector<Call> out;
    for (const Call& call : _state->calls) {
        if (call.method == method) out.push_back(call);
    }
    return out;
}

std::size_t JavaCallRecorder::count(const std::string& method) const { return callsTo(method).size(); }

void JavaCallRecorder::clear() {
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->calls.clear();
}

}  // namespace testing
}  // namespace engine
