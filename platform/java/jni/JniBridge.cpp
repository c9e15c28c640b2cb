/*
 * Carries a request for a static Java method from the core into the JVM and brings the result back
 * as a JavaValue. Install stores the VM and a global reference to the host activity's class
 * loader, then makes CallStatic the fallback of JavaCalls. A call then runs on the asking thread:
 * CurrentEnv finds or attaches its JNIEnv, FindAppClass resolves the class, ToJValue converts the
 * arguments and LocalRefs drops the references made on the way. Threads share the loader under a
 * mutex and the VM through an atomic pointer. Uninstall takes this down in the reverse order.
 */
#include "java/jni/JniBridge.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "base/Spew.h"
#include "java/JavaCalls.h"
#include "java/jni/JniConvert.h"

namespace java {
namespace jni {

namespace {

#ifdef __ANDROID__
using EnvOut = JNIEnv**;
#else
using EnvOut = void**;
#endif

constexpr jint kVersion = JNI_VERSION_1_6;

// Both pointers are replaced together under the mutex, so a loader that is set comes with a
// loadClass ID that fits it.
struct State {
    std::mutex mutex;
    jobject loader = nullptr;  // global reference
    jmethodID loadClass = nullptr;
};

State& state() {
    static State* s = new State();  // used by threads that may outlive static destruction
    return *s;
}

// Read without the state mutex; null means not installed, and CurrentEnv then gives null.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that CurrentEnv attached, when the thread ends.
struct AttachedThread {
    // Stays null on a thread that was attached by someone else, so such a thread is not detached
    // from here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Local references made for one call, released when it is over (also with an exception pending).
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : m_env(env) {}
    ~LocalRefs() {
        // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending. On
        // a native thread no returning Java frame would free these references.
        for (jobject ref : m_refs) m_env->DeleteLocalRef(ref);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;

    template <typename T>
    T add(T ref) {
        // Null is passed through unrecorded, so a lookup can be wrapped in add and tested
        // afterwards.
        if (ref) m_refs.push_back(ref);
        return ref;
    }

private:
    JNIEnv* m_env;
    std::vector<jobject> m_refs;
};

// ClassLoader.loadClass wants "java.lang.String" where FindClass wants "java/lang/String".
std::string Dotted(std::string name) {
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

// The argument as a jvalue; false (with nothing pending) when a Java object for it cannot be made.
bool ToJValue(JNIEnv* env, const JavaValue& arg, LocalRefs& refs, jvalue* out) {
    // Primitives return at once; the two object cases break out to the shared null check below.
    switch (typeOf(arg)) {
        case JavaType::Boolean: out->z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE; return true;
        case JavaType::Int: out->i = std::get<std::int32_t>(arg); return true;
        case JavaType::Long: out->j = std::get<std::int64_t>(arg); return true;
        case JavaType::Float: out->f = std::get<float>(arg); return true;
        case JavaType::Double: out->d = std::get<double>(arg); return true;
        case JavaType::String: out->l = refs.add(NewJavaString(env, std::get<std::string>(arg))); break;
        case JavaType::Bytes: out->l = refs.add(NewJavaBytes(env, std::get<ByteArray>(arg))); break;
        case JavaType::Void: return false;
    }
    if (out->l) return true;
    env->ExceptionClear();
    return false;
}

}  // namespace

void Install(JavaVM* vm, JNIEnv* env, const std::string& hostActivityClass) {
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        LocalRefs refs(env);
        // Each lookup runs only if the one before it succeeded, because a failed one leaves an
        // exception pending and further lookups are not allowed until it is cleared.
        jclass host = refs.add(env->FindClass(JavaMethodTable::normalizeClassName(hostActivityClass).c_str()));
        jclass classClass = host ? refs.add(env->FindClass("java/lang/Class")) : nullptr;
        jclass loaderClass = classClass ? refs.add(env->FindClass("java/lang/ClassLoader")) : nullptr;
        jmethodID getClassLoader =
            loaderClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
        loadClass = getClassLoader
                        ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;")
                        : nullptr;
        jobject hostLoader = loadClass ? refs.add(env->CallObjectMethod(host, getClassLoader)) : nullptr;
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            hostLoader = nullptr;
        }
        if (hostLoader) {
            // The local reference ends with this block and belongs to this thread; other threads
            // need a global one.
            loader = env->NewGlobalRef(hostLoader);
        } else {
            Warning("JNI: no class loader of %s; app classes are found through FindClass only\n",
                    hostActivityClass.c_str());
        }
    }
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // A repeated Install replaces the earlier loader instead of leaking its global reference.
        if (s.loader) env->DeleteGlobalRef(s.loader);
        s.loader = loader;
        s.loadClass = loader ? loadClass : nullptr;
    }
    // Stored before the fallback is set, so a call that arrives through it already finds the VM.
    g_vm.store(vm);
    JavaCalls::getInstance().setFallback(&CallStatic);
}

void Uninstall() {
    JavaCalls::getInstance().setFallback(nullptr);
    // Has to run before g_vm is cleared: without an env the global reference could not be deleted.
    JNIEnv* env = CurrentEnv();
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.loader && env) env->DeleteGlobalRef(s.loader);
        s.loader = nullptr;
        s.loadClass = nullptr;
    }
    g_vm.store(nullptr);
}

