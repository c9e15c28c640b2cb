/*
 * Lets Java call the core's natives, by export name and by registration. Each export converts its
 * arguments and runs the C++ function of the same name inside Guarded, which logs an exception and
 * returns instead of letting it through. JNI_OnLoad installs the JVM bridge first and then, if the
 * host activity class is not the default one, binds the AppActivity exports to that class too,
 * from the table at the end. A new AppActivity native therefore needs an export, and also a table
 * entry if it is to work under another host class.
 */
#include "java/jni/JniNatives.h"

#include <exception>

#include "base/Spew.h"
#include "chat/VoiceUtil.h"
#include "encoder/Mp3Encoder.h"
#include "fable/VideoPlayerLayer.h"
#include "host/AndroidDialog.h"
#include "java/JavaCalls.h"
#include "java/jni/JniBridge.h"
#include "java/jni/JniConvert.h"
#include "login/scene/StartScene.h"
#include "natives/HostNatives.h"
#include "network/NetworkHelperNatives.h"
#include "util/JniUtil.h"

// Every export is in this one file, beside JNI_OnLoad, so that linking the static library keeps them all.

namespace {

using java::jni::ToBytes;
using java::jni::ToUtf8;

// A C++ exception must not unwind into the JVM's frames: it is logged and the native returns `fallback`.
template <typename R, typename F>
R Guarded(const char* native, R fallback, F&& body) {
    try {
        // The arguments are converted inside the body as well, so a failed allocation in ToUtf8 or
        // ToBytes is caught here too.
        return body();
    } catch (const std::exception& e) {
        Warning("JNI: native %s failed: %s\n", native, e.what());
    } catch (...) {
        // Reached by thrown values that do not derive from std::exception and so carry no message
        // to log.
        Warning("JNI: native %s failed\n", native);
    }
    return fallback;
}

// For natives without a result: the body is wrapped to return a dummy 0, so that the handlers
// above serve both forms. The number of arguments picks the overload.
template <typename F>
void Guarded(const char* native, F&& body) {
    Guarded(native, 0, [&] {
        body();
        return 0;
    });
}

}  // namespace

// Natives of one shape (no argument, one or two strings), forwarded to the C++ native of the same name.
#define TESSALY_NATIVE_V(javaClass, native) \
    JNIEXPORT void JNICALL Java_##javaClass##_##native(JNIEnv*, jclass) { Guarded(#native, [] { native(); }); }
// The class is written with underscores because JNI export names use them in place of dots:
// com_tessaly_app_AppActivity and nativeSetVersion give
// Java_com_tessaly_app_AppActivity_nativeSetVersion. An underscore within a Java name would have
// to be written as _1.
#define TESSALY_NATIVE_S(javaClass, native)                                          \
    JNIEXPORT void JNICALL Java_##javaClass##_##native(JNIEnv* env, jclass, jstring a) { \
        Guarded(#native, [&] { native(ToUtf8(env, a)); });                             \
    }
#define TESSALY_NATIVE_SS(javaClass, native)                                                     \
    JNIEXPORT void JNICALL Java_##javaClass##_##native(JNIEnv* env, jclass, jstring a, jstring b) { \
        Guarded(#native, [&] { native(ToUtf8(env, a), ToUtf8(env, b)); });                         \
    }

