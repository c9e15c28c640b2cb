#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "java/JavaValue.h"

namespace java {

using JavaMethod = std::function<JavaValue(const JavaArgs& args)>;

// Takes the calls that no registered handler takes (on the device, the JNI layer that looks the method up in
// the JVM). The class name comes with slashes and the arguments fit the signature. Returns false when it
// cannot find the method either (the "lookup failed" path); otherwise sets *result and returns true.
using JavaFallback = std::function<bool(const std::string& className, const std::string& method,
                                        const std::string& signature, const JavaArgs& args, JavaValue* result)>;

// Outcome of a call across the border. `found` false is the "lookup failed" path: no method is registered under
// that class, name and signature, or the arguments do not fit the signature; nothing was called.
struct JavaCallResult {
    bool found = false;
    JavaValue value;

    explicit operator bool() const { return found; }
    // The result as T, or `fallback` when the call did not happen or returned another type.
    template <typename T>
    T as(T fallback = T()) const {
        const T* v = std::get_if<T>(&value);
        return (found && v) ? *v : fallback;
    }
};

// Methods keyed by (class, name, JNI signature), callable from any thread. Class names may be written with
// dots or slashes ("com.brennick.x.Y" and "com/brennick/x/Y" are the same class).
class JavaMethodTable {
public:
    JavaMethodTable() = default;
    JavaMethodTable(const JavaMethodTable&) = delete;
    JavaMethodTable& operator=(const JavaMethodTable&) = delete;

    // Registers or replaces; false when the signature cannot be carried or `handler` is empty.
    bool add(const std::string& className, const std::string& method, const std::string& signature,
             JavaMethod handler);
    // Registers a typed callable (a plain function or lambda whose parameters are the border types); false
    // when its parameter or result types do not fit the signature.
    template <typename F>
    bool addFunction(const std::string& className, const std::string& method, const std::string& signature,
                     F function);

    void remove(const std::string& className, const std::string& method, const std::string& signature);
    void removeClass(const std::string& className);
    void clear();
    bool has(const std::string& className, const std::string& method, const std::string& signature) const;

    // Installs or replaces the fallback (an empty one removes it); `clear` leaves it in place.
    void setFallback(JavaFallback fallback);

    // A registered handler, else the fallback. Either runs outside the table's lock, so it may call across the
    // border again.
    JavaCallResult call(const std::string& className, const std::string& method, const std::string& signature,
                        const JavaArgs& args) const;
    template <typename... A>
    JavaCallResult callWith(const std::string& className, const std::string& method, const std::string& signature,
                            A&&... args) const {
        return call(className, method, signature, makeArgs(std::forward<A>(args)...));
    }

    static std::string normalizeClassName(const std::string& className);

private:
    struct Entry {
        JavaSignature signature;
        JavaMethod handler;
    };
    using Key = std::tuple<std::string, std::string, std::string>;

    bool typesFit(const std::string& signature, const std::vector<JavaType>& params, JavaType result) const;

    mutable std::mutex _mutex;
    std::map<Key, Entry> _entries;
    JavaFallback _fallback;
};

namespace detail {

template <typename R, typename Tuple, typename F, std::size_t... I>
JavaMethod wrapTyped(F function, std::index_sequence<I...>) {
    return [function = std::move(function)](const JavaArgs& args) mutable -> JavaValue {
        if constexpr (std::is_void_v<R>) {
            function(std::get<std::tuple_element_t<I, Tuple>>(args[I])...);
            return JavaValue();
        } else {
            return toJavaValue(function(std::get<std::tuple_element_t<I, Tuple>>(args[I])...));
        }
    };
}

}  // namespace detail

template <typename F>
bool JavaMethodTable::addFunction(const std::string& className, const std::string& method,
                                  const std::string& signature, F function) {
    using Traits = detail::CallableTraits<std::remove_pointer_t<std::decay_t<F>>>;
    using R = typename Traits::Result;
    using Args = typename Traits::Args;
    constexpr std::size_t n = std::tuple_size_v<Args>;
    std::vector<JavaType> params;
    std::apply([&params](auto... tag) { (params.push_back(detail::JavaTypeOf<decltype(tag)>::value), ...); },
               Args());
    if (!typesFit(signature, params, detail::JavaTypeOf<std::decay_t<R>>::value)) return false;
    return add(className, method, signature,
               detail::wrapTyped<R, Args>(std::move(function), std::make_index_sequence<n>()));
}

}  // namespace java
