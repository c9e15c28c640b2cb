/*
 * Checks the calls that native code makes into the Java host class and the answers it draws from
 * them. A fixture registers fake host methods on a JavaCallRecorder, a test calls the native
 * wrapper, and the recorder then shows the class, method, signature and arguments that arrived.
 * Scan results travel the other way: a test hands them to QRCodeUtil::OnScanResult and looks at
 * which delegate hears them. The host class name, the version string and the spew hook outlive a
 * single test, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "android/LogSink.h"
#include "engine/testing/LogRecorder.h"
#include "android/log.h"
#include "base/Spew.h"
#include "engine/testing/JavaCallRecorder.h"
#include "engine/testing/TestKit.h"
#include "util/AppSettings.h"
#include "util/JniUtil.h"
#include "util/MySpewFunc.h"
#include "util/NetworkToolUtil.h"
#include "util/QRCodeUtil.h"
#include "util/VersionUtil.h"

namespace {

using engine::testing::JavaCallRecorder;

// JNI descriptor of a void method with two String parameters. It is compared as text with the
// recorded signature, so it has to match to the character.
const char kSS[] = "(Ljava/lang/String;Ljava/lang/String;)V";

// Every host method the core calls, registered under the host class.
class HostBridgeTest : public ::testing::Test {
protected:
    // The class name is read anew for each test, so the records are made under whatever host class
    // is configured at that moment.
    void SetUp() override {
        host_ = GetHostActivityClass();
        recorder_.record(host_, "closeActivity", "(I)V");
        recorder_.record(host_, "APIDelegate", kSS);
        // A canned 2 can be told apart from the 0 that a missing method gives.
        recorder_.record(host_, "getReachableStatus", "()I", java::JavaValue(std::int32_t(2)));
        recorder_.record(host_, "openScanQRCodeActivity", "()V");
        recorder_.record(host_, "openHtmlWeb", kSS);
        recorder_.record(host_, "openAppMarket", "()V");
    }
    std::string host_;
    JavaCallRecorder recorder_;
};

// Flattens recorded arguments to text so that one vector type can hold the expected values of each
// case. Strings stay as they are and an int32 gets a prefix, so the integer 1 becomes "int:1" and
// cannot pass for the string "1". A value of another type is left out, which shortens the list.
std::vector<std::string> Strings(const java::JavaArgs& args) {
    std::vector<std::string> out;
    for (const java::JavaValue& v : args) {
        if (const std::string* s = std::get_if<std::string>(&v)) {
            out.push_back(*s);
        } else if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) {
            out.push_back("int:" + std::to_string(*i));
        }
    }
    return out;
}

TEST_F(HostBridgeTest, EachWrapperCallsItsHostMethodWithTheExactSignature) {
    // Each row pairs a wrapper with the one host call it must produce. The wrappers that share
    // APIDelegate differ in the command word and in how they pack the argument: parts are joined
    // with '|' and floats are printed with eight decimals, so 1.5f and 2.0f give
    // "1.50000000|2.00000000".
    const struct {
        const char* name;
        std::function<int()> call;
        const char* method;
        const char* signature;
        std::vector<std::string> args;
    } cases[] = {
        {"closeActivity", [] { return closeActivity(1); }, "closeActivity", "(I)V", {"int:1"}},
        {"APIDelegate", [] { return APIDelegate("cmd", "arg"); }, "APIDelegate", kSS, {"cmd", "arg"}},
        {"OnlineShare", [] { return OnlineShare("title", "http://x/y?a=1"); }, "APIDelegate", kSS,
         {"share", "title|http://x/y?a=1"}},
        {"StartVoiceRecord", [] { return StartVoiceRecord(1.5f, 2.0f); }, "APIDelegate", kSS,
         {"start_voice_record", "1.50000000|2.00000000"}},
        {"StopVoiceRecord", [] { return StopVoiceRecord(); }, "APIDelegate", kSS, {"stop_voice_record", ""}},
        {"PlayVideo", [] { return PlayVideo("v.mp4"); }, "APIDelegate", kSS, {"play_video", "v.mp4"}},
        {"UploadFile", [] { return UploadFile("/w/a.mp3"); }, "APIDelegate", kSS, {"upload_file", "/w/a.mp3"}},
        {"UmenStatistics", [] { return UmenStatistics("evt"); }, "APIDelegate", kSS, {"um_statistics", "evt"}},
        {"TolvaneTouristNotify", [] { return TolvaneTouristNotify("t"); }, "APIDelegate", kSS,
         {"tolvane_tourist", "t"}},
        {"HuiBenActivity", [] { return HuiBenActivity(); }, "APIDelegate", kSS, {"tolvane_heibenhuodong", ""}},
        {"CollectionTolvane", [] { return CollectionTolvane(3, 1); }, "APIDelegate", kSS, {"collection", "3|1"}},
        {"CollectionTolvane negative", [] { return CollectionTolvane(-12, 0); }, "APIDelegate", kSS,
         {"collection", "-12|0"}},
        {"openHtmlWeb", [] { return openHtmlWeb("a", "b"); }, "openHtmlWeb", kSS, {"a", "b"}},
        {"GotoAppStore", [] { return AppUtil::GotoAppStore(); }, "openAppMarket", "()V", {}},
        {"StartCameraCapture", [] { return QRCodeUtil::StartCameraCapture(nullptr); }, "openScanQRCodeActivity",
         "()V", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's calls, so that the size check below counts this wrapper's call
        // alone.
        recorder_.clear();
        EXPECT_EQ(c.call(), 1);
        std::vector<JavaCallRecorder::Call> calls = recorder_.calls();
        // Has to stop the test on failure, because calls[0] would be out of range on an empty
        // list.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].className, host_);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].signature, c.signature);
        EXPECT_EQ(Strings(calls[0].args), c.args);
    }
}

TEST_F(HostBridgeTest, AMissingHostMethodIsSkippedAndReportsZero) {
    const struct {
        const char* method;
        const char* signature;
        std::function<int()> call;
    } cases[] = {
        {"closeActivity", "(I)V", [] { return closeActivity(0); }},
        {"APIDelegate", kSS, [] { return OnlineShare("a", "b"); }},
        {"openAppMarket", "()V", [] { return AppUtil::GotoAppStore(); }},
        {"openScanQRCodeActivity", "()V", [] { return QRCodeUtil::StartCameraCapture(nullptr); }},
        {"getReachableStatus", "()I", [] { return NetworkToolUtil::GetCurrentReachabilityStatus(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Removed methods are not registered again, but each row calls only the one it has just
        // removed, so the order of the rows does not matter.
        recorder_.remove(host_, c.method, c.signature);
        recorder_.clear();
        EXPECT_EQ(c.call(), 0);
        // For getReachableStatus a 0 could also be the host's own answer, so the empty call list
        // is what proves that nothing was called.
        EXPECT_TRUE(recorder_.calls().empty());
    }
}

TEST_F(HostBridgeTest, AnotherHostClassIsASetting) {
    // The wrappers look up the class name at call time. Nothing is registered under the new name
    // yet, so the first call gives 0; once a second recorder knows the name, the same wrapper
    // gives 1.
    SetHostActivityClass("org.example.Other");
    EXPECT_EQ(closeActivity(0), 0);
    JavaCallRecorder other;
    other.record("org.example.Other", "closeActivity", "(I)V");
    EXPECT_EQ(closeActivity(4), 1);
    EXPECT_EQ(other.count("closeActivity"), 1u);
    EXPECT_EQ(recorder_.count("closeActivity"), 0u);

    // The settings file names it the same way; back to the default without it.
    engine::testing::TempDir dir;
    const std::string file = dir.path() + "settings.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile opens it.
    std::ofstream(file) << "host_activity_class = org.example.FromFile\n";
    ASSERT_TRUE(AppSettings::LoadFile(file));
    EXPECT_EQ(GetHostActivityClass(), "org.example.FromFile");
    // Also drops the name set at the top of the test, so later tests register under the default
    // class again.
    AppSettings::Reset();
    EXPECT_EQ(GetHostActivityClass(), kDefaultHostActivityClass);
}

TEST_F(HostBridgeTest, ReachabilityIsTheHostsAnswer) {
    EXPECT_EQ(NetworkToolUtil::GetCurrentReachabilityStatus(), 2);
    // The status is not cached: once the host's answer changes from 2 to 0, the very next call
    // returns 0.
    recorder_.setResult(host_, "getReachableStatus", "()I", java::JavaValue(std::int32_t(0)));
    EXPECT_EQ(NetworkToolUtil::GetCurrentReachabilityStatus(), 0);
}

// Keeps the scan results in order and can run a hook from inside the callback, which lets a test
// start a new scan while a result is still being delivered.
class Scanner : public QRCodeUtil::IDelegate {
public:
    void OnComplete(const std::string& result) override {
        results.push_back(result);
        // Runs after the result is stored, so the hook sees it counted in results.size().
        if (onComplete) onComplete();
    }
    std::vector<std::string> results;
    std::function<void()> onComplete;
};

TEST_F(HostBridgeTest, OnlyTheLastScanRequesterGetsTheResultOnce) {
    Scanner first;
    Scanner second;
    QRCodeUtil::StartCameraCapture(&first);
    // There is one waiting slot. This request takes it over from the first scanner, although both
    // requests open the scan activity.
    QRCodeUtil::StartCameraCapture(&second);
    EXPECT_EQ(recorder_.count("openScanQRCodeActivity"), 2u);

    EXPECT_TRUE(QRCodeUtil::OnScanResult("code-1"));
    EXPECT_FALSE(QRCodeUtil::OnScanResult("code-2"));  // a second result for the same scan is dropped
    EXPECT_TRUE(first.results.empty());
    EXPECT_EQ(second.results, (std::vector<std::string>{"code-1"}));
}

TEST_F(HostBridgeTest, AWithdrawnScanRequesterHearsNothing) {
    Scanner gone;
    Scanner other;
    QRCodeUtil::StartCameraCapture(&gone);
    QRCodeUtil::RemoveDelegate(&other);  // not the waiting one: no effect
    EXPECT_EQ(QRCodeUtil::GetDelegate(), &gone);
    // Now the pointer matches and the slot empties, so a result that still arrives finds nobody
    // and is answered with false.
    QRCodeUtil::RemoveDelegate(&gone);
    EXPECT_FALSE(QRCodeUtil::OnScanResult("late"));
    EXPECT_TRUE(gone.results.empty());
}

// OnScanResult has to clear the slot before it calls the delegate. Clearing it afterwards would
// wipe out the request made from inside the callback, and "two" would reach nobody.
TEST_F(HostBridgeTest, ARequesterThatScansAgainFromItsResultKeepsWaiting) {
    Scanner again;
    again.onComplete = [&again] {
        // Asks again after the first result only, so the second delivery leaves the slot empty.
        if (again.results.size() == 1) QRCodeUtil::StartCameraCapture(&again);
    };
    QRCodeUtil::StartCameraCapture(&again);
    EXPECT_TRUE(QRCodeUtil::OnScanResult("one"));
    EXPECT_EQ(QRCodeUtil::GetDelegate(), &again);
    EXPECT_TRUE(QRCodeUtil::OnScanResult("two"));
    EXPECT_EQ(QRCodeUtil::GetDelegate(), nullptr);
    EXPECT_EQ(again.results, (std::vector<std::string>{"one", "two"}));
}

// The version is one string for the whole process. The first check needs it untouched, which is
// why the test ends by setting it back to empty.
TEST(VersionUtilTest, EmptyUntilTheHostSetsIt) {
    EXPECT_EQ(VersionUtil::GetVersion(), "");
    VersionUtil::SetVersion("2.3.1");
    EXPECT_EQ(VersionUtil::GetVersion(), "2.3.1");
    VersionUtil::SetVersion("");
}

TEST(HostBridgeValuesTest, AppleAuditIsOffAndDownloadReturnsItsArgument) {
    EXPECT_EQ(CheckAppleAudit(), 0);
    EXPECT_EQ(downloadFileDown("x/y"), "x/y");
}

// MySpewFunc only returns SPEW_ABORT or SPEW_DEBUGGER and leaves acting on them to its caller, so
// the test can go through the assert and error types and carry on.
TEST(MySpewFuncTest, WritesEveryMessageToTheAndroidLogAndAnswersByType) {
    const struct {
        SpewType_t type;
        SpewRetval_t expected;
    } cases[] = {
        {SPEW_MESSAGE, SPEW_CONTINUE}, {SPEW_WARNING, SPEW_CONTINUE}, {SPEW_ASSERT, SPEW_DEBUGGER},
        {SPEW_ERROR, SPEW_ABORT},      {SPEW_LOG, SPEW_CONTINUE},
    };
    engine::testing::LogRecorder capture;
    for (const auto& c : cases) {
        capture.clear();
        const std::string text = "line %d of type " + std::to_string(c.type);  // a % is not a format here
        EXPECT_EQ(MySpewFunc(c.type, text.c_str()), c.expected) << c.type;
        std::vector<android::LogLine> lines = capture.linesWithTag("WKPN App Debug");
        ASSERT_EQ(lines.size(), 1u);
        // Whatever the spew type, the line goes out at debug priority; the type shows only in the
        // return value.
        EXPECT_EQ(lines[0].priority, ANDROID_LOG_DEBUG);
        EXPECT_EQ(lines[0].text, text);
    }
}

TEST(MySpewFuncTest, InstalledAsTheSpewHookCarriesTheLoggingCalls) {
    // Returns the hook it replaces. It is kept and put back below, or later tests would go on
    // logging through MySpewFunc.
    SpewOutputFunc_t previous = SpewOutputFunc(MySpewFunc);
    engine::testing::LogRecorder capture;
    EXPECT_EQ(Msg("hello %d", 7), SPEW_CONTINUE);
    EXPECT_EQ(Warning("careful %s", "now"), SPEW_CONTINUE);
    EXPECT_EQ(APIDelegate("um_statistics", "evt"), 0);  // no host registered: skipped, but logged
    SpewOutputFunc(previous);

    std::vector<android::LogLine> lines = capture.linesWithTag("WKPN App Debug");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "hello 7");
    EXPECT_EQ(lines[1].text, "careful now");
    // A search from position 0 backwards can match only at the very start, so this is a
    // starts-with check that leaves the rest of the line open.
    EXPECT_EQ(lines[2].text.rfind("======Classes/main/util/JniUtil.cpp, ", 0), 0u) << lines[2].text;
}

}  // namespace
