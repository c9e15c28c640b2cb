#include "util/CUtlBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::vector<std::string> g_warnings;

SpewRetval_t CaptureWarnings(SpewType_t type, const char* text) {
    if (type == SPEW_WARNING) {
        g_warnings.emplace_back(text);
    }
    return SPEW_CONTINUE;
}

class CUtlBufferTest : public testing::Test {
protected:
    void SetUp() override {
        g_warnings.clear();
        SpewOutputFunc(CaptureWarnings);
    }
    void TearDown() override { SpewOutputFunc(nullptr); }
};

Bytes Written(const CUtlBuffer& buf) {
    return Bytes(buf.Base(), buf.Base() + buf.TellPut());
}

const std::string kCheckGetWarning = "CheckGet, 230, check get overflow [4] \n";

TEST_F(CUtlBufferTest, BinaryFormsMatchTheWireBytesBothWays) {
    const struct {
        const char* name;
        Bytes bytes;
        std::function<void(CUtlBuffer&)> put;  // null: a form the app only reads
        std::function<void(CUtlBuffer&)> check;
    } cases[] = {
        {"int, float, string",
         {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x02, 0x00, 0x61, 0x62},
         [](CUtlBuffer& b) {
             b.PutInt(1);
             b.PutFloat(1.0f);
             b.PutUTF("ab");
         },
         [](CUtlBuffer& b) {
             EXPECT_EQ(b.GetInt(), 1);
             EXPECT_EQ(b.GetFloat(), 1.0f);
             std::string s;
             EXPECT_EQ(b.GetUTF(s, 128), 2);
             EXPECT_EQ(s, "ab");
         }},
        {"int -1",
         {0xFF, 0xFF, 0xFF, 0xFF},
         [](CUtlBuffer& b) { b.PutInt(-1); },
         [](CUtlBuffer& b) { EXPECT_EQ(b.GetInt(), -1); }},
        {"int byte order",
         {0x04, 0x03, 0x02, 0x01},
         [](CUtlBuffer& b) { b.PutInt(0x01020304); },
         [](CUtlBuffer& b) { EXPECT_EQ(b.GetInt(), 0x01020304); }},
        {"int min",
         {0x00, 0x00, 0x00, 0x80},
         [](CUtlBuffer& b) { b.PutInt(INT_MIN); },
         [](CUtlBuffer& b) { EXPECT_EQ(b.GetInt(), INT_MIN); }},
        {"float -2.5",
         {0x00, 0x00, 0x20, 0xC0},
         [](CUtlBuffer& b) { b.PutFloat(-2.5f); },
         [](CUtlBuffer& b) { EXPECT_EQ(b.GetFloat(), -2.5f); }},
        {"empty string",
         {0x00, 0x00},
         [](CUtlBuffer& b) { b.PutUTF(""); },
         [](CUtlBuffer& b) {
             char s[8] = "x";
             EXPECT_EQ(b.GetUTF(s, 7), 0);
             EXPECT_STREQ(s, "");
         }},
        {"UTF-8 string",
         {0x03, 0x00, 0xE4, 0xB8, 0xAD},
         [](CUtlBuffer& b) { b.PutUTF("\xE4\xB8\xAD"); },
         [](CUtlBuffer& b) {
             char s[129];
             EXPECT_EQ(b.GetUTF(s, 128), 3);
             EXPECT_STREQ(s, "\xE4\xB8\xAD");
         }},
        {"string with a zero byte",
         {0x03, 0x00, 0x61, 0x00, 0x62},
         [](CUtlBuffer& b) { b.PutUTF(std::string("a\0b", 3)); },
         [](CUtlBuffer& b) {
             std::string s;
             EXPECT_EQ(b.GetUTF(s, 128), 3);
             EXPECT_EQ(s, std::string("a\0b", 3));
         }},
        {"short -1", {0xFF, 0xFF}, nullptr, [](CUtlBuffer& b) { EXPECT_EQ(b.GetShort(), -1); }},
        {"short byte order", {0x34, 0x12}, nullptr, [](CUtlBuffer& b) { EXPECT_EQ(b.GetShort(), 0x1234); }},
        {"byte 255", {0xFF}, nullptr, [](CUtlBuffer& b) { EXPECT_EQ(b.GetByte(), 255); }},
        {"raw bytes",
         {0x00, 0x7F, 0x80},
         [](CUtlBuffer& b) { b.Put("\x00\x7F\x80", 3); },
         [](CUtlBuffer& b) {
             unsigned char out[3] = {1, 1, 1};
             b.Get(out, 3);
             EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x00, 0x7F, 0x80}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.put) {
            CUtlBuffer out;
            c.put(out);
            EXPECT_EQ(Written(out), c.bytes);
            EXPECT_TRUE(out.IsValid());
        }
        Bytes wire = c.bytes;
        CUtlBuffer in(wire.data(), static_cast<int>(wire.size()), true);
        c.check(in);
        EXPECT_EQ(in.TellGet(), static_cast<int>(wire.size()));
        EXPECT_TRUE(in.IsValid());
    }
    EXPECT_TRUE(g_warnings.empty());
}

