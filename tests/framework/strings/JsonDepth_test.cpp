#include <gtest/gtest.h>

#include <string>

#include "strings/JsonDepth.h"

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(JsonDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
    struct Case {
        const char* name;
        std::string text;
        int limit;
        bool tooDeep;
    } cases[] = {
        {"flat", R"({"a":[1,2,{"b":3}]})", 3, false},
        {"one over", R"({"a":[1,2,{"b":[]}]})", 3, true},
        {"exactly at the limit", Repeat("[", 5) + Repeat("]", 5), 5, false},
        {"siblings do not add up", Repeat("[],", 100) + "[]", 1, false},
        {"closing lowers the depth", "[[[]]] [[[]]] [[[]]]", 3, false},
        {"brackets in strings", R"(["[[[[{{{{"])", 1, false},
        {"escaped quote stays in the string", R"(["\"[[[[", "\\"])", 1, false},
        {"escaped backslash ends before the quote", R"(["\\"] [[)", 1, true},
        {"unbalanced closers are ignored", "]]]]}}}}[[", 2, false},
        {"unclosed text still counts", Repeat("{\"a\":", 4), 3, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tooDeep, JsonNestedTooDeeply(c.text, c.limit)) << c.name;
    }
}

TEST(JsonDepth, DeepTextsAgainstTheSharedLimit) {
    EXPECT_TRUE(JsonNestedTooDeeply(std::string(100000, '[')));
    EXPECT_TRUE(JsonNestedTooDeeply(Repeat("{\"a\":", 100000)));
    EXPECT_FALSE(JsonNestedTooDeeply(Repeat("[", kMaxJsonDepth) + Repeat("]", kMaxJsonDepth)));
    EXPECT_TRUE(JsonNestedTooDeeply(Repeat("[", kMaxJsonDepth + 1) + Repeat("]", kMaxJsonDepth + 1)));
}

}  // namespace
