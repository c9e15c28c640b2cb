#include "engine/ui/text/TextMetrics.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextMetrics, NarrowAndWideCharacters) {
    struct Case {
        const char* text;
        float size;
        float width;
    };
    const Case cases[] = {
        {"", 20, 0},
        {"abc", 20, 30},
        {"登录", 20, 40},
        {"a登", 30, 45},
        {"\xff\xfe", 20, 40},  // bytes that are not UTF-8: one wide U+FFFD each
        {"\xe7\x99", 20, 40},  // a cut sequence
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(TextMetrics::lineWidth(c.text, c.size), c.width) << c.text;
    }
    EXPECT_EQ(TextMetrics::codePointCount("a登录b"), 4u);
    EXPECT_EQ(TextMetrics::prefix("a登录b", 2), "a登");
}

TEST(TextMetrics, LinesAndWrapping) {
    TextLayout one = TextMetrics::layout("hello", 20);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_FLOAT_EQ(one.width, 50);
    EXPECT_FLOAT_EQ(one.height, 20);

    TextLayout none = TextMetrics::layout("", 20);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_FLOAT_EQ(none.height, 0);

    TextLayout breaks = TextMetrics::layout("ab\ncdef\n", 10);
    ASSERT_EQ(breaks.lines.size(), 3u);
    EXPECT_EQ(breaks.lines[1], "cdef");
    EXPECT_FLOAT_EQ(breaks.width, 20);
    EXPECT_FLOAT_EQ(breaks.height, 30);

    // Word wrap at the last space; the space goes.
    TextLayout words = TextMetrics::layout("aa bb cc", 10, 20);
    ASSERT_EQ(words.lines.size(), 3u);
    EXPECT_EQ(words.lines[0], "aa");
    EXPECT_EQ(words.lines[1], "bb");
    EXPECT_EQ(words.lines[2], "cc");

    // Without spaces (or when asked), the break falls before the character that does not fit.
    TextLayout cjk = TextMetrics::layout("一二三四五", 20, 50);
    ASSERT_EQ(cjk.lines.size(), 3u);
    EXPECT_EQ(cjk.lines[0], "一二");
    EXPECT_FLOAT_EQ(cjk.width, 40);
    TextLayout forced = TextMetrics::layout("aa bb", 10, 10, true);
    ASSERT_EQ(forced.lines.size(), 2u);
    EXPECT_EQ(forced.lines[0], "aa");
    EXPECT_EQ(forced.lines[1], "bb");

    // A character wider than the line stands alone.
    TextLayout wide = TextMetrics::layout("一一", 20, 10);
    EXPECT_EQ(wide.lines.size(), 2u);
}

}  // namespace
}  // namespace engine
