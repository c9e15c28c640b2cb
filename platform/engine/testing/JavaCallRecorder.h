#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "java/JavaValue.h"

namespace engine {
namespace testing {

// Stands in for Java static methods: each registered method records its calls and answers a set value.
// What the recorder registered is removed again at destruction; a method never registered takes the
// "lookup failed" path. Calls may come from any thread.
class JavaCallRecorder {
public:
    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        java::JavaArgs args;
    };

    JavaCallRecorder();
    ~JavaCallRecorder();
    JavaCallRecorder(const JavaCallRecorder&) = delete;
    JavaCallRecorder& operator=(const JavaCallRecorder&) = delete;

    // Registers the method; it answers `result` (the zero value of its return type when none is given).
    // False for a signature the border cannot carry.
    bool record(const std::string& className, const std::string& method, const std::string& signature,
                java::JavaValue result = java::JavaValue());
    void setResult(const std::string& className, const std::string& method, const std::string& signature,
                   java::JavaValue result);
    // Takes the method out again (the next call fails its lookup).
    void remove(const std::string& className, const std::string& method, const std::string& signature);

    std::vector<Call> calls() const;
    std::vector<Call> callsTo(const std::string& method) const;
    std::size_t count(const std::string& method) const;
    void clear();

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    // Shared with the registered handlers, so a call in flight on another thread outlives the recorder safely.
    struct State {
        std::mutex mutex;
        std::vector<Call> calls;
        std::map<Key, java::JavaValue> results;
    };
    std::shared_ptr<State> _state;
};

}  // namespace testing
}  // namespace engine
