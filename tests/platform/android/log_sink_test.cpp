/*
 * Checks that lines written through the Android log calls reach a capture of the log sink with
 * their tag, priority and text intact. The tests open a capture first, write their lines and then
 * read them back through the same capture. The fixture turns the sink's echo off for the length of
 * a test and on again after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "android/LogSink.h"
#include "android/log.h"

namespace {

class LogSinkTest : public ::testing::Test {
protected:
    LogSinkTest() { android::LogSink::getInstance().setEcho(false); }
    ~LogSinkTest() override { android::LogSink::getInstance().setEcho(true); }
};

TEST_F(LogSinkTest, LinesKeepTagAndPriority) {
    android::LogSink::Capture capture;
    __android_log_print(ANDROID_LOG_DEBUG, "WKPN App Debug", "%s", "hello %d");
    __android_log_print(ANDROID_LOG_DEBUG, "LAME ENCODER", "Encoded %d bytes", 417);
    // Null for both tag and text must still give a line: it is the third one counted below, and
    // its tag reads as an empty string.
    __android_log_write(ANDROID_LOG_ERROR, nullptr, nullptr);
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].priority, ANDROID_LOG_DEBUG);
    EXPECT_EQ(lines[0].tag, "WKPN App Debug");
    EXPECT_EQ(lines[0].text, "hello %d");  // text passed through "%s" is not a format
    EXPECT_EQ(lines[1].text, "Encoded 417 bytes");
    EXPECT_EQ(lines[2].priority, ANDROID_LOG_ERROR);
    EXPECT_EQ(lines[2].tag, "");
    EXPECT_EQ(capture.linesWithTag("LAME ENCODER").size(), 1u);
    EXPECT_TRUE(capture.contains("417"));
    EXPECT_FALSE(capture.contains("secret"));
}

TEST_F(LogSinkTest, CapturesNestAndSeeOnlyTheirOwnTime) {
    android::LogSink::Capture outer;
    __android_log_write(ANDROID_LOG_INFO, "t", "one");
    {
        android::LogSink::Capture inner;
        __android_log_write(ANDROID_LOG_INFO, "t", "two");
        EXPECT_EQ(inner.size(), 1u);
    }
    __android_log_write(ANDROID_LOG_INFO, "t", "three");
    // The inner capture saw only "two", and seeing it took nothing away from the outer one, which
    // counts all three lines.
    EXPECT_EQ(outer.size(), 3u);
    outer.clear();
    EXPECT_EQ(outer.size(), 0u);
}

TEST_F(LogSinkTest, LongLinesAreKeptWhole) {
    android::LogSink::Capture capture;
    std::string big(100000, 'x');
    __android_log_print(ANDROID_LOG_WARN, "t", "%s!", big.c_str());
    ASSERT_EQ(capture.size(), 1u);
    // 100000 characters plus the "!" make 100001, so formatting into a short fixed buffer would
    // fail here.
    EXPECT_EQ(capture.lines()[0].text.size(), big.size() + 1);
}

}  // namespace