TEST_F(CUtlBufferTest, ALengthAboveMaxlenFailsWithoutAFlag) {
    Bytes wire = {0xFF, 0xFF, 0x41, 0x42};
    CUtlBuffer in(wire.data(), static_cast<int>(wire.size()), true);
    std::string s = "kept";
    EXPECT_EQ(in.GetUTF(s, 128), -1);
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(in.IsValid());
    EXPECT_EQ(in.TellGet(), 2);
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_EQ(g_warnings[0],
              "util/utlbuffer, Could not GetUTF string with len[65535], maxlen[128], mem allocated[4]\n");
    EXPECT_EQ(in.GetByte(), 0x41);  // the next read starts at the string's first byte
}

TEST_F(CUtlBufferTest, GetUTFLimitsAndShortStrings) {
    {
        // Exactly maxlen bytes fit, terminated at index maxlen.
        Bytes wire = {0x05, 0x00, 'h', 'e', 'l', 'l', 'o'};
        CUtlBuffer in(wire.data(), static_cast<int>(wire.size()), true);
        char s[6];
        memset(s, 'x', sizeof(s));
        EXPECT_EQ(in.GetUTF(s, 5), 5);
        EXPECT_EQ(s[5], '\0');
        EXPECT_STREQ(s, "hello");
    }
    {
        // The array bounds the read even when the caller asks for more.
        Bytes wire = {0x05, 0x00, 'h', 'e', 'l', 'l', 'o'};
        CUtlBuffer in(wire.data(), static_cast<int>(wire.size()), true);
        char s[5] = "abc";
        EXPECT_EQ(in.GetUTF(s, 128), -1);
        EXPECT_STREQ(s, "abc");
        EXPECT_TRUE(in.IsValid());
    }
    {
        // Missing bytes: -1, the destination unchanged, and a sticky get overflow.
        Bytes wire = {0x0A, 0x00, 'a', 'b', 'c'};
        CUtlBuffer in(wire.data(), static_cast<int>(wire.size()), true);
        std::string s = "kept";
        EXPECT_EQ(in.GetUTF(s, 128), -1);
        EXPECT_EQ(s, "kept");
        EXPECT_EQ(in.TellGet(), 2);
        EXPECT_EQ(in.GetErrorFlags(), CUtlBuffer::GET_OVERFLOW);
        ASSERT_FALSE(g_warnings.empty());
        EXPECT_EQ(g_warnings.back(),
                  "util/utlbuffer, Could not GetUTF string with len[10], maxlen[128], mem allocated[5]\n");
    }
    {
        // A length field that is not all there.
        Bytes wire = {0x02};
        CUtlBuffer in(wire.data(), static_cast<int>(wire.size()), true);
        std::string s = "kept";
        EXPECT_EQ(in.GetUTF(s, 128), -1);
        EXPECT_EQ(s, "kept");
        EXPECT_EQ(in.GetErrorFlags(), CUtlBuffer::GET_OVERFLOW);
    }
}

