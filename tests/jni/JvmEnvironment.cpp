/*
 * Runs one JVM inside the test program and gives the tests access to its classes. A GoogleTest
 * environment starts it before the first test, builds a class loader over two jars and loads the
 * host activity class. The JVM prints through a hook that collects whole lines, and these are
 * searched for JNI warnings after the last test. One shared state holds the JVM, the main thread's
 * JNIEnv, the loader, the class cache and the output, so the helpers work only once the
 * environment is set up.
 */
#include "JvmEnvironment.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

#include "java/jni/JniConvert.h"

// The JVM uses SIGSEGV, SIGBUS and SIGFPE itself (null checks, safepoints), so AddressSanitizer must leave
// them to it; what the JVM and the JDK's libraries allocate lives as long as the process.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1";
}
// The JVM is not built for ThreadSanitizer: what the C library does for it (memset, mutexes over its own
// memory) is not a race of ours. Synchronisation through its mutexes still counts.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
// The literals are joined at compile time, so TESSALY_JDK_LIB_DIR must be defined as a quoted
// string.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:" TESSALY_JDK_LIB_DIR "\n"; }

// The core's library as System.loadLibrary("tessaly") finds it when it is part of the program.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_tessaly(JavaVM* vm, void* reserved) {
    // A library linked into the program must report at least JNI 1.8 from its own JNI_OnLoad_
    // function, so any successful result is turned into that version and only an error is passed
    // on.
    return JNI_OnLoad(vm, reserved) == JNI_ERR ? JNI_ERR : JNI_VERSION_1_8;
}

namespace jvmtest {

namespace {

// outputMutex guards only partial and lines, which Print may change from any JVM thread. The other
// fields have no lock and belong to the main thread; env in particular is valid on that thread
// alone.
struct State {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jobject loader = nullptr;
    std::map<std::string, jclass> classes;
    std::mutex outputMutex;
    std::string partial;
    std::vector<std::string> lines;
};

State& state() {
    // Never freed, so Print still has its state if the JVM prints while the program's static
    // objects are being destroyed.
    static State* s = new State();
    return *s;
}

jint JNICALL Print(FILE* stream, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // A longer message is cut to 4095 characters here, while n is still the full length, as
    // vsnprintf reports it.
    char buffer[4096];
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    std::fputs(buffer, stream ? stream : stderr);
    State& s = state();
    std::lock_guard<std::mutex> lock(s.outputMutex);
    s.partial += buffer;
    // A call may bring part of a line or several lines. With "x" held over, the text "a\nb"
    // completes the line "xa" and leaves "b" for the next call.
    for (std::size_t end; (end = s.partial.find('\n')) != std::string::npos;) {
        s.lines.push_back(s.partial.substr(0, end));
        s.partial.erase(0, end + 1);
    }
    return n;
}

// The exception is cleared because most JNI functions may not be called while one is pending. The
// failure is not fatal, so the caller carries on and may hold a null result.
void CheckNoException(JNIEnv* env, const char* what) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << what << " threw";
    }
}

