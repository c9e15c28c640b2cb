#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "strings/strtools.h"

namespace {

TEST(StrTools, ComparisonsOnlySayEqualOrNot) {
    EXPECT_EQ(Q_strcmp("b", "a"), -1);
    EXPECT_EQ(Q_strcmp("a", "b"), -1);
    EXPECT_EQ(Q_strcmp("abc", "abc"), 0);

    EXPECT_EQ(Q_strncmp("abcX", "abcY", 3), 0);
    EXPECT_EQ(Q_strncmp("abcX", "abcY", 4), -1);
    EXPECT_EQ(Q_strncmp("ab", "ab", 10), 0);   // both end before n
    EXPECT_EQ(Q_strncmp("ab", "abc", 10), -1);  // only one ends

    EXPECT_EQ(Q_strncasecmp("HeLLo", "hello", 5), 0);
    EXPECT_EQ(Q_strncasecmp("Hello", "help", 3), 0);
    EXPECT_EQ(Q_strncasecmp("Hello", "help", 4), -1);
    EXPECT_EQ(Q_strcasecmp("ABC", "abc"), 0);
    EXPECT_EQ(Q_strcasecmp("ABC", "abd"), -1);
    EXPECT_EQ(Q_strnicmp("ABCx", "abcy", 3), 0);
}

TEST(StrTools, StricmpGivesTheDifferenceAfterLowerCasing) {
    EXPECT_EQ(Q_stricmp("ABC", "abc"), 0);
    EXPECT_EQ(Q_stricmp("abc", "ABD"), 'c' - 'd');
    EXPECT_EQ(Q_stricmp("ab", "abc"), -'c');
    // Bytes of 0x80 and above are compared as they are, without folding.
    EXPECT_EQ(Q_stricmp("\xC3\x84", "\xC3\xA4"), 0x84 - 0xA4);
}

TEST(StrTools, CaseChangesOnlyTouchAscii) {
    char text[] = "aBc\xC3\xA4z";
    Q_strupr(text);
    EXPECT_STREQ(text, "ABC\xC3\xA4Z");
    Q_strlower(text);
    EXPECT_STREQ(text, "abc\xC3\xA4z");

    char some[] = "ABCDE";
    EXPECT_EQ(Q_strnlwr(some, 2), some);
    EXPECT_STREQ(some, "abCDE");
    EXPECT_EQ(Q_strnlwr(nullptr, 3), nullptr);
}

TEST(StrTools, AtoiForms) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"0x1F", 31}, {"0XfF", 255}, {"-12abc", -12}, {"'A", 65}, {" 5", 0},  {"+5", 0},
        {"", 0},      {"-0x10", -16}, {"123", 123},   {"-'A", -65}, {"0x", 0}, {"007", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Q_atoi(c.text), c.value) << c.text;
        EXPECT_EQ(Q_atol(c.text), c.value) << c.text;
    }
    // Overflow wraps instead of being undefined.
    EXPECT_EQ(Q_atoi("4294967297"), 1);
}

TEST(StrTools, AtofForms) {
    EXPECT_FLOAT_EQ(Q_atof("3.25"), 3.25f);
    EXPECT_FLOAT_EQ(Q_atof("-0.5"), -0.5f);
    EXPECT_FLOAT_EQ(Q_atof("12"), 12.0f);
    EXPECT_FLOAT_EQ(Q_atof("0x10"), 16.0f);
    EXPECT_FLOAT_EQ(Q_atof("'A"), 65.0f);
    EXPECT_FLOAT_EQ(Q_atof(".5x"), 0.5f);
    EXPECT_FLOAT_EQ(Q_atof(" 1"), 0.0f);
    // The digits after the last point seen are the fraction.
    EXPECT_FLOAT_EQ(Q_atof("1.2.5"), 12.5f);
}

