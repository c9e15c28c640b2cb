/*
 * Keeps handlers in a map under class, method and signature, and runs them or the fallback for a
 * call. Registration and lookup normalize the class name first, so both spellings reach the same
 * entry. The lock covers the map and the fallback but not the code being called, and both argument
 * and result types are checked against the signature.
 */
#include "java/JavaMethodTable.h"

#include <algorithm>

namespace java {

std::string JavaMethodTable::normalizeClassName(const std::string& className) {
    std::string name = className;
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Types must be equal, with no widening: a function taking std::int32_t does not fit "(J)V".
bool JavaMethodTable::typesFit(const std::string& signature, const std::vector<JavaType>& params,
                               JavaType result) const {
    JavaSignature sig = JavaSignature::parse(signature);
    return sig.valid && sig.params == params && sig.result == result;
}

bool JavaMethodTable::add(const std::string& className, const std::string& method, const std::string& signature,
                          JavaMethod handler) {
    JavaSignature sig = JavaSignature::parse(signature);
    if (!sig.valid || !handler) return false;
    std::lock_guard<std::mutex> lock(_mutex);
    // The signature is part of the key, so overloads of one method stand side by side and only an
    // exact repeat replaces a handler.
    _entries[Key(normalizeClassName(className), method, signature)] = Entry{sig, std::move(handler)};
    return true;
}

void JavaMethodTable::remove(const std::string& className, const std::string& method,
                             const std::string& signature) {
    std::lock_guard<std::mutex> lock(_mutex);
    _entries.erase(Key(normalizeClassName(className), method, signature));
}

void JavaMethodTable::removeClass(const std::string& className) {
    std::string name = normalizeClassName(className);
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _entries.begin(); it != _entries.end();) {
        // erase returns the following element, so the loop never steps from an erased iterator.
        it = std::get<0>(it->first) == name ? _entries.erase(it) : std::next(it);
    }
}

void JavaMethodTable::setFallback(JavaFallback fallback) {
    std::lock_guard<std::mutex> lock(_mutex);
    _fallback = std::move(fallback);
}

void JavaMethodTable::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _entries.clear();
}

bool JavaMethodTable::has(const std::string& className, const std::string& method,
                          const std::string& signature) const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Looks at registered handlers only; a method that just the fallback could find gives false.
    return _entries.count(Key(normalizeClassName(className), method, signature)) != 0;
}

JavaCallResult JavaMethodTable::call(const std::string& className, const std::string& method,
                                     const std::string& signature, const JavaArgs& args) const {
    const std::string name = normalizeClassName(className);
    // Copies taken under the lock and used after it is released, so a handler may remove or
    // replace its own entry while it runs.
    Entry entry;
    JavaFallback fallback;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _entries.find(Key(name, method, signature));
        if (it != _entries.end()) {
            entry = it->second;
        } else if (_fallback) {
            fallback = _fallback;
        } else {
            return JavaCallResult();
        }
    }
    // No entry supplied a parsed signature here. One that does not parse stays invalid, fails the
    // argument check and never reaches the fallback.
    if (fallback) entry.signature = JavaSignature::parse(signature);
    // A call whose arguments do not fit the method is one JNI would not find either.
    if (!argumentsMatch(entry.signature, args)) return JavaCallResult();
    JavaCallResult result;
    if (entry.handler) {
        result.value = entry.handler(args);
        result.found = true;
    } else {
        result.found = fallback(name, method, signature, args, &result.value);
        if (!result.found) return JavaCallResult();
    }
    // Callers can rely on the declared type: if a handler under "()I" returns a string, the result
    // becomes int 0 and found stays true.
    if (typeOf(result.value) != entry.signature.result) result.value = defaultValue(entry.signature.result);
    return result;
}

}  // namespace java
