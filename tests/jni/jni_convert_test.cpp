/*
 * Checks the conversions between UTF-8 and UTF-16 with one table in which each row names the
 * directions it holds for. Well-formed texts run both ways; damaged ones run only from the damaged
 * side, because U+FFFD cannot turn back into the bytes or units it replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "java/jni/JniConvert.h"

namespace {

using java::jni::Utf16ToUtf8;
using java::jni::Utf8ToUtf16;

// Texts cross as UTF-16, not as JNI's modified UTF-8: four-byte characters become surrogate pairs (not six
// bytes) and zeros stay zeros (not C0 80). What is not Unicode becomes U+FFFD.
TEST(JniConvertTest, Utf8AndUtf16) {
    enum Way { kBoth, kFromUtf8, kFromUtf16 };
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        Way way;
        std::string utf8;
        std::u16string utf16;
    };
    // In the damaged UTF-8 rows each rejected byte gives its own U+FFFD: E5 88 gives two, ED A0 BD
    // three. An unpaired surrogate gives one. The literal u"\xD83D" u"b" is split because the hex
    // escape would otherwise swallow the b.
    const Case cases[] = {
        {"empty", kBoth, "", u""},
        {"ascii", kBoth, "share|a b", u"share|a b"},
        {"two and three bytes", kBoth, "\xC3\xA9\xE5\x88\x86\xE4\xBA\xAB", u"\u00E9\u5206\u4EAB"},
        {"four bytes", kBoth, "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
        {"highest", kBoth, "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"embedded zero", kBoth, std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"lone high surrogate", kFromUtf16, "a" + replacement + "b", u"a\xD83D" u"b"},
        {"lone low surrogate at the end", kFromUtf16, "a" + replacement, u"a\xDE00"},
        {"pair in the wrong order", kFromUtf16, replacement + replacement, u"\xDE00\xD83D"},
        {"high surrogate last", kFromUtf16, replacement, u"\xD83D"},
        {"stray continuation byte", kFromUtf8, "a\x80z", u"a\uFFFDz"},
        {"cut-off sequence", kFromUtf8, "a\xE5\x88", u"a\uFFFD\uFFFD"},
        {"modified UTF-8 zero", kFromUtf8, "\xC0\x80", u"\uFFFD\uFFFD"},
        {"encoded surrogate", kFromUtf8, "\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.way != kFromUtf16) {
            EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
        }
        if (c.way != kFromUtf8) {
            // The length is passed along, so a zero inside the text does not end it.
            EXPECT_EQ(Utf16ToUtf8(c.utf16.data(), c.utf16.size()), c.utf8);
        }
    }
}

}  // namespace