TEST(StrTools, Stristr) {
    const char* text = "Hello World";
    EXPECT_EQ(Q_stristr(text, "WORLD"), text + 6);
    EXPECT_EQ(Q_stristr(text, "o w"), text + 4);
    EXPECT_EQ(Q_stristr(text, "worlds"), nullptr);
    EXPECT_EQ(Q_stristr(text, ""), nullptr);
    EXPECT_EQ(Q_stristr(text, nullptr), nullptr);
    EXPECT_EQ(Q_stristr(static_cast<const char*>(nullptr), "a"), nullptr);
    // High bytes match only themselves.
    const char* high = "x\xC3\x84y";
    EXPECT_EQ(Q_stristr(high, "\xC3\x84Y"), high + 1);
    EXPECT_EQ(Q_stristr(high, "\xC3\xA4"), nullptr);

    char editable[] = "abcABC";
    char* found = Q_stristr(editable, "Ca");
    ASSERT_EQ(found, editable + 2);
    *found = 'Z';
    EXPECT_STREQ(editable, "abZABC");
}

TEST(StrTools, StrncpyAlwaysTerminates) {
    char dest[4];
    std::memset(dest, 'x', sizeof(dest));
    Q_strncpy(dest, "abcde", sizeof(dest));
    EXPECT_STREQ(dest, "abc");

    char fits[8];
    Q_strncpy(fits, "ab", sizeof(fits));
    EXPECT_STREQ(fits, "ab");

    char untouched[2] = {'q', 'q'};
    Q_strncpy(untouched, "abc", 0);
    EXPECT_EQ(untouched[0], 'q');
}

TEST(StrTools, StrncatAppendsWhatFits) {
    char dest[8] = "abc";
    Q_strncat(dest, "defghij", sizeof(dest));
    EXPECT_STREQ(dest, "abcdefg");

    // Already full: nothing is appended and nothing is written past the buffer.
    char full[4] = "abc";
    Q_strncat(full, "x", sizeof(full));
    EXPECT_STREQ(full, "abc");

    char roomy[16] = "a";
    Q_strncat(roomy, "bc", sizeof(roomy));
    EXPECT_STREQ(roomy, "abc");

    char cat[16] = "ab";
    EXPECT_EQ(Q_strcat(cat, "cd"), cat);
    EXPECT_STREQ(cat, "abcd");
}

TEST(StrTools, SnprintfReturnsTheUntruncatedLength) {
    char buf[4];
    EXPECT_EQ(Q_snprintf(buf, sizeof(buf), "%d", 123456), 6);
    EXPECT_STREQ(buf, "123");
    EXPECT_EQ(Q_snprintf(buf, sizeof(buf), "%s", "ab"), 2);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(Q_snprintf(nullptr, 0, "%s", "abcdef"), 6);
}

TEST(StrTools, MemAndStrWrappers) {
    char buf[8];
    Q_memset(buf, 'a', 3);
    Q_memcpy(buf + 3, "bcd", 4);
    EXPECT_STREQ(buf, "aaabcd");
    Q_memmove(buf + 1, buf, 3);
    EXPECT_STREQ(buf, "aaaacd");
    EXPECT_EQ(Q_memcmp("ab", "ac", 2) < 0, true);
    EXPECT_EQ(Q_strlen("hello"), 5u);
    Q_strcpy(buf, "xyz");
    EXPECT_STREQ(buf, "xyz");
    const char* path = "a/b/c";
    EXPECT_EQ(Q_strrchr(path, '/'), path + 3);
    EXPECT_EQ(Q_strrchr(path, '#'), nullptr);
    EXPECT_EQ(Q_strstr(path, "b/"), path + 2);
}

TEST(StrTools, PretifyMem) {
    struct Case {
        float bytes;
        int digits;
        bool binary;
        const char* text;
    } cases[] = {
        {1536, 2, true, "1.50 Kb"},
        {1234567, 0, false, "1 Mb"},
        {999, 0, false, "999 bytes"},
        {1000000, 0, false, "1,000 Kb"},
        {1234, 1, false, "1.2 Kb"},
        {2048, 2, true, "2 Kb"},
        {1500000000, 2, false, "1,500 Mb"},
        {5, -3, false, "5 bytes"},
        {123456789012.0f, 0, false, "123,457 Mb"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Q_pretifymem(c.bytes, c.digits, c.binary), c.text) << c.bytes;
    }
}

TEST(StrTools, PretifyMemKeepsTheLastEightResults) {
    const char* results[9];
    for (int i = 0; i < 9; ++i) {
        results[i] = Q_pretifymem(static_cast<float>(i), 0, false);
    }
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(std::string(results[i]), std::to_string(i) + " bytes");
    }
    // The ninth result took the first one's buffer.
    EXPECT_EQ(results[0], results[8]);
}

}  // namespace
