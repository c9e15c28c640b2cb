/*
 * Converts strings and byte arrays between the core's types and Java objects. Text passes through
 * a wide string of code points: Utf8ToUtf16 splits those above 0xFFFF into surrogate pairs and
 * Utf16ToUtf8 joins them again, while Vesk handles the UTF-8 side. The functions that make Java
 * objects return null with an exception pending on failure, which their caller has to clear or let
 * through.
 */
#include "java/jni/JniConvert.h"

#include <climits>

#include "vesk/Vesk.h"

namespace java {
namespace jni {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void ThrowOutOfMemory(JNIEnv* env, const char* message) {
    // Raises the same error as a failed JNI allocation, so callers have one kind of failure to
    // handle.
    jclass error = env->FindClass("java/lang/OutOfMemoryError");
    if (!error) return;  // FindClass left its own error pending
    env->ThrowNew(error, message);
    env->DeleteLocalRef(error);
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& text) {
    std::wstring codePoints;
    Vesk::UTF_8StringToUnicodeString(text, codePoints);
    std::u16string out;
    out.reserve(codePoints.size());
    for (wchar_t c : codePoints) {
        const char32_t cp = static_cast<char32_t>(c);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D, its lower ten bits
            // 0x200 give 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(const char16_t* units, std::size_t count) {
    std::wstring codePoints;
    codePoints.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t u = units[i];
        // The bound is tested before looking ahead, so a high surrogate in last place counts as
        // unpaired. A pair consumes two units through the ++i.
        if (IsHighSurrogate(u) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            u = kReplacement;
        }
        codePoints += static_cast<wchar_t>(u);
    }
    return Vesk::WideToUTF8(codePoints);
}

jstring NewJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = Utf8ToUtf16(text);
    // jsize is a signed 32-bit type, so a larger count would not survive the cast below.
    if (units.size() > static_cast<std::size_t>(INT_MAX)) {
        ThrowOutOfMemory(env, "text too long for a Java string");
        return nullptr;
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string ToUtf8(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    // With length 0 this is the address of the string's terminator, which is valid, and nothing is
    // copied.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    return Utf16ToUtf8(units.data(), units.size());
}

jbyteArray NewJavaBytes(JNIEnv* env, const ByteArray& bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        ThrowOutOfMemory(env, "too many bytes for a Java array");
        return nullptr;
    }
    const jsize length = static_cast<jsize>(bytes.size());
    jbyteArray array = env->NewByteArray(length);
    // An empty vector may have a null data pointer, so an empty array is left as created.
    if (array && length > 0) env->SetByteArrayRegion(array, 0, length, bytes.data());
    return array;
}

ByteArray ToBytes(JNIEnv* env, jbyteArray bytes) {
    if (!bytes) return ByteArray();
    const jsize length = env->GetArrayLength(bytes);
    ByteArray out(static_cast<std::size_t>(length));
    if (length > 0) env->GetByteArrayRegion(bytes, 0, length, out.data());
    return out;
}

}  // namespace jni
}  // namespace java
