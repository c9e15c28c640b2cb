#include <gtest/gtest.h>

#include <string>

#include "java/jni/JniConvert.h"

namespace {

using java::jni::Utf16ToUtf8;
using java::jni::Utf8ToUtf16;

// Texts cross as UTF-16, not as JNI's modified UTF-8: four-byte characters become surrogate pairs (not six
// bytes) and zeros stay zeros (not C0 80).
TEST(JniConvertTest, Utf8AndUtf16BothWays) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "share|a b", u"share|a b"},
        {"two and three bytes", "\xC3\xA9\xE5\x88\x86\xE4\xBA\xAB", u"\u00E9\u5206\u4EAB"},
        {"four bytes", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
        {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(Utf16ToUtf8(c.utf16.data(), c.utf16.size()), c.utf8);
    }
}

TEST(JniConvertTest, WhatIsNotUnicodeBecomesTheReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {"lone high surrogate", u"a\xD83D" u"b", "a" + replacement + "b"},
        {"lone low surrogate at the end", u"a\xDE00", "a" + replacement},
        {"pair in the wrong order", u"\xDE00\xD83D", replacement + replacement},
        {"high surrogate last", u"\xD83D", replacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16ToUtf8(c.utf16.data(), c.utf16.size()), c.utf8);
    }
    struct Bytes {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Bytes bytes[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"cut-off sequence", "a\xE5\x88", u"a\uFFFD\uFFFD"},
        {"modified UTF-8 zero", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Bytes& b : bytes) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(Utf8ToUtf16(b.utf8), b.utf16);
    }
}

}  // namespace
