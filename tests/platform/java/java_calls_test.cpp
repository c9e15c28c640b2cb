/*
 * Tests the table that carries calls between the core and Java by class, method and signature, in
 * both directions. Handlers are registered with a JNI-style signature, and a call finds one only
 * if the key and the arguments fit; otherwise the result says not found, or a fallback gets its
 * turn. JavaCalls and JavaNatives are process-wide singletons, so tests remove what they add, or a
 * later test would find handlers it did not register. JavaCallRecorder is checked last, as a
 * helper that does this clean-up itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/JavaCallRecorder.h"
#include "java/JavaCalls.h"

using java::ByteArray;
using java::JavaArgs;
using java::JavaCalls;
using java::JavaNatives;
using java::JavaSignature;
using java::JavaType;
using java::JavaValue;

namespace {

// Written with dots here, while one test calls the same class with slashes: both spellings must
// lead to the same handler.
const char kHelper[] = "com.brennick.framework.network.NetworkHelper";

// The valid cases cover the supported parameter types and three kinds of result. The rest must be
// refused: empty or cut-off text, void as a parameter, object types other than String, arrays
// other than bytes, trailing text and a missing opening bracket.
TEST(JavaSignatureTest, ParsesTheTypesTheBorderCarries) {
    struct Case {
        const char* text;
        bool valid;
        std::vector<JavaType> params;
        JavaType result;
    };
    const Case cases[] = {
        {"()V", true, {}, JavaType::Void},
        {"(I)V", true, {JavaType::Int}, JavaType::Void},
        {"()I", true, {}, JavaType::Int},
        {"(Ljava/lang/String;II[B)V", true, {JavaType::String, JavaType::Int, JavaType::Int, JavaType::Bytes},
         JavaType::Void},
        {"(ZJFD)Ljava/lang/String;", true, {JavaType::Boolean, JavaType::Long, JavaType::Float, JavaType::Double},
         JavaType::String},
        {"", false, {}, JavaType::Void},
        {"(I", false, {}, JavaType::Void},
        {"(V)V", false, {}, JavaType::Void},
        {"(Ljava/lang/Object;)V", false, {}, JavaType::Void},
        {"([I)V", false, {}, JavaType::Void},
        {"()VV", false, {}, JavaType::Void},
        {"I)V", false, {}, JavaType::Void},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JavaSignature sig = JavaSignature::parse(c.text);
        EXPECT_EQ(sig.valid, c.valid);
        // For a refused signature only the valid flag is checked; params and result are left open.
        if (c.valid) {
            EXPECT_EQ(sig.params, c.params);
            EXPECT_EQ(sig.result, c.result);
        }
    }
}

TEST(JavaCallsTest, MissingMethodIsLookupFailedAndNothingRuns) {
    auto result = JavaCalls::getInstance().callWith(kHelper, "close", "(Ljava/lang/String;)V", "def");
    EXPECT_FALSE(result.found);
    // With nothing found, as() gives back the default passed to it, so callers can choose their
    // own answer for a missing method.
    EXPECT_EQ(result.as<std::int32_t>(-1), -1);
}

// Follows one call through a typed handler, from argument conversion to result, then checks both
// ways of removing handlers.
TEST(JavaCallsTest, TypedHandlersGetTheirArgumentsAndAnswer) {
    JavaCalls& calls = JavaCalls::getInstance();
    std::string seenName;
    ByteArray seenBody;
    ASSERT_TRUE(calls.addFunction(kHelper, "sendPacket", "(Ljava/lang/String;II[B)V",
                                  [&](const std::string& name, std::int32_t opcode, std::int32_t sub,
                                      const ByteArray& body) {
                                      seenName = name + ":" + std::to_string(opcode) + ":" + std::to_string(sub);
                                      seenBody = body;
                                  }));
    ByteArray body = {1, 2, -3};
    auto result = calls.callWith("com/brennick/framework/network/NetworkHelper", "sendPacket",
                                 "(Ljava/lang/String;II[B)V", "def", 0x125300, 0, body);
    EXPECT_TRUE(result.found);
    // 0x125300 is 1200896 in decimal, which shows that the opcode reached the handler unchanged.
    EXPECT_EQ(seenName, "def:1200896:0");
    EXPECT_EQ(seenBody, body);

    ASSERT_TRUE(calls.addFunction("Host", "getReachableStatus", "()I", [] { return std::int32_t{2}; }));
    EXPECT_EQ(calls.callWith("Host", "getReachableStatus", "()I").as<std::int32_t>(), 2);

    // removeClass drops all handlers of a class, while remove takes out one exact method and
    // signature.
    calls.removeClass(kHelper);
    calls.remove("Host", "getReachableStatus", "()I");
    EXPECT_FALSE(calls.has(kHelper, "sendPacket", "(Ljava/lang/String;II[B)V"));
    EXPECT_FALSE(calls.callWith("Host", "getReachableStatus", "()I").found);
}

// A wrong signature, a wrong argument type and a missing argument all give not found without
// running the handler, so the counter ends at 1 after four calls.
TEST(JavaCallsTest, SignatureIsPartOfTheKeyAndArgumentsMustFit) {
    JavaCalls& calls = JavaCalls::getInstance();
    int ran = 0;
    ASSERT_TRUE(calls.addFunction("Host", "closeActivity", "(I)V", [&](std::int32_t) { ++ran; }));
    EXPECT_FALSE(calls.callWith("Host", "closeActivity", "(J)V", std::int64_t{1}).found);
    EXPECT_FALSE(calls.callWith("Host", "closeActivity", "(I)V", "1").found);
    EXPECT_FALSE(calls.callWith("Host", "closeActivity", "(I)V").found);
    EXPECT_TRUE(calls.callWith("Host", "closeActivity", "(I)V", 1).found);
    EXPECT_EQ(ran, 1);
    // A typed handler whose types do not fit the signature is not registered.
    EXPECT_FALSE(calls.addFunction("Host", "bad", "(I)V", [](const std::string&) {}));
    // The lambda returns nothing although the signature promises an int, so registration fails.
    // The raw add on the next line has no C++ types to compare and is refused because its
    // signature does not parse.
    EXPECT_FALSE(calls.addFunction("Host", "bad", "()I", [] {}));
    EXPECT_FALSE(calls.add("Host", "bad", "(Q)V", [](const JavaArgs&) { return JavaValue(); }));
    calls.removeClass("Host");
}

// A raw handler's result type is known only when it runs. Here an int comes back for a String
// method: the call still counts as found, and the caller gets an empty string, not its own
// fallback.
TEST(JavaCallsTest, WrongResultTypeFromARawHandlerBecomesTheZeroValue) {
    JavaCalls& calls = JavaCalls::getInstance();
    ASSERT_TRUE(calls.add("Host", "getName", "()Ljava/lang/String;",
                          [](const JavaArgs&) { return JavaValue(std::int32_t{5}); }));
    auto result = calls.callWith("Host", "getName", "()Ljava/lang/String;");
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.as<std::string>("fallback"), "");
    calls.removeClass("Host");
}

// The handler calls back into the same table while it is running, so the table must not hold a
// non-recursive lock around it. Registering inner after outer also works, because the name is
// looked up at call time: 41 + 1 gives 42.
TEST(JavaCallsTest, HandlerMayCallAcrossTheBorderAgain) {
    JavaCalls& calls = JavaCalls::getInstance();
    ASSERT_TRUE(calls.addFunction("A", "outer", "()I", [&] {
        return calls.callWith("A", "inner", "()I").as<std::int32_t>() + 1;
    }));
    ASSERT_TRUE(calls.addFunction("A", "inner", "()I", [] { return std::int32_t{41}; }));
    EXPECT_EQ(calls.callWith("A", "outer", "()I").as<std::int32_t>(), 42);
    calls.removeClass("A");
}

// The device's JNI layer sits behind the table as its fallback: it sees only calls that no handler takes and
// whose arguments fit, and its "not found" is the lookup-failed path.
TEST(JavaCallsTest, FallbackTakesUnregisteredCallsOnly) {
    JavaCalls& calls = JavaCalls::getInstance();
    std::vector<std::string> seen;
    calls.setFallback([&](const std::string& className, const std::string& method, const std::string& signature,
                          const JavaArgs& args, JavaValue* result) {
        // Records the call as the fallback receives it. The expected entries below have slashes in
        // the class name although the calls use dots.
        seen.push_back(className + "." + method + signature + "/" + std::to_string(args.size()));
        // Returning false reports the method as missing, and result is left unset.
        if (method == "missing") return false;
        *result = method == "wrongType" ? JavaValue(std::string("x")) : JavaValue(std::int32_t{7});
        return true;
    });
    ASSERT_TRUE(calls.addFunction("com.x.Host", "registered", "()I", [] { return std::int32_t{1}; }));

    EXPECT_EQ(calls.callWith("com.x.Host", "registered", "()I").as<std::int32_t>(), 1);
    EXPECT_EQ(calls.callWith("com.x.Host", "other", "(I)I", 3).as<std::int32_t>(), 7);
    // The argument does not fit the signature, so the call is turned away before the fallback and
    // leaves no entry in seen.
    EXPECT_FALSE(calls.callWith("com.x.Host", "other", "(I)I", "not an int").found);
    EXPECT_FALSE(calls.callWith("com.x.Host", "missing", "()V").found);
    auto wrong = calls.callWith("com.x.Host", "wrongType", "()I");
    EXPECT_TRUE(wrong.found);
    // The fallback answered with a string where an int was promised. The value becomes 0 and not
    // the default -1, by the same rule as for raw handlers.
    EXPECT_EQ(wrong.as<std::int32_t>(-1), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"com/x/Host.other(I)I/1", "com/x/Host.missing()V/0",
                                              "com/x/Host.wrongType()I/0"}));

    // The fallback captures the local seen by reference and the table outlives this test, so it
    // has to be cleared before the test returns.
    calls.setFallback(nullptr);
    EXPECT_FALSE(calls.callWith("com.x.Host", "other", "(I)I", 3).found);
    calls.removeClass("com.x.Host");
}

void nativeOnDisconnect(const std::string& name, std::int32_t code);
// A plain function cannot capture a local, so it leaves what it received here for the test to
// read.
std::string g_lastDisconnect;
void nativeOnDisconnect(const std::string& name, std::int32_t code) {
    g_lastDisconnect = name + "/" + std::to_string(code);
}

TEST(JavaNativesTest, PlainFunctionsRegisteredAsNatives) {
    JavaNatives& natives = JavaNatives::getInstance();
    ASSERT_TRUE(natives.addFunction(kHelper, "nativeOnDisconnect", "(Ljava/lang/String;I)V", &nativeOnDisconnect));
    EXPECT_TRUE(natives.callWith(kHelper, "nativeOnDisconnect", "(Ljava/lang/String;I)V", "def", -4).found);
    EXPECT_EQ(g_lastDisconnect, "def/-4");
    // Natives and calls are separate tables: registering a native must not make it callable in the
    // other direction.
    EXPECT_FALSE(JavaCalls::getInstance().has(kHelper, "nativeOnDisconnect", "(Ljava/lang/String;I)V"));
    natives.removeClass(kHelper);
}

// The inner block sets the recorder's lifetime. When it ends, the destructor must have
// unregistered the handler that was not removed by hand, which the check after the block confirms.
TEST(JavaCallRecorderTest, RecordsCallsAnswersAndUnregistersAtTheEnd) {
    {
        engine::testing::JavaCallRecorder recorder;
        ASSERT_TRUE(recorder.record("Host", "getReachableStatus", "()I", JavaValue(std::int32_t{1})));
        ASSERT_TRUE(recorder.record("Host", "APIDelegate", "(Ljava/lang/String;Ljava/lang/String;)V"));
        JavaCalls& calls = JavaCalls::getInstance();
        EXPECT_EQ(calls.callWith("Host", "getReachableStatus", "()I").as<std::int32_t>(), 1);
        // Replaces the answer of a method already being recorded, without recording it anew. The
        // default -1 in the next call tells a real answer of 0 from a failed lookup.
        recorder.setResult("Host", "getReachableStatus", "()I", JavaValue(std::int32_t{0}));
        EXPECT_EQ(calls.callWith("Host", "getReachableStatus", "()I").as<std::int32_t>(-1), 0);
        calls.callWith("Host", "APIDelegate", "(Ljava/lang/String;Ljava/lang/String;)V", "share", "a|b");
        ASSERT_EQ(recorder.count("APIDelegate"), 1u);
        auto call = recorder.callsTo("APIDelegate")[0];
        EXPECT_EQ(call.signature, "(Ljava/lang/String;Ljava/lang/String;)V");
        EXPECT_EQ(std::get<std::string>(call.args[1]), "a|b");
        // Two getReachableStatus calls and one APIDelegate call make 3, so calls() spans all
        // methods, while count and callsTo select by method name.
        EXPECT_EQ(recorder.calls().size(), 3u);
        recorder.remove("Host", "APIDelegate", "(Ljava/lang/String;Ljava/lang/String;)V");
        EXPECT_FALSE(
            calls.callWith("Host", "APIDelegate", "(Ljava/lang/String;Ljava/lang/String;)V", "x", "y").found);
    }
    EXPECT_FALSE(JavaCalls::getInstance().has("Host", "getReachableStatus", "()I"));
}

}  // namespace
