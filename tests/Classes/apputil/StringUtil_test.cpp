/*
 * Pins down the text helpers with tables of inputs and expected results, and the UUID maker with a
 * pattern and fixed seeds. Trim and StringReplace change the string passed in, Split appends to a
 * vector, and the others return or fill a result, so the loops prepare their arguments
 * differently. None of this needs an engine. The seeding test sets random state that the whole
 * process shares.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "util/StringUtil.h"
#include "vesk/Vesk.h"

namespace {

// Spaces go from inside the text as well as from its ends, while tabs and line breaks stay.
TEST(StringUtilTest, TrimRemovesOnlySpaces) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" a b ", "ab"},
        {"", ""},
        {"   ", ""},
        {"a\tb\n c", "a\tb\nc"},
        {"\xE4\xB8\x80 \xE4\xBA\x8C", "\xE4\xB8\x80\xE4\xBA\x8C"},
    };
    for (const auto& c : cases) {
        // A copy that can be written to, since Trim both changes its argument and returns the
        // result; the two are checked separately.
        std::string text = c.in;
        EXPECT_EQ(StringUtil::Trim(text), c.out) << '"' << c.in << '"';
        EXPECT_EQ(text, c.out);
    }
}

// The search goes on behind what was just inserted. In "aaa" with "a" to "aa", each of the three
// letters is replaced once, giving six; searching the new text again would never end.
TEST(StringUtilTest, StringReplaceNeverSearchesInsertedText) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* out;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"a|b|c", "|", "", "abc"},
        {"abcabc", "bc", "x", "axax"},
        {"abc", "", "x", "abc"},  // an empty pattern changes nothing (and ends)
        {"", "a", "b", ""},
        {"xyz", "q", "r", "xyz"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        StringUtil::StringReplace(text, c.from, c.to);
        EXPECT_EQ(text, c.out) << c.text << " / " << c.from << " -> " << c.to;
    }
}

// A separator at either end leaves an empty piece there, so "|" alone gives two, yet an empty text
// gives none. Matches are taken from the left: "aaa" at "aa" matches at 0, leaving "" before it
// and "a" after. An empty separator leaves the text whole.
TEST(StringUtilTest, SplitKeepsEmptyPiecesAndAppends) {
    const struct {
        const char* text;
        const char* sep;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a||b", "|", {"a", "", "b"}},
        {"a|", "|", {"a", ""}},
        {"|a", "|", {"", "a"}},
        {"|", "|", {"", ""}},
        {"abc", "|", {"abc"}},
        {"", "|", {}},
        {"1,2,3", ",", {"1", "2", "3"}},
        {"a::b", "::", {"a", "b"}},
        {"aaa", "aa", {"", "a"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        // The entry already there shows that Split adds to the vector without clearing it.
        std::vector<std::string> out{"kept"};
        StringUtil::Split(c.text, c.sep, out);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << '"' << c.text << "\" at \"" << c.sep << '"';
    }
}

TEST(StringUtilTest, DecodeUnicodeEscapes) {
    const struct {
        // Both are std::string because one expected result is a single zero byte, which would look
        // empty as a C string.
        std::string in;
        std::string out;
    } cases[] = {
        {"\\u0041", "A"},
        {"x\\u0041y", "xAy"},
        {"\\u004a\\u004A", "JJ"},
        {"a\\nb", "a\nb"},
        {"\\t\\r\\f", "\t\r\f"},
        {"\\q", "q"},
        {"\\\\", "\\"},
        {"\\\"", "\""},
        {"\\u4e2d\\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},  // two Chinese characters as UTF-8
        {"\\u00e9", "\xC3\xA9"},
        {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},       // a surrogate pair joined
        {"\\ud83dx", "\xEF\xBF\xBD" "x"},             // a lone high half
        {"\\ude00", "\xEF\xBF\xBD"},                  // a lone low half
        {"\\u0g41", "A"},                             // a non-digit is skipped but counts as one of the four
        {"\\u41", "A"},                               // cut short by the end of the text
        {"\\u", std::string(1, '\0')},
        {"end\\", "end\\"},
        {"plain", "plain"},
        {"", ""},
    };
    // For the joined pair: d83d - d800 = 3d, de00 - dc00 = 200, and 10000 + 3d * 400 + 200 = 1f600
    // in hex, written as four UTF-8 bytes. A half without its partner becomes U+FFFD. A backslash
    // before an unknown letter is dropped, but one at the very end stays.
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtil::DecodeUnicode(c.in), c.out) << c.in;
    }
}

TEST(StringUtilTest, RandomUuidHasTheVersion4Form) {
    // The third group starts with 4 and the fourth with 8, 9, a or b. The digit right after each
    // of these runs from 0 to e, so an f there fails the match.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-e][0-9a-f]{2}-[89ab][0-9a-e][0-9a-f]{2}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        // 36 characters and the closing zero.
        char buffer[37];
        char* out = StringUtil::random_uuid(buffer);
        ASSERT_EQ(out, buffer);
        ASSERT_EQ(std::string(buffer).size(), 36u);
        EXPECT_TRUE(std::regex_match(buffer, form)) << buffer;
        seen.insert(buffer);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(StringUtilTest, RandomUuidFollowsTheSeededEngine) {
    char first[37];
    char second[37];
    Vesk::SeedRandomEngines(7);
    StringUtil::random_uuid(first);
    // The same seed again replays the same random numbers, so the second UUID must equal the
    // first.
    Vesk::SeedRandomEngines(7);
    StringUtil::random_uuid(second);
    EXPECT_STREQ(first, second);
    Vesk::SeedRandomEngines(8);
    StringUtil::random_uuid(second);
    EXPECT_STRNE(first, second);
}

TEST(StringUtilTest, FilterUnitNames) {
    const std::string zh = "\xE7\xAC\xAC\xE4\xB8\x80\xE5\x8D\x95\xE5\x85\x83";  // four Chinese characters
    const struct {
        bool english;
        std::string text;
        int count;
        std::string out;
    } cases[] = {
        {false, "abcdef", 3, "abc..."},
        {false, "ab", 5, "ab..."},
        {false, zh, 2, "\xE7\xAC\xAC\xE4\xB8\x80..."},
        {false, "1" + zh, 2, "1\xE7\xAC\xAC..."},
        {false, zh, 0, "..."},
        // Two-byte (é) and four-byte (an emoji) characters count once and are never cut.
        {false, "caf\xC3\xA9s", 4, "caf\xC3\xA9..."},
        {false, "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9..."},
        {false, "\xF0\x9F\x98\x80" + zh, 2, "\xF0\x9F\x98\x80\xE7\xAC\xAC..."},
        // A sequence cut short by the end, or a stray continuation byte, is one character.
        {false, "a\xE7\xAC", 2, "a\xE7\xAC..."},
        {false, "\x80\x80x", 2, "\x80\x80..."},
        {true, "Unit one is fun", 2, "Unit one ..."},
        {true, "Unit one", 5, "Unit one..."},
        {true, "Unit", 0, "..."},
    };
    // The plain filter counts characters and the English one counts words. The dots are added even
    // when nothing was cut, as in "ab" with 5. "Unit one is fun" with 2 keeps the space after the
    // second word. In "caf\xC3\xA9s" with 4, five bytes are kept, since the last character counted
    // takes two.
    for (const auto& c : cases) {
        std::string out = c.english ? StringUtil::FilterEnglishUnitName(c.text, c.count)
                                    : StringUtil::FilterUnitName(c.text, c.count);
        EXPECT_EQ(out, c.out) << c.text << " / " << c.count;
    }
}

}  // namespace
