/*
 * Checks that logging calls reach the installed hook with the right type and text, and that the
 * hook's answer is returned to the caller or ends the process. The fixture installs CaptureSpew,
 * which stores what it receives in g_spewed and answers with g_reply. The hook, the group levels
 * and the type recorded by _SpewInfo outlast a single call, so the order of setup and calls
 * matters.
 */
#include "base/Spew.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Spewed {
    SpewType_t type;
    std::string text;
};

std::vector<Spewed> g_spewed;
SpewRetval_t g_reply = SPEW_CONTINUE;

SpewRetval_t CaptureSpew(SpewType_t type, const char* text) {
    // The text is copied into a std::string, so a test can compare it after the logging call has
    // returned.
    g_spewed.push_back({type, text});
    return g_reply;
}

class SpewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both globals are shared by the tests in a process, and leftover entries would upset the
        // size checks.
        g_spewed.clear();
        g_reply = SPEW_CONTINUE;
        SpewOutputFunc(CaptureSpew);
    }
    void TearDown() override {
        SpewOutputFunc(nullptr);
        // Only these two levels are put back. Groups such as net keep theirs, so a test sets the
        // level it needs before checking it.
        SpewActivate("*", 0);
        SpewActivate("developer", 0);
    }
};

TEST_F(SpewTest, EachFunctionSendsItsTypeWhenItsGroupIsActive) {
    SpewActivate("developer", 2);
    SpewActivate("net", 1);
    // When sent is true the result must equal the hook's reply and inactiveResult is not read.
    // When it is false the type is not read.
    struct Case {
        const char* name;
        std::function<SpewRetval_t()> call;
        bool sent;
        SpewType_t type;
        SpewRetval_t inactiveResult;
    };
    // A call passes when its level is at most that of its group: developer stands at 2, so level 2
    // is sent and 3 is dropped. The group other has no level of its own and falls back to the
    // default, which drops level 1.
    const Case cases[] = {
        {"Msg", [] { return Msg("t%d", 1); }, true, SPEW_MESSAGE, SPEW_DEBUGGER},
        {"Warning", [] { return Warning("t%d", 1); }, true, SPEW_WARNING, SPEW_DEBUGGER},
        {"Log", [] { return Log("t%d", 1); }, true, SPEW_LOG, SPEW_DEBUGGER},
        {"Error", [] { return Error("t%d", 1); }, true, SPEW_ERROR, SPEW_DEBUGGER},
        {"DevMsg", [] { return DevMsg("t%d", 1); }, true, SPEW_MESSAGE, SPEW_DEBUGGER},
        {"DevWarning", [] { return DevWarning("t%d", 1); }, true, SPEW_WARNING, SPEW_DEBUGGER},
        {"DevLog", [] { return DevLog("t%d", 1); }, true, SPEW_LOG, SPEW_DEBUGGER},
        {"DevMsg 2", [] { return DevMsg(2, "t%d", 1); }, true, SPEW_MESSAGE, SPEW_DEBUGGER},
        {"DevMsg 3", [] { return DevMsg(3, "t%d", 1); }, false, SPEW_MESSAGE, SPEW_DEBUGGER},
        {"DevWarning 2", [] { return DevWarning(2, "t%d", 1); }, true, SPEW_WARNING, SPEW_DEBUGGER},
        {"DevWarning 3", [] { return DevWarning(3, "t%d", 1); }, false, SPEW_WARNING, SPEW_DEBUGGER},
        {"DevLog 2", [] { return DevLog(2, "t%d", 1); }, true, SPEW_LOG, SPEW_DEBUGGER},
        {"DevLog 3", [] { return DevLog(3, "t%d", 1); }, false, SPEW_LOG, SPEW_DEBUGGER},
        {"DMsg net 1", [] { return DMsg("NET", 1, "t%d", 1); }, true, SPEW_MESSAGE, SPEW_DEBUGGER},
        {"DMsg net 2", [] { return DMsg("Net", 2, "t%d", 1); }, false, SPEW_MESSAGE, SPEW_DEBUGGER},
        {"DWarning net 1", [] { return DWarning("net", 1, "t%d", 1); }, true, SPEW_WARNING, SPEW_DEBUGGER},
        {"DWarning other", [] { return DWarning("other", 1, "t%d", 1); }, false, SPEW_WARNING, SPEW_DEBUGGER},
        {"DLog net 1", [] { return DLog("net", 1, "t%d", 1); }, true, SPEW_LOG, SPEW_DEBUGGER},
        {"DLog other", [] { return DLog("other", 1, "t%d", 1); }, false, SPEW_LOG, SPEW_DEBUGGER},
        {"_DSpewMessage net", [] { return _DSpewMessage("net", 1, "t%d", 1); }, true, SPEW_LOG,
         SPEW_CONTINUE},
        {"_DSpewMessage other", [] { return _DSpewMessage("other", 1, "t%d", 1); }, false, SPEW_LOG,
         SPEW_CONTINUE},
        {"_SpewMessage", [] { return _SpewMessage("t%d", 1); }, true, SPEW_LOG, SPEW_DEBUGGER},
    };
    _SpewInfo(SPEW_LOG, "x.cpp", 1);  // the type that _SpewMessage and _DSpewMessage send
    // Two replies are needed because one could equal a fixed result by chance. An inactive DMsg
    // must answer SPEW_DEBUGGER even while the hook would say SPEW_CONTINUE.
    for (SpewRetval_t reply : {SPEW_DEBUGGER, SPEW_CONTINUE}) {
        g_reply = reply;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            g_spewed.clear();
            SpewRetval_t result = c.call();
            if (c.sent) {
                // A fatal check, since the next lines index the first entry.
                ASSERT_EQ(g_spewed.size(), 1u);
                EXPECT_EQ(g_spewed[0].type, c.type);
                EXPECT_EQ(g_spewed[0].text, "t1");
                EXPECT_EQ(result, reply);
            } else {
                EXPECT_TRUE(g_spewed.empty());
                EXPECT_EQ(result, c.inactiveResult);
            }
        }
    }
}

