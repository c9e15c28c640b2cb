#pragma once

#include <jni.h>

#include <string>

#include "java/JavaValue.h"

// The border types in and out of JNI. Strings cross as UTF-16 (NewString, GetStringRegion), not through
// JNI's modified UTF-8, so that characters beyond the 16-bit range and embedded zeros survive; bytes that are
// not UTF-8 and unpaired surrogates become U+FFFD.
namespace java {
namespace jni {

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const char16_t* units, std::size_t count);

// A new local reference, or null with an exception pending (out of memory).
jstring NewJavaString(JNIEnv* env, const std::string& text);
// A null string gives "".
std::string ToUtf8(JNIEnv* env, jstring text);

// A new local reference, or null with an exception pending (out of memory, or more bytes than Java holds).
jbyteArray NewJavaBytes(JNIEnv* env, const ByteArray& bytes);
// A null array gives no bytes.
ByteArray ToBytes(JNIEnv* env, jbyteArray bytes);

}  // namespace jni
}  // namespace java
