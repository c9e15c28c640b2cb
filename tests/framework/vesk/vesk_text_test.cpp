/*
 * Checks the text helpers: number formatting and parsing, splitting, replacing, list parsing and
 * URL coding. Most tests run a table of inputs through one function, with the edge cases as rows,
 * so a new rule usually means a new row. The encoders and decoders are also checked against each
 * other, because text has to survive the trip through both.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "vesk/Vesk.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(VeskNumbers, MakeNumberString) {
    EXPECT_EQ(Vesk::MakeNumberString(-5), "-5");
    EXPECT_EQ(Vesk::MakeNumberString(INT_MIN), "-2147483648");
    EXPECT_EQ(Vesk::MakeNumberString(4294967295u), "4294967295");
    EXPECT_EQ(Vesk::MakeNumberString(0.5), "0.50000000");
    EXPECT_EQ(Vesk::MakeNumberString(-1.25), "-1.25000000");
    EXPECT_EQ(Vesk::MakeNumberString(1e20), "100000000000000000000.00000000");
    // 1e300 has 301 digits before the point; the point and eight decimals add 9. The result must
    // not be cut to a small fixed buffer.
    EXPECT_EQ(Vesk::MakeNumberString(1e300).size(), 301u + 9u);
    EXPECT_EQ(Vesk::MakeNumberWideString(-42), L"-42");
}

// Parsing skips leading spaces, takes a sign and stops at the first character that does not fit,
// so "0x10" gives 0. Values outside the int range stop at INT_MAX or INT_MIN instead of wrapping.
TEST(VeskNumbers, AtoiAndAtof) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},          {"  -17x", -17},          {"+8", 8},  {"abc", 0}, {"", 0},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483647", INT_MAX}, {"0x10", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk::atoi(c.text), c.value) << c.text;
    }
    // The cast selects the narrow overload; a null text counts as 0.
    EXPECT_EQ(Vesk::atoi(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(Vesk::atoi(L"  12"), 12);
    EXPECT_EQ(Vesk::atoi(L"\x4e2d"), 0);

    EXPECT_DOUBLE_EQ(Vesk::atof("3.5e2"), 350.0);
    EXPECT_DOUBLE_EQ(Vesk::atof(" -0.25kg"), -0.25);
    EXPECT_DOUBLE_EQ(Vesk::atof("abc"), 0.0);
    EXPECT_DOUBLE_EQ(Vesk::atof(L"-2.5"), -2.5);
}

TEST(VeskNumbers, BoundedPrints) {
    char buf[4];
    // The return value is the full length, 5, although the buffer holds only "123" and the
    // terminator. A result not below the buffer size therefore means the text was cut.
    EXPECT_EQ(Vesk::snprintf(buf, sizeof(buf), "%d", 12345), 5);
    EXPECT_STREQ(buf, "123");
    wchar_t wbuf[8];
    EXPECT_EQ(Vesk::swnprintf(wbuf, 8, L"%d-%ls", 7, L"ab"), 4);
    EXPECT_EQ(std::wstring(wbuf), L"7-ab");
    char zeros[3] = {1, 2, 3};
    Vesk::zeroMemory(zeros, sizeof(zeros));
    EXPECT_EQ(zeros[0] | zeros[1] | zeros[2], 0);
}

// Each character of the delimiter string separates on its own, and n separators give n + 1 pieces:
// "1|2||4" has three and gives four, one of them empty. Empty text is the exception and gives no
// pieces. Without delimiters the whole text is one piece.
TEST(VeskExplode, KeepsEmptyPiecesInPlace) {
    struct Case {
        const char* delimiters;
        const char* text;
        Pieces pieces;
    } cases[] = {
        {"|", "1|2||4", {"1", "2", "", "4"}},
        {"|", "", {}},
        {"|", "|", {"", ""}},
        {"|", "a|", {"a", ""}},
        {"|", "|a", {"", "a"}},
        {"|,", "a|b,c", {"a", "b", "c"}},
        {"|", "abc", {"abc"}},
        {"", "a|b", {"a|b"}},
        {"-", "2023-12-15", {"2023", "12", "15"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk::explode(c.delimiters, c.text), c.pieces) << "'" << c.text << "' at '" << c.delimiters << "'";
    }
}

// Inserted text is not searched again, or replacing "a" with "aa" would never end. An empty search
// text leaves the input unchanged.
TEST(VeskReplace, ReplaceAllDistinct) {
    struct Case {
        std::string text, from, to, result;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"a.png.png", ".png", "", "a"},
        {"swf/scene/x.swf", "swf/scene", "res", "res/x.swf"},
        {"abc", "", "x", "abc"},
        {"abab", "ab", "b", "bb"},
        {"", "a", "b", ""},
    };
    for (Case& c : cases) {
        std::string text = c.text;
        std::string& returned = Vesk::replace_all_distinct(text, c.from, c.to);
        // The edit happens in place and the same string is returned, so the result is a reference
        // to the caller's variable and not a copy.
        EXPECT_EQ(&returned, &text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(VeskLists, JoinContainAndCase) {
    EXPECT_EQ(Vesk::MakeString({}), L"");
    EXPECT_EQ(Vesk::MakeString({L"a"}), L"a");
    EXPECT_EQ(Vesk::MakeString({L"a", L"", L"c"}), L"a,,c");
    EXPECT_TRUE(Vesk::StringVectorContains({L"ab", L"cd"}, L"cd"));
    // Whole elements are compared, so the "c" in "cd" does not count.
    EXPECT_FALSE(Vesk::StringVectorContains({L"ab", L"cd"}, L"c"));
    EXPECT_EQ(Vesk::StringToUpper(L"abC1"), L"ABC1");
    EXPECT_EQ(Vesk::StringToLower(L"AbC1"), L"abc1");
}

// A comma splits unless it is quoted or escaped, and "a," has an empty second field while an empty
// line has no fields. The accepted escapes here are comma, n, quote and backslash. An unknown
// escape, a lone backslash at the end or an open quote makes the call fail.
TEST(VeskLists, MakeStringVector) {
    struct Case {
        std::wstring line;
        bool ok;
        std::vector<std::wstring> fields;
    } cases[] = {
        {L"", true, {}},
        {L"a,b", true, {L"a", L"b"}},
        {L"a,", true, {L"a", L""}},
        {L"\"x,y\",z", true, {L"x,y", L"z"}},
        {L"a\\,b", true, {L"a,b"}},
        {L"l1\\nl2", true, {L"l1\nl2"}},
        {L"q\\\"\\\\", true, {L"q\"\\"}},
        {L"bad\\t", false, {}},
        {L"end\\", false, {}},
        {L"\"open", false, {}},
    };
    for (const Case& c : cases) {
        // The stale entry shows that old contents are dropped, on failure too: a rejected line
        // leaves the list empty, without the fields read so far.
        std::vector<std::wstring> out = {L"stale"};
        EXPECT_EQ(Vesk::MakeStringVector(c.line, out), c.ok);
        EXPECT_EQ(out, c.fields);
    }
}

// Spaces and bytes from 0x80 up are escaped, while reserved characters pass through. "%" passes
// too, which is why "%20" does not become "%2520" on a second pass.
TEST(VeskUrl, Encode) {
    struct Case {
        std::string text, encoded;
    } cases[] = {
        {"\xE4\xB8\xAD a&b", "%E4%B8%AD%20a&b"},
        {"x=1&y=%2B+/?#", "x=1&y=%2B+/?#"},
        {"\xFF\x80\x7F", "%FF%80\x7F"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk::UrlEncode(c.text), c.encoded);
        // Applying it again changes nothing: the answer boards rely on that.
        EXPECT_EQ(Vesk::UrlEncode(c.encoded), c.encoded);
    }
}

// Hex digits may be in either case and "+" becomes a space. A "%" without two hex digits after it
// stays as written. The "%00x" row gives its length because a plain literal would end at the zero
// byte.
TEST(VeskUrl, Decode) {
    struct Case {
        std::string text, decoded;
    } cases[] = {
        {"%e4%B8%ad+x", "\xE4\xB8\xAD x"},
        {"%41%2b", "A+"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%", "%zz%"},
        {"a%2", "a%2"},
        {"%00x", std::string("\0x", 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk::UrlDecode(c.text), c.decoded) << c.text;
    }
}

TEST(VeskUrl, ComponentEncoderKeepsOnlyUnreserved) {
    EXPECT_EQ(Vesk::UrlEncodeComponent("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(Vesk::UrlEncodeComponent("a b&c=d+e/f?g#h%"), "a%20b%26c%3Dd%2Be%2Ff%3Fg%23h%25");
    EXPECT_EQ(Vesk::UrlEncodeComponent("\xE4\xB8\xAD"), "%E4%B8%AD");
    EXPECT_EQ(Vesk::UrlEncodeComponent("{\"k\":1}"), "%7B%22k%22%3A1%7D");
    // Unlike UrlEncode, a "+" survives the round trip.
    const std::string password = "p+ss&w=rd #1";
    // The "+" travels as "%2B" and comes back as "+". Left bare, it would be decoded as a space.
    EXPECT_EQ(Vesk::UrlDecode(Vesk::UrlEncodeComponent(password)), password);
}

}  // namespace
