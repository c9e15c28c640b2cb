#pragma once

#include <jni.h>

#include <string>

#include "java/JavaValue.h"

// The JVM side of the Java border: the VM the library was loaded into, a JNIEnv for any thread, and the
// backend of java::JavaCalls that looks each static method up in the JVM and calls it.
namespace java {
namespace jni {

// Keeps the VM, remembers the class loader of the host activity class (so that threads without Java frames,
// whose FindClass sees only the system classes, still find the app's classes) and makes the JVM the
// fallback of java::JavaCalls. Called from JNI_OnLoad, on a thread attached to the VM.
void Install(JavaVM* vm, JNIEnv* env, const std::string& hostActivityClass);
// Takes the fallback away and forgets the VM (JNI_OnUnload).
void Uninstall();

JavaVM* Vm();
// The calling thread's JNIEnv; a thread that is not attached yet is attached as a daemon named
// "tessaly-native" and detached again when it ends. Null when no VM is installed or attaching fails.
JNIEnv* CurrentEnv();

// The class as a new local reference, through FindClass and then the remembered class loader; null, with no
// exception pending, when neither knows it. `className` may use dots or slashes.
jclass FindAppClass(JNIEnv* env, const std::string& className);

// One call of a static method, as java::JavaCalls makes it: the method is looked up first and a failed
// lookup clears the pending exception and skips the call (false). An exception thrown by the method is
// logged and cleared, and the result is the zero value. Local references made for the call are released.
bool CallStatic(const std::string& className, const std::string& method, const std::string& signature,
                const JavaArgs& args, JavaValue* result);

}  // namespace jni
}  // namespace java
