/*
 * Checks conversions between wide text, UTF-8, 16-bit characters, backslash escapes and numeric
 * entities. The functions treat bad input differently, and the tests fix which does what: the
 * whole-string converters return an empty result, others insert U+FFFD, and the escape and entity
 * decoders leave malformed sequences as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "vesk/Vesk.h"

namespace {

// Spelled as bytes, so the expected values do not depend on the encoding of the source file.
const std::string kZhong = "\xE4\xB8\xAD";        // U+4E2D
const std::string kGrin = "\xF0\x9F\x98\x80";     // U+1F600
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(VeskUnicode, Utf8RoundTrip) {
    // U+1F600 is one element here, which needs a wchar_t wider than 16 bits.
    std::wstring wide = L"a\x00E9\x4E2D\x1F600";
    std::string utf8 = "a\xC3\xA9" + kZhong + kGrin;
    EXPECT_EQ(Vesk::WideToUTF8(wide), utf8);
    EXPECT_EQ(Vesk::UTF8ToWide(utf8), wide);
    EXPECT_EQ(Vesk::WideToNarrow(wide), utf8);
    EXPECT_EQ(Vesk::NarrowToWide(utf8), wide);

    // Chinese text takes three bytes a character and is never cut.
    std::wstring chinese = L"\x4E2D\x6587\x6587\x5B57";
    EXPECT_EQ(Vesk::WideToNarrow(chinese).size(), 12u);
    EXPECT_EQ(Vesk::NarrowToWide(Vesk::WideToNarrow(chinese)), chinese);
}

// One bad sequence rejects the whole text: "ok" followed by a cut-off character gives an empty
// string, not "ok".
TEST(VeskUnicode, TextsThatAreNotUtf8GiveEmptyResults) {
    const char* bad[] = {
        "\xC0\x80",          // overlong zero
        "\xE0\x80\xAF",      // overlong slash
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "ok\xE4\xB8",        // cut off at the end
        "\x80",              // stray continuation byte
        "\xFF",
    };
    for (const char* text : bad) {
        EXPECT_EQ(Vesk::UTF8ToWide(text), L"") << text;
    }
    EXPECT_EQ(Vesk::WideToUTF8(std::wstring(1, static_cast<wchar_t>(0xD800))), "");
    EXPECT_EQ(Vesk::WideToUTF8(std::wstring(1, static_cast<wchar_t>(0x110000))), "");
}

// The two bytes are read low byte first, so 0x2D, 0x4E is U+4E2D. A 16-bit value needs at most
// three UTF-8 bytes, which sets the size of the output. Half of a surrogate pair becomes U+FFFD.
TEST(VeskUnicode, SixteenBitCharacters) {
    struct Case {
        unsigned char low, high;
        std::string utf8;
    } cases[] = {
        {0x41, 0x00, "A"},
        {0xE9, 0x00, "\xC3\xA9"},
        {0x2D, 0x4E, kZhong},
        {0x00, 0xD8, kReplacement},
    };
    for (const Case& c : cases) {
        const char in[2] = {static_cast<char>(c.low), static_cast<char>(c.high)};
        char out[3] = {};
        int n = Vesk::UnicodeToUTF_8(out, in);
        // The returned count sets the length, as a three-byte result leaves no room for a
        // terminator.
        EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.utf8);
    }

    char out[2];
    // The result is the number of bytes consumed by one character, or 0 when none can be
    // converted. A loop that advances by it must stop at 0.
    EXPECT_EQ(Vesk::UTF_8ToUnicode(out, kZhong.data(), kZhong.size()), 3);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x2D);
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 0x4E);
    EXPECT_EQ(Vesk::UTF_8ToUnicode(out, "Ab", 2), 1);
    EXPECT_EQ(out[0], 'A');
    // The high byte still held 0x4E from the earlier call, so this shows that both bytes are
    // written.
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(Vesk::UTF_8ToUnicode(out, kZhong.data(), 2), 0);  // cut off
    EXPECT_EQ(Vesk::UTF_8ToUnicode(out, kGrin.data(), kGrin.size()), 0);  // above 16 bits
}

TEST(VeskUnicode, StringToUnicodeAppendsAndReplacesBadBytes) {
    std::wstring out = L"x";
    Vesk::UTF_8StringToUnicodeString("a" + kZhong, out);
    EXPECT_EQ(out, L"xa\x4E2D");

    std::wstring bad;
    Vesk::UTF_8StringToUnicodeString("a\xE4\xB8", bad);  // a cut-off character at the end is not read past
    // Each of the two leftover bytes gets its own U+FFFD, and the good text before them is kept.
    EXPECT_EQ(bad, L"a\xFFFD\xFFFD");
    std::wstring grin;
    Vesk::UTF_8StringToUnicodeString(kGrin, grin);
    EXPECT_EQ(grin, L"\x1F600");
}

TEST(VeskUnicode, DecodeUnicodeEscapes) {
    struct Case {
        std::string text, decoded;
    } cases[] = {
        {"\\u4e2d", kZhong},
        {"a\\U0041b", "aAb"},
        {"\\u00e9!", "\xC3\xA9!"},
        {"\\ud83d\\ude00", kGrin},
        {"\\ud83d", kReplacement},
        {"\\ude00x", kReplacement + "x"},
        {"\\u12", "\\u12"},
        {"x\\u4e2", "x\\u4e2"},
        {"\\uzzzz", "\\uzzzz"},
        {"\\x4e2d", "\\x4e2d"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk::DecodeUnicode(c.text), c.decoded) << c.text;
    }
}

TEST(VeskUnicode, Entities) {
    // ASCII is written as entities too, so a literal "&" in the input cannot be mistaken for the
    // start of an entity when decoded.
    EXPECT_EQ(Vesk::string_2_unicode_ex("A" + kZhong), "&#x41;&#x4e2d;");
    EXPECT_EQ(Vesk::string_2_unicode_ex(kGrin), "&#x1f600;");

    // Hex and decimal forms are both read (0x4E2D is 20013), and the semicolon may be missing at
    // the end of the text. Zero, a surrogate and 0x12345 are left as written.
    struct Case {
        std::string text, decoded;
    } cases[] = {
        {"&#x41;&#x4e2d;", "A" + kZhong},
        {"&#65;&#20013;", "A" + kZhong},
        {"a&#x41", "aA"},
        {"&&#x41;b", "&Ab"},
        {"&#xZZ;", "&#xZZ;"},
        {"&#x12345;", "&#x12345;"},
        {"&#;", "&#;"},
        {"&#0;", "&#0;"},
        {"&#xD800;", "&#xD800;"},
        {"&#", "&#"},
        {"no entities", "no entities"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk::unicode_2_string_ex(c.text), c.decoded) << c.text;
    }
    // The sample stays within 16-bit characters, which the decoder turns back into text.
    std::string mixed = "x" + kZhong + "y";
    EXPECT_EQ(Vesk::unicode_2_string_ex(Vesk::string_2_unicode_ex(mixed)), mixed);
}

}  // namespace
