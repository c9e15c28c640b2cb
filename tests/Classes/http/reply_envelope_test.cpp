/*
 * Checks how a server reply of the form ResultCode, ResultMessage and Value is taken apart. A
 * table of replies runs through one parameterised test, which compares the returned code, the
 * message and the value tree and looks for the warning in the log. A result of 0 stands for a
 * reply that could not be read or was incomplete; the other codes come from the server. Two single
 * tests cover the copied subtree and the wording of the warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "strings/JsonDepth.h"
#include "util/UrlUtil.h"

namespace {

// n objects, each the value of the one above: {"a":{"a":...{"a":1}...}}.
std::string DeepObjects(int n) {
    // For n = 2 the result is {"a":{"a":1}}: two opening parts, the 1 and two closing braces.
    std::string s;
    for (int i = 0; i < n; ++i) s += "{\"a\":";
    s += "1";
    return s + std::string(static_cast<size_t>(n), '}');
}

using boost::property_tree::ptree;

// One reply and what must be left in the caller's variables after it. A code of 0 does not mean
// that nothing was written, because the message may have been read before the failure.
struct EnvelopeCase {
    // Also becomes the last part of the gtest name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::string reply;
    int code;
    std::string message;  // "before": the message stays as it was
    bool valueSet;        // the "Value" subtree was copied
};

// gtest finds this by the type's namespace and prints just the name; otherwise a failure would
// print the parameter as raw bytes.
void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class ReplyEnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(ReplyEnvelopeTest, ReadsCodeMessageAndValue) {
    const EnvelopeCase& c = GetParam();
    httptest::LogCapture log;
    std::string message = "before";
    ptree value;
    // A mark that disappears only if the whole tree is replaced; merging the reply into it would
    // leave the mark standing.
    value.put("sentinel", "kept");

    // The cases show the order of reading: message, then code, then Value. Without a code the
    // result is 0 but the message is already "m"; without a message it stays "before". Only code 1
    // needs a Value: code 2 without one returns 2, while code 1 without one returns 0.
    EXPECT_EQ(c.code, UrlUtil::ParseNetworkReplyValue(c.reply, message, value));

    EXPECT_EQ(c.message, message);
    if (c.valueSet) {
        EXPECT_FALSE(value.get_child_optional("sentinel"));
    } else {
        EXPECT_EQ("kept", value.get<std::string>("sentinel"));
    }
    // Unreadable replies, and only those, leave the reader's warning.
    EXPECT_EQ(c.code == 0, log.Contains("exception : ")) << log.Log();
}

// The depth limit counts the outer object too: kMaxJsonDepth - 1 nested objects inside it reach
// the limit and pass, one more is refused before the message is read. Brackets inside a string do
// not count, as the last case shows with 1000 of them in the message.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyEnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"ServerFailureWithoutValue", R"({"ResultCode":2,"ResultMessage":"m"})", 2, "m", false},
        EnvelopeCase{"SuccessWithoutValue", R"({"ResultCode":1,"ResultMessage":"m"})", 0, "m", false},
        EnvelopeCase{"SuccessWithObject", R"({"ResultCode":1,"ResultMessage":"ok","Value":{"a":"1"}})", 1, "ok",
                     true},
        EnvelopeCase{"SuccessWithScalar", R"({"ResultMessage":"ok","ResultCode":"1","Value":"abc"})", 1, "ok", true},
        EnvelopeCase{"FailureIgnoresValue", R"({"ResultCode":-3,"ResultMessage":"no","Value":{"a":"1"}})", -3, "no",
                     false},
        EnvelopeCase{"CodeNotANumber", R"({"ResultCode":"x","ResultMessage":"m"})", 0, "m", false},
        EnvelopeCase{"CodeNotAnInteger", R"({"ResultCode":1.5,"ResultMessage":"m"})", 0, "m", false},
        EnvelopeCase{"MessageMissing", R"({"ResultCode":1,"Value":{}})", 0, "before", false},
        EnvelopeCase{"CodeMissing", R"({"ResultMessage":"m"})", 0, "m", false},
        EnvelopeCase{"NotJson", "<html>502 Bad Gateway</html>", 0, "before", false},
        EnvelopeCase{"Empty", "", 0, "before", false},
        EnvelopeCase{"Truncated", R"({"ResultCode":1,"ResultMessage":"o)", 0, "before", false},
        EnvelopeCase{"NestedTooDeeply", std::string(100000, '['), 0, "before", false},
        EnvelopeCase{"DeepObjects", R"({"ResultCode":1,"ResultMessage":"m","Value":)" + DeepObjects(100000), 0,
                     "before", false},
        EnvelopeCase{"ValueJustUnderTheLimit",
                     R"({"ResultCode":1,"ResultMessage":"m","Value":)" + DeepObjects(kMaxJsonDepth - 1) + "}", 1,
                     "m", true},
        EnvelopeCase{"ValueOverTheLimit",
                     R"({"ResultCode":1,"ResultMessage":"m","Value":)" + DeepObjects(kMaxJsonDepth) + "}", 0,
                     "before", false},
        EnvelopeCase{"DeepValueInsideString",
                     R"({"ResultCode":1,"ResultMessage":")" + std::string(1000, '[') + R"(","Value":[]})", 1,
                     std::string(1000, '['), true}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& info) { return std::string(info.param.name); });

TEST(ReplyEnvelope, ValueIsACopyOfTheWholeSubtree) {
    std::string message;
    ptree value;
    ASSERT_EQ(1, UrlUtil::ParseNetworkReplyValue(
                     R"({"ResultCode":1,"ResultMessage":"","Value":{"list":[{"id":"7"},{"id":"8"}],"n":3}})", message,
                     value));
    EXPECT_EQ("", message);
    // The tree stores plain text, so the unquoted 3 is converted to a number only here.
    EXPECT_EQ(3, value.get<int>("n"));
    ASSERT_EQ(2u, value.get_child("list").size());
    // Array elements are children with empty keys, so the second one is reached by stepping the
    // iterator, not by name.
    EXPECT_EQ("8", (++value.get_child("list").begin())->second.get<std::string>("id"));
}

TEST(ReplyEnvelope, TheWarningDoesNotQuoteTheReply) {
    httptest::LogCapture log;
    std::string message;
    ptree value;
    // The code is the value that cannot be converted, so this is where a warning would be most
    // likely to quote it.
    EXPECT_EQ(0, UrlUtil::ParseNetworkReplyValue(R"({"ResultCode":"token-4711","ResultMessage":"m"})", message,
                                                 value));
    EXPECT_TRUE(log.Contains("exception : "));
    EXPECT_FALSE(log.Contains("token-4711")) << log.Log();
}

}  // namespace