TEST_F(CUtlBufferTest, AShortReadFailsEveryLaterReadSilently) {
    unsigned char memory[8] = {1, 2, 3, 0, 0, 0, 0, 0};
    CUtlBuffer in(memory, 8, false);
    in.SeekPut(CUtlBuffer::SEEK_HEAD, 3);
    EXPECT_EQ(in.GetInt(), 0);
    EXPECT_EQ(in.GetErrorFlags(), CUtlBuffer::GET_OVERFLOW);
    ASSERT_EQ(g_warnings.size(), 1u);
    EXPECT_EQ(g_warnings[0], kCheckGetWarning);

    in.SeekPut(CUtlBuffer::SEEK_HEAD, 8);  // more data now, but the buffer stays failed
    EXPECT_EQ(in.GetInt(), 0);
    EXPECT_EQ(in.GetShort(), 0);
    EXPECT_EQ(in.GetByte(), 0);
    EXPECT_EQ(in.GetFloat(), 0.0f);
    std::string s = "kept";
    EXPECT_EQ(in.GetUTF(s, 128), -1);
    EXPECT_EQ(s, "kept");
    in.PutInt(5);
    EXPECT_EQ(in.TellPut(), 8);
    EXPECT_EQ(g_warnings.size(), 1u);

    unsigned char other[4] = {0};
    in.SetExternalBuffer(other, 4);
    EXPECT_EQ(in.GetErrorFlags(), CUtlBuffer::GET_OVERFLOW);  // not cleared
}

TEST_F(CUtlBufferTest, FullExternalMemoryOverflowsOnPut) {
    unsigned char memory[8];
    CUtlBuffer out(memory, 8, false);
    out.PutInt(1);
    out.PutInt(2);
    EXPECT_TRUE(out.IsValid());
    out.PutInt(3);
    EXPECT_EQ(out.GetErrorFlags(), CUtlBuffer::PUT_OVERFLOW);
    out.PutUTF("x");
    EXPECT_EQ(out.TellPut(), 8);
    EXPECT_EQ(out.Size(), 8);
    EXPECT_EQ(out.GetInt(), 0);  // reads fail too once the buffer has failed
    EXPECT_TRUE(g_warnings.empty());
}

TEST_F(CUtlBufferTest, AStringThatDoesNotFitLeavesNoLoneLengthField) {
    unsigned char memory[6];
    CUtlBuffer out(memory, 6, false);
    out.PutInt(7);
    out.PutUTF("abc");
    EXPECT_EQ(out.TellPut(), 4);
    EXPECT_EQ(out.GetErrorFlags(), CUtlBuffer::PUT_OVERFLOW);
}

TEST_F(CUtlBufferTest, StringsLongerThanTheLengthFieldAreRefused) {
    CUtlBuffer out;
    const std::string longest(65535, 'a');
    out.PutUTF(longest);
    EXPECT_EQ(out.TellPut(), 65537);
    EXPECT_EQ(out.Base()[0], 0xFF);
    EXPECT_EQ(out.Base()[1], 0xFF);
    EXPECT_TRUE(out.IsValid());
    std::string back;
    EXPECT_EQ(out.GetUTF(back, 65535), 65535);
    EXPECT_EQ(back, longest);

    CUtlBuffer tooLong;
    tooLong.PutUTF(std::string(65536, 'b').c_str());
    EXPECT_EQ(tooLong.TellPut(), 0);
    EXPECT_EQ(tooLong.GetErrorFlags(), CUtlBuffer::PUT_OVERFLOW);
}