JavaVM* Vm() { return g_vm.load(); }

JNIEnv* CurrentEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), kVersion);
    if (got == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; an unsupported version, for one, cannot.
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{kVersion, const_cast<char*>("tessaly-native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<EnvOut>(&env), &args) != JNI_OK) return nullptr;
    // Set only after a successful attach, which arms the detach at the end of the thread.
    t_attached.vm = vm;
    return env;
}

jclass FindAppClass(JNIEnv* env, const std::string& className) {
    const std::string slashed = JavaMethodTable::normalizeClassName(className);
    jclass found = env->FindClass(slashed.c_str());
    if (found) return found;
    env->ExceptionClear();

    State& s = state();
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // The local reference keeps the loader alive once the lock is gone, even if the global one
        // is deleted meanwhile. The lock is not held during loadClass, which runs Java code.
        if (s.loader) loader = env->NewLocalRef(s.loader);
        loadClass = s.loadClass;
    }
    if (!loader) return nullptr;
    LocalRefs refs(env);
    refs.add(loader);
    jstring name = refs.add(NewJavaString(env, Dotted(slashed)));
    jobject loaded = name ? env->CallObjectMethod(loader, loadClass, name) : nullptr;
    // Covers a name string that could not be made as well as a class the loader does not know.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (loaded) env->DeleteLocalRef(loaded);
        return nullptr;
    }
    return static_cast<jclass>(loaded);
}

bool CallStatic(const std::string& className, const std::string& method, const std::string& signature,
                const JavaArgs& args, JavaValue* result) {
    const JavaSignature sig = JavaSignature::parse(signature);
    if (!argumentsMatch(sig, args)) return false;
    JNIEnv* env = CurrentEnv();
    if (!env) return false;

    LocalRefs refs(env);
    jclass cls = refs.add(FindAppClass(env, className));
    if (!cls) return false;
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        return false;
    }
    // Zeroed slots, one for each argument; the objects they point to live in refs until the call
    // is over.
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!ToJValue(env, args[i], refs, &values[i])) {
            Warning("JNI: the arguments of %s.%s could not be made; not called\n", className.c_str(), method.c_str());
            return false;
        }
    }

    const jvalue* argv = values.data();
    jvalue ret{};
    // JNI has one call function for each kind of result; strings and byte arrays both come back as
    // objects.
    switch (sig.result) {
        case JavaType::Void: env->CallStaticVoidMethodA(cls, id, argv); break;
        case JavaType::Boolean: ret.z = env->CallStaticBooleanMethodA(cls, id, argv); break;
        case JavaType::Int: ret.i = env->CallStaticIntMethodA(cls, id, argv); break;
        case JavaType::Long: ret.j = env->CallStaticLongMethodA(cls, id, argv); break;
        case JavaType::Float: ret.f = env->CallStaticFloatMethodA(cls, id, argv); break;
        case JavaType::Double: ret.d = env->CallStaticDoubleMethodA(cls, id, argv); break;
        case JavaType::String:
        case JavaType::Bytes: ret.l = refs.add(env->CallStaticObjectMethodA(cls, id, argv)); break;
    }
    // Checked before ret is used, since the value of a call that threw means nothing.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        Warning("JNI: %s.%s%s ended with an exception\n", className.c_str(), method.c_str(), signature.c_str());
        *result = defaultValue(sig.result);
        // True because the method was reached; false is kept for calls that were not made.
        return true;
    }
    switch (sig.result) {
        case JavaType::Void: *result = JavaValue(); break;
        case JavaType::Boolean: *result = JavaValue(ret.z != JNI_FALSE); break;
        case JavaType::Int: *result = JavaValue(static_cast<std::int32_t>(ret.i)); break;
        case JavaType::Long: *result = JavaValue(static_cast<std::int64_t>(ret.j)); break;
        case JavaType::Float: *result = JavaValue(static_cast<float>(ret.f)); break;
        case JavaType::Double: *result = JavaValue(static_cast<double>(ret.d)); break;
        // A null from Java becomes an empty string here, and an empty array in the next case.
        case JavaType::String: *result = JavaValue(ToUtf8(env, static_cast<jstring>(ret.l))); break;
        case JavaType::Bytes: *result = JavaValue(ToBytes(env, static_cast<jbyteArray>(ret.l))); break;
    }
    return true;
}

}  // namespace jni
}  // namespace java