extern "C" {

// com.brennick.framework.network.NetworkHelper

JNIEXPORT void JNICALL Java_com_brennick_framework_network_NetworkHelper_nativeOnConnect(JNIEnv* env, jclass,
                                                                                        jstring name) {
    // The unqualified name is the core's function; the export differs from it by its long prefix,
    // so this does not call itself.
    Guarded("nativeOnConnect", [&] { nativeOnConnect(ToUtf8(env, name)); });
}

JNIEXPORT void JNICALL Java_com_brennick_framework_network_NetworkHelper_nativeOnDisconnect(JNIEnv* env, jclass,
                                                                                           jstring name, jint code) {
    Guarded("nativeOnDisconnect", [&] { nativeOnDisconnect(ToUtf8(env, name), code); });
}

JNIEXPORT void JNICALL Java_com_brennick_framework_network_NetworkHelper_nativeOnDataArrived(JNIEnv* env, jclass,
                                                                                            jstring name,
                                                                                            jbyteArray data) {
    // ToBytes copies the array, so the core does not depend on the Java object after the call.
    Guarded("nativeOnDataArrived", [&] { nativeOnDataArrived(ToUtf8(env, name), ToBytes(env, data)); });
}

// The spelling "Arrieved" is part of the symbol the VM looks for, so it must equal the method name
// in the Java class and cannot be changed on this side alone.
JNIEXPORT void JNICALL Java_com_brennick_framework_network_NetworkHelper_nativeOnPacketArrieved(
    JNIEnv* env, jclass, jstring name, jint opcode, jint subCmd, jbyteArray body) {
    Guarded("nativeOnPacketArrieved",
            [&] { nativeOnPacketArrieved(ToUtf8(env, name), opcode, subCmd, ToBytes(env, body)); });
}

// com.tessaly.engine.EngineHandler

JNIEXPORT void JNICALL Java_com_tessaly_engine_EngineHandler_nativeMessageButtonClick(JNIEnv*, jclass, jint index) {
    Guarded("nativeMessageButtonClick", [&] { nativeMessageButtonClick(index); });
}

// com.tessaly.app.AppActivity

TESSALY_NATIVE_S(com_tessaly_app_AppActivity, nativeSetInitParam)
TESSALY_NATIVE_S(com_tessaly_app_AppActivity, nativeSetLoginToken)
TESSALY_NATIVE_S(com_tessaly_app_AppActivity, nativeOnRegisterPushSuccess)
TESSALY_NATIVE_S(com_tessaly_app_AppActivity, nativeSetVersion)
TESSALY_NATIVE_SS(com_tessaly_app_AppActivity, nativeChangeState)
TESSALY_NATIVE_SS(com_tessaly_app_AppActivity, nativeAPIReturn)
TESSALY_NATIVE_V(com_tessaly_app_AppActivity, setStateStart)
TESSALY_NATIVE_V(com_tessaly_app_AppActivity, setStateStop)
TESSALY_NATIVE_V(com_tessaly_app_AppActivity, nativeOnScreenOn)
TESSALY_NATIVE_V(com_tessaly_app_AppActivity, nativeOnScreenOff)
TESSALY_NATIVE_V(com_tessaly_app_AppActivity, nativeOnUserPresent)
TESSALY_NATIVE_V(com_tessaly_app_AppActivity, nativeWebViewActivityClosed)
TESSALY_NATIVE_S(com_tessaly_app_AppActivity, nativeScanQRCodeActivityClosed)
TESSALY_NATIVE_S(com_tessaly_app_AppActivity, nativeSetBuddyType)
TESSALY_NATIVE_S(com_tessaly_app_AppActivity, nativeOnResume)

JNIEXPORT void JNICALL Java_com_tessaly_app_AppActivity_nativeSetUpdateInfo(JNIEnv*, jclass, jint state) {
    Guarded("nativeSetUpdateInfo", [&] { nativeSetUpdateInfo(state); });
}

JNIEXPORT void JNICALL Java_com_tessaly_app_AppActivity_nativeVoiceListeningDone(JNIEnv* env, jclass, jstring text,
                                                                                 jbyteArray data) {
    // Null text or data from Java arrives as an empty string or an empty byte array.
    Guarded("nativeVoiceListeningDone", [&] { nativeVoiceListeningDone(ToUtf8(env, text), ToBytes(env, data)); });
}

JNIEXPORT jint JNICALL Java_com_tessaly_app_AppActivity_initEncoder(JNIEnv*, jclass, jint channels, jint sampleRate,
                                                                    jint bitrate, jint mode, jint quality) {
    // The fallback fixes the result type as jint, and -1 is what Java gets when the encoder
    // throws.
    return Guarded("initEncoder", jint{-1},
                   [&] { return initEncoder(channels, sampleRate, bitrate, mode, quality); });
}

JNIEXPORT jint JNICALL Java_com_tessaly_app_AppActivity_encodeFile(JNIEnv* env, jclass, jstring source,
                                                                   jstring target) {
    return Guarded("encodeFile", jint{-1}, [&] { return encodeFile(ToUtf8(env, source), ToUtf8(env, target)); });
}

JNIEXPORT void JNICALL Java_com_tessaly_app_AppActivity_destroyEncoder(JNIEnv*, jclass) {
    Guarded("destroyEncoder", [] { destroyEncoder(); });
}

// com.brennick.webserver.admin.GetFile

TESSALY_NATIVE_S(com_brennick_webserver_admin_GetFile, nativeDownloadFileForWebServer)

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    // The VM calls this on an attached thread, so a failure means that it does not support this
    // version. JNI_ERR makes the loading of the library fail.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    const std::string host = GetHostActivityClass();
    // Has to come before the registration below, which may need the class loader stored here to
    // find the host class.
    java::jni::Install(vm, env, host);
    // Both names are normalized so that dots against slashes do not count as a difference. For the
    // default class the VM finds the exports by their names, and no registration is needed.
    if (java::JavaMethodTable::normalizeClassName(host) !=
        java::JavaMethodTable::normalizeClassName(kDefaultHostActivityClass)) {
        java::jni::RegisterHostActivityNatives(env, host);
    }
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { java::jni::Uninstall(); }

}  // extern "C"