TEST_F(CUtlBufferTest, NegativeCountsAndPositionsFail) {
    CUtlBuffer buf;
    buf.PutInt(1);
    EXPECT_FALSE(buf.CheckGet(-1));
    EXPECT_FALSE(buf.CheckPut(-1));
    EXPECT_TRUE(buf.IsValid());
    EXPECT_TRUE(g_warnings.empty());

    buf.SeekGet(CUtlBuffer::SEEK_HEAD, -4);
    EXPECT_EQ(buf.GetInt(), 0);
    EXPECT_EQ(buf.GetErrorFlags(), CUtlBuffer::GET_OVERFLOW);

    CUtlBuffer out;
    out.PutInt(1);
    out.SeekPut(CUtlBuffer::SEEK_CURRENT, -8);
    out.PutInt(2);
    EXPECT_EQ(out.GetErrorFlags(), CUtlBuffer::PUT_OVERFLOW);
    EXPECT_EQ(out.TellPut(), -4);
}

TEST_F(CUtlBufferTest, SeeksMoveThePositionsWithoutChecks) {
    CUtlBuffer buf;
    buf.PutInt(10);
    buf.PutInt(20);
    buf.SeekGet(CUtlBuffer::SEEK_CURRENT, 4);
    EXPECT_EQ(buf.GetInt(), 20);
    buf.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
    EXPECT_EQ(buf.GetInt(), 10);
    buf.SeekPut(CUtlBuffer::SEEK_HEAD, 4);
    buf.PutInt(30);
    buf.SeekGet(CUtlBuffer::SEEK_HEAD, 4);
    EXPECT_EQ(buf.GetInt(), 30);
    EXPECT_EQ(buf.Size(), 64);
    buf.SeekPut(CUtlBuffer::SEEK_TAIL, 4);
    EXPECT_EQ(buf.TellPut(), 60);
    // The tail is the end of the memory, not of the data: nothing can be read there.
    buf.SeekPut(CUtlBuffer::SEEK_HEAD, 8);
    buf.SeekGet(CUtlBuffer::SEEK_TAIL, 0);
    EXPECT_EQ(buf.TellGet(), 64);
    EXPECT_EQ(buf.GetInt(), 0);
    EXPECT_EQ(buf.GetErrorFlags(), CUtlBuffer::GET_OVERFLOW);
}

TEST_F(CUtlBufferTest, GrowthKeepsTheCapacitiesOfFourByteSteps) {
    const struct {
        int growSize;
        std::vector<int> putSizes;
        std::vector<int> capacities;
    } cases[] = {
        {4, {60, 4, 1, 3, 4}, {64, 64, 68, 68, 72}},
        {0, {64, 1, 64}, {64, 128, 256}},
        {4, {100}, {100}},
        {3, {100}, {100}},
        {3, {101}, {106}},
        {5, {70}, {74}},
        {0, {300}, {512}},
    };
    for (const auto& c : cases) {
        CUtlBuffer buf(c.growSize);
        std::vector<int> seen;
        for (int n : c.putSizes) {
            std::string bytes(n, 'z');
            buf.Put(bytes.data(), n);
            seen.push_back(buf.Size());
        }
        EXPECT_EQ(seen, c.capacities) << "grow size " << c.growSize;
        EXPECT_TRUE(buf.IsValid());
    }
}

TEST_F(CUtlBufferTest, ConstructionAndCapacity) {
    CUtlBuffer sized(0, 10);
    EXPECT_EQ(sized.Size(), 10);
    sized.EnsureCapacity(100);
    EXPECT_EQ(sized.Size(), 100);
    sized.EnsureCapacity(50);
    EXPECT_EQ(sized.Size(), 100);

    unsigned char memory[16] = {};
    CUtlBuffer full(memory, 16, true);
    EXPECT_EQ(full.TellPut(), 16);
    EXPECT_TRUE(full.IsExternallyAllocated());
    full.EnsureCapacity(32);
    EXPECT_EQ(full.Size(), 16);
    CUtlBuffer empty(memory, 16, false);
    EXPECT_EQ(empty.TellPut(), 0);

    CUtlBuffer owned;
    owned.PutInt(1);
    owned.SetExternalBuffer(memory, 16);
    EXPECT_EQ(owned.TellGet(), 0);
    EXPECT_EQ(owned.TellPut(), 0);
    EXPECT_EQ(owned.Base(), memory);
}

