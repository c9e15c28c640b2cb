/*
 * Drives calls from native code into Java inside a running JVM and compares what the Java classes
 * recorded or answered with what was passed. The fixture tests go through wrappers such as
 * closeActivity, then read the recorded calls with jvmtest::TakeCalls, which also empties the
 * record for the next step. The other tests call an echo class through JavaCalls::callWith, naming
 * method and signature themselves and reading the answer with as<T>(). The host class name and the
 * Java switches for reachability and failure outlive a call, so they have to be put back after
 * use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JvmEnvironment.h"
#include "SpewCapture.h"
#include "java/JavaCalls.h"
#include "util/JniUtil.h"
#include "util/NetworkToolUtil.h"
#include "util/QRCodeUtil.h"

namespace {

// Class names are written with dots, as Java's class loaders take them; the type signatures
// further down keep the slashes of JNI descriptors.
constexpr const char* kActivity = "com.tessaly.app.AppActivity";
constexpr const char* kEngineHelper = "com.tessaly.engine.EngineHelper";
constexpr const char* kEcho = "com.tessaly.jnitest.Echo";

using Calls = std::vector<std::string>;

java::JavaCalls& Java() { return java::JavaCalls::getInstance(); }

// StartCameraCapture needs a delegate, but its case looks at the call into Java and not at a scan
// result.
class NoScan : public QRCodeUtil::IDelegate {
public:
    void OnComplete(const std::string&) override {}
};

void NoClick(int) {}

class JniHostCallsTest : public ::testing::Test {
protected:
    // The cases compare the whole recorded list, so one entry left by an earlier test would make
    // them fail.
    void SetUp() override {
        jvmtest::TakeCalls(kActivity);
        jvmtest::TakeCalls(kEngineHelper);
    }
    void TearDown() override {
        // Restored here and not at the end of a test body, because a failing ASSERT leaves the
        // body early and would hand its settings to the next test.
        SetHostActivityClass(kDefaultHostActivityClass);
        jvmtest::CallVoid(kActivity, "setReachability", "(I)V", jint{1});
        jvmtest::CallVoid(kActivity, "setFailing", "(Z)V", JNI_FALSE);
        // Most JNI functions must not be called while an exception is pending, so a leftover one
        // is reported against the test that caused it.
        EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
    }
};

// Each host method the core calls is found in the JVM under its name and signature, and the Java side sees
// the arguments as the core gave them.
TEST_F(JniHostCallsTest, EachHostMethodReachesJavaWithItsArguments) {
    NoScan scan;
    struct Case {
        const char* name;
        const char* javaClass;
        std::function<int()> call;
        int result;
        Calls seen;
    };
    const Case cases[] = {
        {"closeActivity", kActivity, [] { return closeActivity(7); }, 1, {"closeActivity(7)"}},
        {"APIDelegate", kActivity,
         [] { return OnlineShare("\xE5\x88\x86\xE4\xBA\xAB", "https://x/?a=1&b=\xF0\x9F\x98\x80"); }, 1,
         {R"(APIDelegate("share", "\u5206\u4eab|https://x/?a=1&b=\ud83d\ude00"))"}},
        {"APIDelegate with numbers", kActivity, [] { return StartVoiceRecord(30.0f, 1.5f); }, 1,
         {R"(APIDelegate("start_voice_record", "30.00000000|1.50000000"))"}},
        {"getReachableStatus", kActivity,
         [] {
             // 3 differs from the usual 1 and from the 0 of a failed call, so the result can only
             // match if it came from Java. This setter does not show up in the recorded calls.
             jvmtest::CallVoid(kActivity, "setReachability", "(I)V", jint{3});
             return NetworkToolUtil::GetCurrentReachabilityStatus();
         },
         3, {"getReachableStatus()"}},
        {"openScanQRCodeActivity", kActivity,
         [&scan] {
             const int r = QRCodeUtil::StartCameraCapture(&scan);
             // The delegate lives on the test's stack, so it is taken out again before the test
             // ends.
             QRCodeUtil::RemoveDelegate(&scan);
             return r;
         },
         1, {"openScanQRCodeActivity()"}},
        {"openHtmlWeb", kActivity, [] { return openHtmlWeb("page", ""); }, 1, {R"(openHtmlWeb("page", ""))"}},
        {"openAppMarket", kActivity, [] { return AppUtil::GotoAppStore(); }, 1, {"openAppMarket()"}},
        {"showDialog1", kEngineHelper,
         [] {
             MessageBox1("\xE6\xB6\x88\xE6\x81\xAF", "\xE6\xA0\x87\xE9\xA2\x98", "OK", nullptr, &NoClick);
             return 1;
         },
         1, {R"(showDialog1("\u6807\u9898", "\u6d88\u606f", "OK", ""))"}},
        {"dismissDialog", kEngineHelper,
         [] {
             DismissMessageBox();
             // A fixed value to fit the table; the recorded call is the real check.
             return 1;
         },
         1, {"dismissDialog()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(jvmtest::TakeCalls(c.javaClass), c.seen);
        EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
    }
}

// A class or method the JVM does not have is the "lookup failed" path: nothing is called, the wrapper says
// so, and no exception is left pending for the next JNI call.
TEST_F(JniHostCallsTest, MissingMethodIsSkippedWithoutAPendingException) {
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    // JNI finds a method by its name and complete descriptor, return type included.
    // getReachableStatus exists as ()I, so asking for ()Z fails just like an unknown name.
    const Case cases[] = {
        {"unknown host activity class",
         [] {
             SetHostActivityClass("com.tessaly.app.NoSuchActivity");
             // Adding both results lets one row cover two wrappers: a 1 from either would spoil
             // the expected 0. The default class is set again before returning, since
             // closeActivity(2) at the end of the test needs it.
             const int r = closeActivity(1) + NetworkToolUtil::GetCurrentReachabilityStatus();
             SetHostActivityClass(kDefaultHostActivityClass);
             return r;
         }},
        {"unknown method", [] { return Java().callWith(kActivity, "noSuchMethod", "()V") ? 1 : 0; }},
        {"known method, other signature",
         [] { return Java().callWith(kActivity, "closeActivity", "(J)V", std::int64_t{1}) ? 1 : 0; }},
        {"known method, other result type",
         [] { return Java().callWith(kActivity, "getReachableStatus", "()Z") ? 1 : 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), 0);
        EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
        EXPECT_EQ(jvmtest::TakeCalls(kActivity), Calls());
    }
    // The next call finds its method as usual.
    EXPECT_EQ(closeActivity(2), 1);
    EXPECT_EQ(jvmtest::TakeCalls(kActivity), Calls{"closeActivity(2)"});
}

// A Java method that throws has been called; its exception is logged and cleared, and the core sees the
// zero value.
TEST_F(JniHostCallsTest, ExceptionThrownInJavaIsClearedAndLogged) {
    // Capturing has to start before the failing call, or its warning would be missed.
    testsupport::SpewCapture spew;
    jvmtest::CallVoid(kActivity, "setFailing", "(Z)V", JNI_TRUE);
    EXPECT_EQ(NetworkToolUtil::GetCurrentReachabilityStatus(), 0);
    EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
    EXPECT_EQ(jvmtest::TakeCalls(kActivity), Calls{"getReachableStatus()"});
    const auto warnings = spew.Texts(SPEW_WARNING);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("AppActivity.getReachableStatus()I"), std::string::npos) << warnings[0];

    // With the switch off the same method answers 1 again, so one exception does not block later
    // calls.
    jvmtest::CallVoid(kActivity, "setFailing", "(Z)V", JNI_FALSE);
    EXPECT_EQ(NetworkToolUtil::GetCurrentReachabilityStatus(), 1);
}

// Every type the border carries goes in and comes back; texts keep characters beyond 16 bits and zeros.
TEST(JniCallsTest, EveryBorderTypeCrossesBothWays) {
    // The zero is added as a string of its own because a plain literal would end there on
    // conversion to std::string.
    const std::string text = std::string("\xE5\x88\x86|\xF0\x9F\x98\x80|") + std::string(1, '\0') + "end";
    EXPECT_EQ(Java().callWith(kEcho, "echo", "(Ljava/lang/String;)Ljava/lang/String;", text).as<std::string>(), text);
    // Where as() is given a value, it differs from the expected result ("x" against "", {9}
    // against an empty array, true against false), so getting that value back would fail the test.
    EXPECT_EQ(Java().callWith(kEcho, "nothing", "()Ljava/lang/String;").as<std::string>("x"), "");
    EXPECT_EQ(Java().callWith(kEcho, "reversed", "([B)[B", java::ByteArray{1, -2, 3, 0}).as<java::ByteArray>(),
              (java::ByteArray{0, 3, -2, 1}));
    EXPECT_EQ(Java().callWith(kEcho, "reversed", "([B)[B", java::ByteArray{}).as<java::ByteArray>({9}),
              java::ByteArray{});
    EXPECT_EQ(Java().callWith(kEcho, "not", "(Z)Z", true).as<bool>(true), false);
    // 1 << 40 does not fit in 32 bits: cut to an int it would be 0 and the sum -1, not
    // 1099511627775. The C++ argument types have to match the descriptor, int64_t for J and
    // int32_t for I.
    EXPECT_EQ(Java().callWith(kEcho, "plus", "(JI)J", std::int64_t{1} << 40, std::int32_t{-1}).as<std::int64_t>(),
              (std::int64_t{1} << 40) - 1);
    // 2.5 and -1.25 are exact in binary, so comparing with EXPECT_EQ is sound.
    EXPECT_EQ(Java().callWith(kEcho, "half", "(D)D", 5.0).as<double>(), 2.5);
    EXPECT_EQ(Java().callWith(kEcho, "negated", "(F)F", 1.25f).as<float>(), -1.25f);

    auto thrown = Java().callWith(kEcho, "fail", "()V");
    // found separates a method that ran and threw from one that could not be looked up.
    EXPECT_TRUE(thrown.found);
    EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
}

// What the JVM receives, checked on the Java side: UTF-8 from the core becomes the same characters in Java.
TEST(JniCallsTest, TextsArriveInJavaAsTheSameCharacters) {
    struct Case {
        const char* name;
        std::string utf8;
        const char* inJava;
    };
    // Java answers in ASCII escapes, so an error on the way in cannot be undone by a matching
    // error on the way back.
    const Case cases[] = {
        {"ascii", "token=abc", "token=abc"},
        {"chinese", "\xE4\xBD\xA0\xE5\xA5\xBD", R"(\u4f60\u597d)"},
        {"beyond 16 bits", "\xF0\x9F\x98\x80", R"(\ud83d\ude00)"},
        {"embedded zero", std::string("a\0b", 3), R"(a\u0000b)"},
        {"not UTF-8", "a\xFF", R"(a\ufffd)"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Java().callWith(kEcho, "escaped", "(Ljava/lang/String;)Ljava/lang/String;", c.utf8).as<std::string>(),
                  c.inJava);
    }
}

// Many calls on one thread leave no local references behind (-Xcheck:jni counts them).
TEST(JniCallsTest, RepeatedCallsReleaseTheirLocalReferences) {
    // The five calls cover a text, an array, a throwing method, a missing method and a missing
    // class. A native thread that stays attached does not return to Java, which would free its
    // local references, so a leak of one per call would soon pass the 16 that JNI guarantees room
    // for.
    for (int i = 0; i < 200; ++i) {
        Java().callWith(kEcho, "echo", "(Ljava/lang/String;)Ljava/lang/String;", std::string("text"));
        Java().callWith(kEcho, "reversed", "([B)[B", java::ByteArray{1, 2});
        Java().callWith(kEcho, "fail", "()V");
        Java().callWith(kActivity, "noSuchMethod", "()V");
        Java().callWith("com.tessaly.app.NoSuchClass", "noSuchMethod", "()V");
    }
    EXPECT_EQ(jvmtest::JniWarnings(), Calls());
}

}  // namespace
