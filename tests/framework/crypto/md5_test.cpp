/*
 * Checks the MD5 code against known digests, with input given whole, in pieces and from a file.
 * Digest texts arrive as char pointers that the caller must release with free, so CString takes
 * hold of them at once. Str turns a null pointer into "(null)", which makes a failed call show up
 * as a mismatch instead of a crash.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "crypto/md5.h"

namespace {

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using CString = std::unique_ptr<char, FreeDeleter>;

std::string Str(const CString& s) { return s ? std::string(s.get()) : std::string("(null)"); }

std::string Md5InPieces(const std::string& data, size_t piece) {
    md5 ctx;
    // The last piece is whatever remains: 64 bytes in pieces of 55 go in as 55 and 9. Empty data
    // makes no Update call. piece must be above 0, or the loop would not advance.
    for (size_t i = 0; i < data.size(); i += piece) {
        ctx.Update(data.data() + i, std::min(piece, data.size() - i));
    }
    ctx.Finalize();
    CString hex(PrintMD5(ctx.Digest()));
    return Str(hex);
}

struct Vector {
    std::string text;
    const char* digest;
};

// RFC 1321, appendix A.5, and the padding boundaries around 56 and 64 bytes.
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(57, 'a'), "652b906d60af96844ebd21b674f35e93"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
    {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
};

TEST(Md5, PublishedVectorsWhole) {
    for (const Vector& v : kVectors) {
        CString hex(MD5String(v.text.c_str()));
        EXPECT_EQ(Str(hex), v.digest) << v.text.size() << " bytes";
        EXPECT_EQ(MD5Hex(v.text), v.digest) << v.text.size() << " bytes";
    }
}

TEST(Md5, PublishedVectorsInPieces) {
    for (const Vector& v : kVectors) {
        // MD5 padding needs one byte and an 8-byte length, so 55 bytes still fit one 64-byte block
        // and 56 spill into a second. The lengths 119 and 120 meet the same edge one block later.
        for (size_t piece : {1, 3, 7, 55, 56, 63, 64, 65}) {
            EXPECT_EQ(Md5InPieces(v.text, piece), v.digest) << v.text.size() << " bytes in pieces of " << piece;
        }
    }
}

TEST(Md5, FinalizeClearsTheContextAndInitStartsAgain) {
    md5 ctx;
    ctx.Update("abc", 3);
    ctx.Finalize();
    CString first(PrintMD5(ctx.Digest()));
    EXPECT_EQ(Str(first), "900150983cd24fb0d6963f7d28e17f72");

    // Init has to drop the state left by "abc", or the digest of "a" would come out wrong.
    ctx.Init();
    ctx.Update("a", 1);
    ctx.Finalize();
    CString second(PrintMD5(ctx.Digest()));
    EXPECT_EQ(Str(second), "0cc175b9c0f1b6a831c399e269772661");
}

TEST(Md5, EncodeAndDecodeAreLittleEndian) {
    const uint32_t words[2] = {0x04030201, 0xA0B0C0D0};
    unsigned char bytes[8];
    // The length counts bytes, not words: 8 covers both.
    md5::Encode(bytes, words, 8);
    const unsigned char expected[8] = {0x01, 0x02, 0x03, 0x04, 0xD0, 0xC0, 0xB0, 0xA0};
    EXPECT_EQ(0, memcmp(bytes, expected, 8));
    uint32_t back[2];
    md5::Decode(back, bytes, 8);
    EXPECT_EQ(back[0], words[0]);
    EXPECT_EQ(back[1], words[1]);
}

class Md5FileTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(m_Path.c_str()); }

    // Each call replaces the content, since "wb" truncates. If the file cannot be created, a
    // failure is recorded and the path is still returned.
    const char* Write(const std::string& content) {
        FILE* f = std::fopen(m_Path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        return m_Path.c_str();
    }

    // The process id keeps test programs running side by side from sharing a file.
    std::string m_Path = ::testing::TempDir() + "md5file_" + std::to_string(getpid()) + ".bin";
};

TEST_F(Md5FileTest, MatchesMd5StringAroundTheReadSize) {
    for (size_t size : {0, 1, 1023, 1024, 1025, 2047, 2048, 2049, 5000}) {
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i) {
            // Letters alone, because MD5String takes a C string and would stop at the first zero
            // byte.
            content[i] = static_cast<char>('A' + (i * 7) % 26);
        }
        CString fromFile(MD5File(Write(content)));
        CString fromString(MD5String(content.c_str()));
        EXPECT_EQ(Str(fromFile), Str(fromString)) << size << " bytes";
        EXPECT_EQ(MD5FileHex(m_Path.c_str()).value_or(""), MD5Hex(content)) << size << " bytes";
    }
}

TEST_F(Md5FileTest, BinaryContentWithZeroBytes) {
    std::string content(1500, '\0');
    for (size_t i = 0; i < content.size(); ++i) {
        // Bytes run from 0 to 250 and repeat, so zeros stand at 0, 251, 502 and so on, and the
        // pattern does not line up with 1024-byte steps.
        content[i] = static_cast<char>(i % 251);
    }
    EXPECT_EQ(MD5FileHex(Write(content)).value_or(""), MD5Hex(content));
    EXPECT_EQ(MD5FileHex(Write(content)).value_or(""), Md5InPieces(content, 1));
}

TEST(Md5File, UnreadablePathsGiveNull) {
    EXPECT_EQ(MD5File("/nonexistent/folder/file.bin"), nullptr);
    EXPECT_EQ(MD5File(nullptr), nullptr);
    // A folder opens but cannot be read.
    EXPECT_EQ(MD5File(::testing::TempDir().c_str()), nullptr);
    EXPECT_FALSE(MD5FileHex("/nonexistent/folder/file.bin").has_value());
}

}  // namespace