TEST_F(SpewTest, AssertsArePrefixedWithTheRecordedBaseNameAndLine) {
    // The last separator of either kind ends the folder part, so src\mixed/d.cpp is shown as
    // d.cpp. A name without a separator is kept whole.
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"src/a/b.cpp", "b.cpp (12) : bad 7\n"},
        {"C:\\src\\c.cpp", "c.cpp (12) : bad 7\n"},
        {"src\\mixed/d.cpp", "d.cpp (12) : bad 7\n"},
        {"plain.cpp", "plain.cpp (12) : bad 7\n"},
    };
    for (const auto& c : cases) {
        g_spewed.clear();
        // This has to come first: _SpewMessage takes its type, file and line from the values
        // recorded here.
        _SpewInfo(SPEW_ASSERT, c.file, 12);
        _SpewMessage("bad %d", 7);
        ASSERT_EQ(g_spewed.size(), 1u);
        EXPECT_EQ(g_spewed[0].type, SPEW_ASSERT);
        EXPECT_EQ(g_spewed[0].text, c.expected);
    }
    // Only the assert type carries the prefix and the newline.
    g_spewed.clear();
    _SpewInfo(SPEW_WARNING, "src/a/b.cpp", 12);
    _SpewMessage("plain");
    ASSERT_EQ(g_spewed.size(), 1u);
    EXPECT_EQ(g_spewed[0].type, SPEW_WARNING);
    EXPECT_EQ(g_spewed[0].text, "plain");
}

