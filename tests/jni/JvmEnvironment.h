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
jmethodID StaticMethod(const char* className, const char* method, const char* signature);
void ExpectNoException(const char* what);

template <typename R, typename... A>
R CallStatic(R (JNIEnv::*call)(jclass, jmethodID, ...), const char* className, const char* method,
             const char* signature, A... args) {
    struct Check {
        const char* what;
        ~Check() { ExpectNoException(what); }
    } check{method};
    jmethodID id = StaticMethod(className, method, signature);
    return (Env()->*call)(Class(className), id, args...);
}
template <typename... A>
jint CallInt(const char* className, const char* method, const char* signature, A... args) {
    return CallStatic(&JNIEnv::CallStaticIntMethod, className, method, signature, args...);
}
template <typename... A>
jboolean CallBoolean(const char* className, const char* method, const char* signature, A... args) {
    return CallStatic(&JNIEnv::CallStaticBooleanMethod, className, method, signature, args...);
}
template <typename... A>
void CallVoid(const char* className, const char* method, const char* signature, A... args) {
    CallStatic(&JNIEnv::CallStaticVoidMethod, className, method, signature, args...);
}
// A String result, through the JNI layer's conversion.
std::string TakeString(jobject result);
template <typename... A>
std::string CallString(const char* className, const char* method, const char* signature, A... args) {
    return TakeString(CallStatic(&JNIEnv::CallStaticObjectMethod, className, method, signature, args...));
}
// The stand-in's call log (takeCalls()).
std::vector<std::string> TakeCalls(const char* className);

}  // namespace jvmtest