namespace java {
namespace jni {

namespace {

// The fields of a JNINativeMethod, but with const strings so that the table can be built from
// literals.
struct Native {
    const char* name;
    const char* signature;
    void* function;
};

// The macro argument serves both as the Java method name and as the end of the export's name, so a
// registered method runs the same function as the default class.
#define TESSALY_HOST_NATIVE(native, signature) \
    {#native, signature, reinterpret_cast<void*>(&Java_com_tessaly_app_AppActivity_##native)}

// JNI notation: argument types in parentheses, then the result, with V for void.
constexpr const char* kS = "(Ljava/lang/String;)V";
constexpr const char* kSS = "(Ljava/lang/String;Ljava/lang/String;)V";

// Each signature must agree with the parameters of its export after env and class: "(IIIII)I"
// stands for the five jints and the jint result of initEncoder. RegisterNatives checks name and
// signature against the Java class but cannot check them against the function pointer.
const Native kHostActivityNatives[] = {
    TESSALY_HOST_NATIVE(nativeSetInitParam, kS),
    TESSALY_HOST_NATIVE(nativeSetLoginToken, kS),
    TESSALY_HOST_NATIVE(nativeOnRegisterPushSuccess, kS),
    TESSALY_HOST_NATIVE(nativeSetVersion, kS),
    TESSALY_HOST_NATIVE(nativeChangeState, kSS),
    TESSALY_HOST_NATIVE(nativeAPIReturn, kSS),
    TESSALY_HOST_NATIVE(setStateStart, "()V"),
    TESSALY_HOST_NATIVE(setStateStop, "()V"),
    TESSALY_HOST_NATIVE(nativeOnScreenOn, "()V"),
    TESSALY_HOST_NATIVE(nativeOnScreenOff, "()V"),
    TESSALY_HOST_NATIVE(nativeOnUserPresent, "()V"),
    TESSALY_HOST_NATIVE(nativeWebViewActivityClosed, "()V"),
    TESSALY_HOST_NATIVE(nativeScanQRCodeActivityClosed, kS),
    TESSALY_HOST_NATIVE(nativeSetUpdateInfo, "(I)V"),
    TESSALY_HOST_NATIVE(nativeSetBuddyType, kS),
    TESSALY_HOST_NATIVE(nativeOnResume, kS),
    TESSALY_HOST_NATIVE(nativeVoiceListeningDone, "(Ljava/lang/String;[B)V"),
    TESSALY_HOST_NATIVE(initEncoder, "(IIIII)I"),
    TESSALY_HOST_NATIVE(encodeFile, "(Ljava/lang/String;Ljava/lang/String;)I"),
    TESSALY_HOST_NATIVE(destroyEncoder, "()V"),
};

}  // namespace

int RegisterHostActivityNatives(JNIEnv* env, const std::string& className) {
    jclass cls = FindAppClass(env, className);
    if (!cls) {
        // FindAppClass leaves no exception pending, so returning here lets the library finish
        // loading.
        Warning("JNI: host activity class %s not found; its natives are not bound\n", className.c_str());
        return 0;
    }
    int bound = 0;
    // One at a time: a method the class does not declare fails only its own binding.
    for (const Native& n : kHostActivityNatives) {
        const JNINativeMethod method{const_cast<char*>(n.name), const_cast<char*>(n.signature), n.function};
        if (env->RegisterNatives(cls, &method, 1) == JNI_OK) {
            ++bound;
        } else {
            // A method that is not declared leaves NoSuchMethodError pending, which must be gone
            // before the next RegisterNatives.
            env->ExceptionClear();
        }
    }
    // The bindings belong to the class itself and outlast this reference.
    env->DeleteLocalRef(cls);
    return bound;
}

}  // namespace jni
}  // namespace java