TEST_F(SpewTest, LongTextIsCutAtTheBufferEnd) {
    // Twice the buffer size forces a cut. One place is left for the terminating zero, hence the
    // expected SPEW_BUFFER_SIZE - 1 characters.
    const std::string huge(2 * SPEW_BUFFER_SIZE, 'x');
    Msg("%s", huge.c_str());
    ASSERT_EQ(g_spewed.size(), 1u);
    EXPECT_EQ(g_spewed[0].text.size(), static_cast<size_t>(SPEW_BUFFER_SIZE - 1));

    // A cut assert keeps its prefix and still ends in its newline.
    g_spewed.clear();
    _SpewInfo(SPEW_ASSERT, "dir/e.cpp", 3);
    _SpewMessage("%s", huge.c_str());
    ASSERT_EQ(g_spewed.size(), 1u);
    const std::string& text = g_spewed[0].text;
    EXPECT_EQ(text.size(), static_cast<size_t>(SPEW_BUFFER_SIZE - 1));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(text.rfind("e.cpp (3) : xxx", 0), 0u);
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(SpewTest, PercentSignsInArgumentsArePrintedAsText) {
    // The finished text must not serve as a format again, or the %s and %n inside it would ask for
    // arguments that do not exist.
    Msg("%s", "100%s %n");
    ASSERT_EQ(g_spewed.size(), 1u);
    EXPECT_EQ(g_spewed[0].text, "100%s %n");
}

TEST_F(SpewTest, ANullHookRestoresTheDefault) {
    EXPECT_EQ(GetSpewOutputFunc(), &CaptureSpew);
    // The call returns the hook now in force, not the one it replaced.
    EXPECT_EQ(SpewOutputFunc(nullptr), &DefaultSpewFunc);
    EXPECT_EQ(GetSpewOutputFunc(), &DefaultSpewFunc);
    EXPECT_EQ(SpewOutputFunc(CaptureSpew), &CaptureSpew);
}

TEST(DefaultSpewFunc, PrintsTheTextAndAnswersByType) {
    const struct {
        SpewType_t type;
        SpewRetval_t result;
    } cases[] = {
        {SPEW_MESSAGE, SPEW_CONTINUE}, {SPEW_WARNING, SPEW_CONTINUE}, {SPEW_ASSERT, SPEW_DEBUGGER},
        {SPEW_ERROR, SPEW_ABORT},      {SPEW_LOG, SPEW_CONTINUE},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        // The hook is called directly, so SPEW_ABORT is only returned here and does not end the
        // process.
        SpewRetval_t result = DefaultSpewFunc(c.type, "50% done %d\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "50% done %d\n");
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(SpewTest, GroupsCompareWithoutCaseAndStarSetsTheDefault) {
    SpewActivate("*", 2);
    EXPECT_TRUE(IsSpewActive("unlisted_group", 2));
    EXPECT_FALSE(IsSpewActive("unlisted_group", 3));

    SpewActivate("Net", 1);
    // A level set for the group itself wins over the star: 2 is refused although the default is 2.
    EXPECT_FALSE(IsSpewActive("NET", 2));
    EXPECT_TRUE(IsSpewActive("NET", 1));
    SpewActivate("nEt", 4);
    EXPECT_TRUE(IsSpewActive("net", 4));

    // A new group goes to its sorted place, and a missing one reports where it would go.
    SpewActivate("mmm_b", 0);
    SpewActivate("MMM_D", 0);
    int found = -1;
    int missing = -1;
    ASSERT_TRUE(FindSpewGroup("mmm_B", &found));
    ASSERT_FALSE(FindSpewGroup("Mmm_c", &missing));
    // If mmm_b sits at 5, mmm_c belongs at 6, which is where mmm_d is.
    EXPECT_EQ(missing, found + 1);
    ASSERT_TRUE(FindSpewGroup("mmm_d", &found));
    EXPECT_EQ(found, missing);

    // Names are kept to their first 47 characters, and compared as kept.
    const std::string longName(60, 'q');
    SpewActivate(longName.c_str(), 5);
    EXPECT_TRUE(IsSpewActive(longName.c_str(), 5));
    EXPECT_TRUE(IsSpewActive(std::string(47, 'Q').c_str(), 5));
}

SpewRetval_t ReentrantSpew(SpewType_t type, const char* text) {
    g_spewed.push_back({type, text});
    // The entry is pushed before this test, so the nested call sees a size of 2 and stops there.
    if (g_spewed.size() == 1) {
        Warning("inner %d", 2);
    }
    return SPEW_CONTINUE;
}

TEST_F(SpewTest, AHookThatLogsAgainDoesNotHang) {
    SpewOutputFunc(ReentrantSpew);
    EXPECT_EQ(Msg("outer %d", 1), SPEW_CONTINUE);
    ASSERT_EQ(g_spewed.size(), 2u);
    EXPECT_EQ(g_spewed[0].text, "outer 1");
    EXPECT_EQ(g_spewed[1].text, "inner 2");
}

SpewRetval_t AbortingSpew(SpewType_t, const char* text) {
    // Written to stderr because the death test matches its pattern against that stream of the
    // child.
    fprintf(stderr, "hook got [%s]", text);
    return SPEW_ABORT;
}

TEST(SpewDeathTest, AnAbortAnswerEndsTheProcessWithAFailureAfterTheText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process must exit with this code; dying from a signal would not satisfy the check.
    EXPECT_EXIT(
        {
            SpewOutputFunc(AbortingSpew);
            Msg("fatal %d", 3);
        },
        testing::ExitedWithCode(EXIT_FAILURE), "hook got \\[fatal 3\\]");
}

TEST(SpewDeathTest, ErrorThroughTheDefaultHookIsWrittenOutBeforeTheProcessEnds) {
    // A forked child, so that it writes to the file this test created.
    GTEST_FLAG_SET(death_test_style, "fast");
    char path[] = "/tmp/spew_error_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EXIT(
        {
            SpewOutputFunc(nullptr);
            if (freopen(path, "w", stdout)) {
                // The text has no newline and stdout now goes to a file, so it could stay in the
                // stream's buffer unless it is flushed before the process ends. If freopen fails,
                // the block finishes without exiting and the check fails.
                Error("gave up at %d", 42);
            }
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
    // EXPECT_EXIT has waited for the child, so the file is complete by now.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "gave up at 42");
    unlink(path);
}

TEST(PlatSimpleLog, AppendsOneLinePerCallInTheCurrentFolder) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/simple_log_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char old[4096];
    // The current folder belongs to the whole process, so it is saved here and restored for later
    // tests.
    ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    EXPECT_EQ(Plat_SimpleLog("a/b.cpp", 12), 0);
    EXPECT_EQ(Plat_SimpleLog("c.cpp", -7), 0);
    std::ifstream in("simple.log");
    std::stringstream text;
    text << in.rdbuf();
    // The log is removed while its relative name still resolves, and before rmdir, which needs an
    // empty folder.
    unlink("simple.log");
    ASSERT_EQ(chdir(old), 0);
    rmdir(dir);
    EXPECT_EQ(text.str(), "a/b.cpp:12\nc.cpp:-7\n");
}

}  // namespace