TEST_F(CUtlBufferTest, BinaryGetStringCutsAndSkipsTheRest) {
    CUtlBuffer buf;
    buf.PutString("abcde");
    buf.PutString("xy");
    char s[16];
    buf.GetString(s, 4);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(buf.TellGet(), 6);
    buf.GetString(s, 0);
    EXPECT_STREQ(s, "xy");
    EXPECT_TRUE(buf.IsValid());

    CUtlBuffer unterminated;
    unterminated.Put("abc", 3);
    unterminated.GetString(s, 16);
    EXPECT_STREQ(s, "");
    EXPECT_EQ(unterminated.GetErrorFlags(), CUtlBuffer::GET_OVERFLOW);
}

TEST_F(CUtlBufferTest, PutCUtlBufferAppendsTheWholeWrittenContent) {
    CUtlBuffer a;
    a.PutInt(1);
    a.PutInt(2);
    a.GetInt();  // the get position does not matter
    CUtlBuffer b;
    b.PutInt(9);
    b.PutCUtlBuffer(a);
    EXPECT_EQ(Written(b), (Bytes{9, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
    // Appending a buffer to itself across a growth.
    CUtlBuffer self;
    std::string text(60, 'q');
    self.Put(text.data(), 60);
    self.PutCUtlBuffer(self);
    EXPECT_EQ(self.TellPut(), 120);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(self.Base()), 120), text + text);
}

TEST_F(CUtlBufferTest, TextModeRoundTrip) {
    CUtlBuffer text(0, 0, true);
    text.PutInt(-42);
    text.Printf(" %s ", "word");
    text.PutFloat(1.5f);
    text.PutString(" ff z");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.Base()), text.TellPut()),
              "-42 word 1.500000 ff z");

    int i = 0;
    char word[16] = {};
    float f = 0;
    int hex = 0;
    char c = 0;
    EXPECT_EQ(text.Scanf("%d %s %f %x %c", &i, word, &f, &hex, &c), 5);
    EXPECT_EQ(i, -42);
    EXPECT_STREQ(word, "word");
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(hex, 0xff);
    EXPECT_EQ(c, 'z');

    CUtlBuffer numbers(0, 0, true);
    numbers.PutString("7 8,x");
    EXPECT_EQ(numbers.GetInt(), 7);
    EXPECT_EQ(numbers.GetShort(), 8);
    int a = 0;
    int b = 0;
    EXPECT_EQ(numbers.Scanf(",%d%d", &a, &b), 0);  // "x" is no number: the scan stops

    CUtlBuffer binary;
    binary.PutInt(1);
    EXPECT_EQ(binary.Scanf("%d", &a), 0);
}

TEST_F(CUtlBufferTest, TextScansStopAtThePutPosition) {
    char memory[] = "12 3456789 words";
    CUtlBuffer text(memory, static_cast<int>(sizeof(memory)), false, true);
    text.SeekPut(CUtlBuffer::SEEK_HEAD, 4);
    int a = 0;
    int b = 0;
    EXPECT_EQ(text.Scanf("%d %d", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 3);
    char word[32] = "unchanged";
    text.GetString(word, 32);
    EXPECT_STREQ(word, "");
    text.SeekPut(CUtlBuffer::SEEK_HEAD, 13);
    text.GetString(word, 4);  // the rest of a word that does not fit is skipped
    EXPECT_STREQ(word, "456");
    EXPECT_EQ(text.TellGet(), 10);
}

TEST_F(CUtlBufferTest, PrintfKeepsTextLongerThanItsScratchArea) {
    CUtlBuffer text(0, 0, true);
    const std::string longText(5000, 'p');
    text.Printf("%s!", longText.c_str());
    EXPECT_EQ(text.TellPut(), 5001);
    CUtlBuffer binary;
    binary.Printf("%d", 12);
    EXPECT_EQ(Written(binary), (Bytes{'1', '2', 0}));
}

}  // namespace
