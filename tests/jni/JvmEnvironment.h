#pragma once

#include <jni.h>

#include <string>
#include <vector>

// The one JVM of a JNI test program, started before the first test with -Xcheck:jni. The Java stand-ins
// and the test classes are loaded through a class loader of their own, as an app's classes are on the
// device, so that threads without Java frames find them only through the JNI layer's remembered loader.
// Loading the host activity class loads the core's natives (System.loadLibrary finds them in this program).
namespace jvmtest {

// The main thread's JNIEnv.
JNIEnv* Env();
// A class of the stand-ins or the test classes ("com.tessaly.app.AppActivity"); a global reference.
jclass Class(const char* dottedName);

// Every line the JVM has printed (its warnings included), and those that -Xcheck:jni printed about misuse of
// JNI (leaked local references, calls with an exception pending and the like).
std::vector<std::string> Output();
std::vector<std::string> JniWarnings();

// A Java string made from UTF-16, without the conversion under test.
jstring NewUtf16(JNIEnv* env, const std::u16string& text);
// A String[] of ASCII texts, as the stand-ins' call logs hand them out.
std::vector<std::string> AsciiStrings(JNIEnv* env, jobjectArray array);

// Static methods of the Java classes, called from the main thread; an exception fails the test.
std::vector<std::string> TakeCalls(const char* className);
std::string CallString(const char* className, const char* method, const char* signature, ...);
jint CallInt(const char* className, const char* method, const char* signature, ...);
jboolean CallBoolean(const char* className, const char* method, const char* signature, ...);
void CallVoid(const char* className, const char* method, const char* signature, ...);

}  // namespace jvmtest
