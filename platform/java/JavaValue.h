#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace java {

// The values that cross the Java border, one C++ type per JNI type the app uses:
//   Z bool, I std::int32_t, J std::int64_t, F float, D double, Ljava/lang/String; std::string (UTF-8; a null
//   string arrives as ""), [B ByteArray, V nothing (std::monostate).
using ByteArray = std::vector<std::int8_t>;
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, ByteArray>;
using JavaArgs = std::vector<JavaValue>;

enum class JavaType { Void, Boolean, Int, Long, Float, Double, String, Bytes };

// A parsed JNI method signature such as "(Ljava/lang/String;I)V"; `valid` is false for text that is not a
// signature or that uses a type the border does not carry.
struct JavaSignature {
    bool valid = false;
    std::vector<JavaType> params;
    JavaType result = JavaType::Void;

    static JavaSignature parse(const std::string& text);
};

JavaType typeOf(const JavaValue& value);
// The zero value of a type (false, 0, "", empty array).
JavaValue defaultValue(JavaType type);
bool argumentsMatch(const JavaSignature& signature, const JavaArgs& args);

inline JavaValue toJavaValue(bool v) { return JavaValue(v); }
inline JavaValue toJavaValue(std::int32_t v) { return JavaValue(v); }
inline JavaValue toJavaValue(std::int64_t v) { return JavaValue(v); }
inline JavaValue toJavaValue(float v) { return JavaValue(v); }
inline JavaValue toJavaValue(double v) { return JavaValue(v); }
inline JavaValue toJavaValue(const char* v) { return JavaValue(std::string(v ? v : "")); }
inline JavaValue toJavaValue(std::string v) { return JavaValue(std::move(v)); }
inline JavaValue toJavaValue(ByteArray v) { return JavaValue(std::move(v)); }
inline JavaValue toJavaValue(JavaValue v) { return v; }

template <typename... A>
JavaArgs makeArgs(A&&... args) {
    return JavaArgs{toJavaValue(std::forward<A>(args))...};
}

namespace detail {

template <typename T>
struct JavaTypeOf;
template <>
struct JavaTypeOf<bool> : std::integral_constant<JavaType, JavaType::Boolean> {};
template <>
struct JavaTypeOf<std::int32_t> : std::integral_constant<JavaType, JavaType::Int> {};
template <>
struct JavaTypeOf<std::int64_t> : std::integral_constant<JavaType, JavaType::Long> {};
template <>
struct JavaTypeOf<float> : std::integral_constant<JavaType, JavaType::Float> {};
template <>
struct JavaTypeOf<double> : std::integral_constant<JavaType, JavaType::Double> {};
template <>
struct JavaTypeOf<std::string> : std::integral_constant<JavaType, JavaType::String> {};
template <>
struct JavaTypeOf<ByteArray> : std::integral_constant<JavaType, JavaType::Bytes> {};
template <>
struct JavaTypeOf<void> : std::integral_constant<JavaType, JavaType::Void> {};

template <typename F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};
template <typename R, typename... A>
struct CallableTraits<R(A...)> : CallableTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...)> : CallableTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const> : CallableTraits<R (*)(A...)> {};

}  // namespace detail

}  // namespace java
