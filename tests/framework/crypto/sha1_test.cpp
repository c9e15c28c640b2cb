/*
 * Checks SHA-1 and HMAC-SHA-1 against published cases, through the C-style functions and the
 * string forms. Digests are raw bytes, so Hex turns them into text before they are compared with
 * the expected values. A context goes through init, process and finish in that order, with the
 * input cut into pieces of varying size.
 */
#include <gtest/gtest.h>

#include <string>

#include "crypto/sha1.h"

namespace {

std::string Hex(const std::string& raw) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: a byte such as 0xa9 held in a signed char would shift as a
    // negative number and index outside the table. Here it gives 10 and 9, so "a9".
    for (unsigned char c : raw) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

std::string Sha1InPieces(const std::string& data, size_t piece) {
    sha1_ctx ctx;
    sha1_init_ctx(&ctx);
    // Empty data skips the loop, so finish then works on a context that was only initialised.
    for (size_t i = 0; i < data.size(); i += piece) {
        sha1_process_bytes(data.data() + i, std::min(piece, data.size() - i), &ctx);
    }
    unsigned char digest[SHA1_DIGEST_SIZE];
    EXPECT_EQ(sha1_finish_ctx(&ctx, digest), digest);
    return Hex(std::string(reinterpret_cast<char*>(digest), sizeof(digest)));
}

struct Vector {
    std::string text;
    const char* digest;
};

// FIPS 180-1 appendices A to C, the empty message, and lengths around the padding boundaries.
const Vector kVectors[] = {
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
};

TEST(Sha1, PublishedVectorsWholeAndInPieces) {
    for (const Vector& v : kVectors) {
        EXPECT_EQ(Hex(Sha1(v.text)), v.digest) << v.text.size() << " bytes";
        // The 56-byte text in pieces of 55 leaves a last piece of one byte. With 65, a block of 64
        // ends inside the piece.
        for (size_t piece : {1, 3, 55, 64, 65, 1000}) {
            if (piece == 1 && v.text.size() > 100000) {
                continue;  // the million bytes one at a time add nothing but time
            }
            EXPECT_EQ(Sha1InPieces(v.text, piece), v.digest) << v.text.size() << " bytes in pieces of " << piece;
        }
    }
}

TEST(Sha1, UnalignedInputGivesTheSameDigest) {
    // Skipping the leading x starts the input one byte into the buffer, so code that reads whole
    // words cannot count on alignment.
    std::string buffer = "x" + std::string(200, 'q');
    EXPECT_EQ(Hex(Sha1(std::string_view(buffer).substr(1))), Hex(Sha1(std::string(200, 'q'))));
}

struct HmacCase {
    std::string key;
    std::string data;
    const char* mac;
};

// RFC 2202, section 3: every test case.
const HmacCase kHmacCases[] = {
    {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
    {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
    {Bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d,
            0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19}),
     std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
    {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
    {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
     "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
     "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
};

TEST(HmacSha1, Rfc2202Section3) {
    for (size_t i = 0; i < sizeof(kHmacCases) / sizeof(kHmacCases[0]); ++i) {
        const HmacCase& c = kHmacCases[i];
        unsigned char mac[SHA1_DIGEST_SIZE];
        hmac_sha1(c.key.data(), c.key.size(), c.data.data(), c.data.size(), mac);
        EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(mac), sizeof(mac))), c.mac) << "case " << i + 1;
        EXPECT_EQ(Hex(HmacSha1(c.key, c.data)), c.mac) << "case " << i + 1;
    }
    // Case 5's truncated form is the first 96 bits of the same MAC.
    EXPECT_EQ(Hex(HmacSha1(kHmacCases[4].key, kHmacCases[4].data)).substr(0, 24), "4c1a03424b55e07fe7f27be1");
}

TEST(HmacSha1, KeysLongerThanABlockAreHashedFirst) {
    const std::string data = "payload";
    // HMAC replaces a key longer than the 64-byte block with its digest, so hashing it beforehand
    // must not change the MAC. 65 is the shortest such key.
    for (size_t keyLen : {65, 80, 200}) {
        std::string key(keyLen, '\x5a');
        // One differing byte at the front makes the digest depend on where hashing of the key
        // starts.
        key[0] = 'k';
        EXPECT_EQ(Hex(HmacSha1(key, data)), Hex(HmacSha1(Sha1(key), data))) << keyLen;
    }
    // A key of exactly one block is used as it is.
    std::string block(64, 'b');
    // At 64 bytes no hashing takes place, so a key hashed beforehand is a different key and must
    // give another MAC.
    EXPECT_NE(Hex(HmacSha1(block, data)), Hex(HmacSha1(Sha1(block), data)));
    EXPECT_EQ(Hex(HmacSha1(std::string(65, '\xaa'), "x")), "349e9189de217e47242c1aaa2acfe9084d584f3f");
}

}  // namespace
