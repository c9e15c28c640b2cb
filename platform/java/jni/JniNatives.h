#pragma once

#include <jni.h>

#include <string>

// Java to core: every native method of the Java classes is exported under its JNI name
// (Java_<class>_<method>) and forwards to the plain C++ native of the same name, converting the arguments
// (strings as UTF-8). JNI_OnLoad installs the JVM as the backend of java::JavaCalls.
//
// The classes: the host activity "com.tessaly.app.AppActivity", the socket class
// "com.brennick.framework.network.NetworkHelper", the engine's handler class "com.tessaly.engine.EngineHandler"
// and the local web server's "com.brennick.webserver.admin.GetFile". All natives are static methods.
namespace java {
namespace jni {

// Binds the host activity's natives to a host activity class of another name (RegisterNatives); natives
// that the class does not declare are skipped. Returns how many were bound.
int RegisterHostActivityNatives(JNIEnv* env, const std::string& className);

}  // namespace jni
}  // namespace java
