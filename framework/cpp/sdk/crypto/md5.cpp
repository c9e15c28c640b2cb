/*
 * Computes MD5 digests of memory and of files and renders them as hexadecimal text. Update gathers
 * 64-byte blocks, through m_Buffer where a block arrives in pieces, and Transform mixes each block
 * into m_State in 64 steps. Finalize pads the message by way of Update and writes the state to
 * m_Digest. The order is Init (run by the constructor), any number of Update calls, Finalize, then
 * Digest.
 */
#include "crypto/md5.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

constexpr int kFileReadSize = 1024;

// n must lie in 1 to 31, since a shift by 32 is undefined; the amounts in kShift run from 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The round functions treat each bit position on its own: F takes y where x is 1 and z where x is
// 0, while G takes x where z is 1 and y where z is 0.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Per-step shift amounts and sine constants, in step order.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Step i updates the register that the RFC names first in that step; the other three follow in turn. Spelled
// out at compile time, so that the registers stay in machine registers.
template <size_t i>
inline void Step(uint32_t* v, const uint32_t* x) {
    // The roles move back by one register per step: step 0 has a=0, b=1, c=2, d=3, and step 1 has
    // a=3, b=0, c=1, d=2.
    constexpr size_t a = (4 - i % 4) % 4, b = (a + 1) % 4, c = (a + 2) % 4, d = (a + 3) % 4;
    uint32_t f;
    size_t g;
    if constexpr (i < 16) {
        f = F(v[b], v[c], v[d]);
        g = i;
    } else if constexpr (i < 32) {
        f = G(v[b], v[c], v[d]);
        // From the second round on, the 16 words are read in another order: step 16 takes word 1
        // (81 & 15) and step 17 word 6 (86 & 15).
        g = (5 * i + 1) & 15;
    } else if constexpr (i < 48) {
        f = H(v[b], v[c], v[d]);
        g = (3 * i + 5) & 15;
    } else {
        f = I(v[b], v[c], v[d]);
        g = (7 * i) & 15;
    }
    v[a] = v[b] + RotateLeft(v[a] + f + x[g] + kSine[i], kShift[i]);
}

// The comma fold runs the steps from left to right, which is required, since each step reads
// registers written by earlier ones.
template <size_t... Steps>
inline void AllSteps(uint32_t* v, const uint32_t* x, std::index_sequence<Steps...>) {
    (Step<Steps>(v, x), ...);
}

// The marker byte 0x80 and then zeros. Finalize takes at most 64 bytes from here, when 56 are
// waiting.
const unsigned char kPadding[64] = {0x80};

std::string Hex(const unsigned char* bytes, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return out;
}

char* CopyToMalloc(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) {
        std::memcpy(out, text.c_str(), text.size() + 1);
    }
    return out;
}

}  // namespace

void md5::Init() {
    m_State[0] = 0x67452301;
    m_State[1] = 0xefcdab89;
    m_State[2] = 0x98badcfe;
    m_State[3] = 0x10325476;
    m_Count[0] = m_Count[1] = 0;
    std::memset(m_Buffer, 0, sizeof(m_Buffer));
    std::memset(m_Digest, 0, sizeof(m_Digest));
}

void md5::Update(const void* bytes, size_t length) {
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    // The bytes already waiting in m_Buffer: the bit count divided by 8, modulo 64.
    size_t index = (m_Count[0] >> 3) & 0x3F;

    // The bit count is 64 bits wide, kept as two words.
    uint64_t bits = (uint64_t(m_Count[1]) << 32 | m_Count[0]) + (uint64_t(length) << 3);
    m_Count[0] = uint32_t(bits);
    m_Count[1] = uint32_t(bits >> 32);

    size_t partLen = 64 - index;
    size_t i = 0;
    // Waiting bytes are topped up to a block first, then whole blocks are taken straight from the
    // input. With 10 bytes waiting and 100 new ones, 54 complete the block and the last 46 go to
    // the front of m_Buffer.
    if (length >= partLen) {
        std::memcpy(&m_Buffer[index], in, partLen);
        Transform(m_Buffer);
        for (i = partLen; i + 63 < length; i += 64) {
            Transform(&in[i]);
        }
        index = 0;
    }
    if (length > i) {
        std::memcpy(&m_Buffer[index], &in[i], length - i);
    }
}

void md5::Finalize() {
    unsigned char bits[8];
    // The length is saved before the padding, because Update counts the padding bytes as well.
    Encode(bits, m_Count, 8);

    size_t index = (m_Count[0] >> 3) & 0x3F;
    // Leaves exactly 8 bytes of a block for the bit count: 3 waiting bytes get 53 of padding,
    // while 60 get 60 and spill into a second block (60 + 60 + 8 = 128).
    size_t padLen = (index < 56) ? (56 - index) : (120 - index);
    Update(kPadding, padLen);
    Update(bits, 8);

    Encode(m_Digest, m_State, 16);

    std::memset(m_State, 0, sizeof(m_State));
    std::memset(m_Count, 0, sizeof(m_Count));
    std::memset(m_Buffer, 0, sizeof(m_Buffer));
}

void md5::Encode(unsigned char* out, const uint32_t* in, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        out[j] = static_cast<unsigned char>(in[i] & 0xFF);
        out[j + 1] = static_cast<unsigned char>((in[i] >> 8) & 0xFF);
        out[j + 2] = static_cast<unsigned char>((in[i] >> 16) & 0xFF);
        out[j + 3] = static_cast<unsigned char>((in[i] >> 24) & 0xFF);
    }
}

void md5::Decode(uint32_t* out, const unsigned char* in, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        // Built from shifts, so neither the byte order of the host nor the alignment of in
        // matters.
        out[i] = uint32_t(in[j]) | uint32_t(in[j + 1]) << 8 | uint32_t(in[j + 2]) << 16 | uint32_t(in[j + 3]) << 24;
    }
}

void md5::Transform(const unsigned char block[64]) {
    uint32_t x[16];
    Decode(x, block, 64);
    uint32_t v[4] = {m_State[0], m_State[1], m_State[2], m_State[3]};
    AllSteps(v, x, std::make_index_sequence<64>());
    // The result is added to the old state, not put in its place, so every earlier block keeps its
    // influence.
    m_State[0] += v[0];
    m_State[1] += v[1];
    m_State[2] += v[2];
    m_State[3] += v[3];
}

std::string MD5Hex(std::string_view data) {
    md5 ctx;
    ctx.Update(data.data(), data.size());
    ctx.Finalize();
    return Hex(ctx.Digest(), 16);
}

std::optional<std::string> MD5FileHex(const char* path) {
    if (!path) {
        return std::nullopt;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) {
        return std::nullopt;
    }
    md5 ctx;
    unsigned char piece[kFileReadSize];
    size_t got;
    // fread returns 0 at the end and on an error alike; the ferror test below tells them apart, so
    // a partly read file gives no digest.
    while ((got = std::fread(piece, 1, sizeof(piece), file.get())) > 0) {
        ctx.Update(piece, got);
    }
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    ctx.Finalize();
    return Hex(ctx.Digest(), 16);
}

// A null text is hashed like an empty one.
char* MD5String(const char* text) { return CopyToMalloc(MD5Hex(text ? text : "")); }

char* PrintMD5(const unsigned char digest[16]) { return CopyToMalloc(Hex(digest, 16)); }

char* MD5File(const char* path) {
    std::optional<std::string> hex = MD5FileHex(path);
    return hex ? CopyToMalloc(*hex) : nullptr;
}
