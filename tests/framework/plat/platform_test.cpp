#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plat/CStdMemAlloc.h"
#include "plat/platform.h"

namespace {

TEST(Platform, FloatTimeStartsWithinItsFirstSecondAndAdvances) {
    // The base is the whole second of the first call (this test may not be the first caller).
    double first = Plat_FloatTime();
    EXPECT_GE(first, 0.0);
    double later = Plat_FloatTime();
    EXPECT_GE(later, first);
    EXPECT_LT(later - first, 5.0);
    EXPECT_LE(static_cast<double>(Plat_MSTime()), later + 2.0);
}

TEST(Platform, ClocksCountFromTheWholeSecondOfTheirFirstCall) {
    // In a fresh process, so that this is the first call: only the fraction of the first second, whatever
    // the system clock itself reads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const double first = Plat_FloatTime();
            const unsigned int seconds = Plat_MSTime();
            const double again = Plat_FloatTime();
            const bool fromBase = first >= 0.0 && first < 1.0 && seconds <= 1u;
            std::exit(fromBase && again >= first && again < first + 5.0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

size_t g_FailedSize;
void RecordFailure(size_t size) { g_FailedSize = size; }

TEST(Platform, AllocationFailureCallsTheErrorFunction) {
    Plat_SetAllocErrorFn(RecordFailure);
    g_FailedSize = 0;

    void* memory = Plat_Alloc(16);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(g_FailedSize, 0u);
    memory = Plat_Realloc(memory, 64);
    ASSERT_NE(memory, nullptr);
    Plat_Free(memory);

#if defined(__SANITIZE_ADDRESS__)
    Plat_SetAllocErrorFn(nullptr);
    GTEST_SKIP() << "AddressSanitizer ends the process on a failed allocation";
#endif
    // More than any allocator can give.
    const size_t huge = SIZE_MAX / 2;
    EXPECT_EQ(Plat_Alloc(huge), nullptr);
    EXPECT_EQ(g_FailedSize, huge);

    Plat_SetAllocErrorFn(nullptr);  // back to the default, which does nothing
    EXPECT_EQ(Plat_Alloc(huge), nullptr);
}

TEST(Platform, StdMemAllocAnswersTheDebugQueriesNeutrally) {
    CStdMemAlloc alloc;
    IMemAlloc& a = alloc;
    char* p = static_cast<char*>(a.Alloc(8, "file.cpp", 12));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "abcdefg", 8);
    p = static_cast<char*>(a.Realloc(p, 32));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "abcdefg");
    p = static_cast<char*>(a.Expand(p, 64, "file.cpp", 13));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(a.GetSize(p), 0u);
    EXPECT_EQ(a.CrtIsValidHeapPointer(p), 1);
    EXPECT_EQ(a.CrtCheckMemory(), 1);
    EXPECT_EQ(a.heapchk(), 1);
    EXPECT_EQ(a.CrtSetBreakAlloc(5), 0);
    EXPECT_EQ(a.CrtSetReportMode(1, 2), 0);
    EXPECT_EQ(a.CrtSetDbgFlag(1), 0);
    EXPECT_EQ(a.CrtSetReportFile(1, nullptr), nullptr);
    EXPECT_EQ(a.CrtSetReportHook(nullptr), nullptr);
    EXPECT_EQ(a.CrtDbgReport(0, "f", 1, "m", "x"), 0);
    a.Free(p);
    EXPECT_EQ(vtune(), 0);
}

}  // namespace