// Goes through File.toURI because that escapes characters such as spaces, which File.toURL leaves
// as they are. The local references made here are left to the caller's local frame.
jobject UrlOf(JNIEnv* env, const char* path) {
    jclass fileClass = env->FindClass("java/io/File");
    jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                  env->NewStringUTF(path));
    CheckNoException(env, "new File");
    jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    CheckNoException(env, "File.toURI");
    jclass uriClass = env->FindClass("java/net/URI");
    jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    CheckNoException(env, "URI.toURL");
    return url;
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        State& s = state();
        // The last entry is a hook, not a flag: its second member is the function through which
        // the JVM prints. The vector must live until JNI_CreateJavaVM returns, as args only points
        // into it.
        std::vector<JavaVMOption> options = {
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Djava.class.path="), nullptr},
            {const_cast<char*>("-Xmx128m"), nullptr},
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&Print)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        // An option the JVM does not know makes the start fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        const jint created = JNI_CreateJavaVM(&s.vm, reinterpret_cast<void**>(&s.env), &args);
        ASSERT_EQ(created, JNI_OK) << "the JVM did not start";
        JNIEnv* env = s.env;

        // new URLClassLoader(new URL[] {stand-ins, test classes})
        ASSERT_EQ(env->PushLocalFrame(32), JNI_OK);
        jclass urlClass = env->FindClass("java/net/URL");
        jobjectArray urls = env->NewObjectArray(2, urlClass, nullptr);
        env->SetObjectArrayElement(urls, 0, UrlOf(env, TESSALY_STANDINS_JAR));
        env->SetObjectArrayElement(urls, 1, UrlOf(env, TESSALY_JNI_TEST_JAR));
        jclass loaderClass = env->FindClass("java/net/URLClassLoader");
        jobject loader = env->NewObject(loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
        CheckNoException(env, "new URLClassLoader");
        // Must come before the pop, which ends the local reference.
        if (loader) s.loader = env->NewGlobalRef(loader);
        env->PopLocalFrame(nullptr);
        ASSERT_NE(s.loader, nullptr);

        // Initialising the host activity class loads the library, whose JNI_OnLoad installs the JNI layer.
        ASSERT_NE(Class("com.tessaly.app.AppActivity"), nullptr);
    }

    void TearDown() override {
        State& s = state();
        // Without a JNIEnv the JVM did not start; SetUp has already failed and there is nothing to
        // call.
        if (!s.env) return;
        // The argument passes through C varargs, so its type must match the J in the signature; a
        // plain int would be too narrow. The shutdown comes before the warnings are read, so what
        // the socket threads caused is included.
        EXPECT_TRUE(CallBoolean("com.brennick.framework.network.NetworkHelper", "shutdown", "(J)Z", jlong{10000}))
            << "socket threads still running";
        EXPECT_EQ(JniWarnings(), std::vector<std::string>()) << "-Xcheck:jni complained";
    }
};

// Registered while static objects are initialised, which is before RUN_ALL_TESTS. GoogleTest takes
// ownership and deletes the environment.
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

}  // namespace

JNIEnv* Env() { return state().env; }

// Uses Class.forName with the test loader, because FindClass on a thread without Java frames
// searches the system loader. JNI_TRUE also runs the class's static initialiser. The result is
// cached as a global reference; a class that was not found is not cached, so the next call tries
// again.
jclass Class(const char* dottedName) {
    State& s = state();
    auto it = s.classes.find(dottedName);
    if (it != s.classes.end()) return it->second;
    JNIEnv* env = s.env;
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID forName =
        env->GetStaticMethodID(classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    jstring name = env->NewStringUTF(dottedName);
    jobject found = env->CallStaticObjectMethod(classClass, forName, name, JNI_TRUE, s.loader);
    CheckNoException(env, dottedName);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(classClass);
    if (!found) return nullptr;
    jclass global = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    s.classes[dottedName] = global;
    return global;
}

std::vector<std::string> Output() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.outputMutex);
    // Copied under the lock, since JVM threads may add lines while the caller reads.
    return s.lines;
}

std::vector<std::string> JniWarnings() {
    std::vector<std::string> out;
    for (const std::string& line : Output()) {
        if (line.find("WARNING in native method") != std::string::npos ||
            line.find("WARNING: JNI") != std::string::npos || line.find("FATAL ERROR in native method") != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

// The length is passed explicitly, so zero characters and unpaired surrogates reach Java
// unchanged.
jstring NewUtf16(JNIEnv* env, const std::u16string& text) {
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

std::vector<std::string> AsciiStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!array) return out;
    const jsize n = env->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        // Each element is a new local reference, deleted in the same pass so that a long array
        // does not pile them up. Elements must not be null.
        jstring item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        const char* chars = env->GetStringUTFChars(item, nullptr);
        out.emplace_back(chars);
        env->ReleaseStringUTFChars(item, chars);
        env->DeleteLocalRef(item);
    }
    return out;
}

jmethodID StaticMethod(const char* className, const char* method, const char* signature) {
    jmethodID id = Env()->GetStaticMethodID(Class(className), method, signature);
    CheckNoException(Env(), method);
    return id;
}

void ExpectNoException(const char* what) { CheckNoException(Env(), what); }

// Takes over the local reference and deletes it, so the caller must not use the result afterwards.
std::string TakeString(jobject result) {
    std::string out = java::jni::ToUtf8(Env(), static_cast<jstring>(result));
    if (result) Env()->DeleteLocalRef(result);
    return out;
}

std::vector<std::string> TakeCalls(const char* className) {
    jobject calls = CallStatic(&JNIEnv::CallStaticObjectMethod, className, "takeCalls", "()[Ljava/lang/String;");
    std::vector<std::string> out = AsciiStrings(Env(), static_cast<jobjectArray>(calls));
    if (calls) Env()->DeleteLocalRef(calls);
    return out;
}

}  // namespace jvmtest
