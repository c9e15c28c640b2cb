/*
 * Computes SHA-1 digests and HMAC-SHA1 codes through C functions, with std::string wrappers on
 * top. A sha1_ctx carries five state words, the byte total and a buffer for bytes that do not yet
 * fill a block. sha1_init_ctx comes first, then any number of sha1_process_bytes calls, then
 * sha1_finish_ctx, which pads the message and writes the digest; a context needs a new init before
 * the next message. hmac_sha1 runs this sequence twice, the second time over the first digest.
 */
#include "crypto/sha1.h"

#include <cstring>

namespace {

constexpr size_t kBlockSize = 64;

inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t LoadBigEndian(const unsigned char* p) {
    // SHA-1 reads its words big-endian, and the shifts give that on any host. Each byte is widened
    // before its shift, since << 24 on a promoted signed int could overflow.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void StoreBigEndian(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

void ProcessBlock(const unsigned char* block, sha1_ctx* ctx) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        w[t] = LoadBigEndian(block + 4 * t);
    }
    // Stretches the 16 message words to 80. Word 16 comes from words 13, 8, 2 and 0, so t has to
    // rise.
    for (int t = 16; t < 80; ++t) {
        w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }

    // Works on copies, because the outcome is added to the old state at the end.
    uint32_t a = ctx->A, b = ctx->B, c = ctx->C, d = ctx->D, e = ctx->E;
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t temp = RotateLeft(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = temp;
    }
    ctx->A += a;
    ctx->B += b;
    ctx->C += c;
    ctx->D += d;
    ctx->E += e;
}

void AddToTotal(sha1_ctx* ctx, size_t len) {
    // Counts bytes, not bits; sha1_finish_ctx multiplies by 8. The 64-bit sum carries from the low
    // word into the high one.
    uint64_t total = (uint64_t(ctx->total[1]) << 32 | ctx->total[0]) + uint64_t(len);
    ctx->total[0] = uint32_t(total);
    ctx->total[1] = uint32_t(total >> 32);
}

}  // namespace

extern "C" {

void sha1_init_ctx(struct sha1_ctx* ctx) {
    ctx->A = 0x67452301;
    ctx->B = 0xEFCDAB89;
    ctx->C = 0x98BADCFE;
    ctx->D = 0x10325476;
    ctx->E = 0xC3D2E1F0;
    ctx->total[0] = ctx->total[1] = 0;
    ctx->buflen = 0;
}

void sha1_process_bytes(const void* buffer, size_t len, struct sha1_ctx* ctx) {
    const unsigned char* in = static_cast<const unsigned char*>(buffer);
    unsigned char* buf = reinterpret_cast<unsigned char*>(ctx->buffer);
    // An empty input returns before the pointer is used, so buffer may be null then.
    if (len == 0) {
        return;
    }
    AddToTotal(ctx, len);

    // buflen stays below 64 between calls. With 60 bytes waiting and 10 new ones, 4 complete the
    // block and the other 6 wait at the front of the buffer.
    if (ctx->buflen > 0) {
        size_t take = kBlockSize - ctx->buflen;
        if (take > len) {
            take = len;
        }
        std::memcpy(buf + ctx->buflen, in, take);
        ctx->buflen += static_cast<uint32_t>(take);
        in += take;
        len -= take;
        if (ctx->buflen < kBlockSize) {
            return;
        }
        ProcessBlock(buf, ctx);
        ctx->buflen = 0;
    }
    // Whole blocks straight from the input (read byte-wise, so any alignment will do).
    while (len >= kBlockSize) {
        ProcessBlock(in, ctx);
        in += kBlockSize;
        len -= kBlockSize;
    }
    if (len > 0) {
        std::memcpy(buf, in, len);
        ctx->buflen = static_cast<uint32_t>(len);
    }
}

void* sha1_finish_ctx(struct sha1_ctx* ctx, void* resbuf) {
    unsigned char* buf = reinterpret_cast<unsigned char*>(ctx->buffer);
    uint64_t bits = (uint64_t(ctx->total[1]) << 32 | ctx->total[0]) << 3;

    // 0x80, zeros up to 56 bytes into a block (one or two blocks), then the 64-bit big-endian bit count.
    size_t used = ctx->buflen;
    // Marker and count take 9 bytes, so up to 55 waiting bytes fit one block and 56 to 63 need
    // two; the 128-byte buffer holds both. 3 waiting bytes are followed by 52 zeros, 60 by 59.
    size_t padded = (used < 56) ? kBlockSize : 2 * kBlockSize;
    buf[used] = 0x80;
    std::memset(buf + used + 1, 0, padded - 8 - used - 1);
    StoreBigEndian(buf + padded - 8, uint32_t(bits >> 32));
    StoreBigEndian(buf + padded - 4, uint32_t(bits));
    ProcessBlock(buf, ctx);
    if (padded > kBlockSize) {
        ProcessBlock(buf + kBlockSize, ctx);
    }

    unsigned char* out = static_cast<unsigned char*>(resbuf);
    StoreBigEndian(out, ctx->A);
    StoreBigEndian(out + 4, ctx->B);
    StoreBigEndian(out + 8, ctx->C);
    StoreBigEndian(out + 12, ctx->D);
    StoreBigEndian(out + 16, ctx->E);
    return resbuf;
}

void hmac_sha1(const void* key, size_t keylen, const void* data, size_t datalen, void* resbuf) {
    unsigned char keyHash[SHA1_DIGEST_SIZE];
    // A longer key is replaced by its digest, while one of exactly 64 bytes is used as it is.
    // keyHash lives outside the braces, because key points to it for the rest of the function.
    if (keylen > kBlockSize) {
        sha1_ctx kctx;
        sha1_init_ctx(&kctx);
        sha1_process_bytes(key, keylen, &kctx);
        sha1_finish_ctx(&kctx, keyHash);
        key = keyHash;
        keylen = SHA1_DIGEST_SIZE;
    }

    unsigned char pad[kBlockSize];
    unsigned char inner[SHA1_DIGEST_SIZE];
    sha1_ctx ctx;

    std::memset(pad, 0x36, sizeof(pad));
    // keylen is at most 64 here. Bytes behind a short key keep the bare 0x36, which equals a key
    // padded with zeros.
    for (size_t i = 0; i < keylen; ++i) {
        pad[i] ^= static_cast<const unsigned char*>(key)[i];
    }
    sha1_init_ctx(&ctx);
    sha1_process_bytes(pad, sizeof(pad), &ctx);
    sha1_process_bytes(data, datalen, &ctx);
    sha1_finish_ctx(&ctx, inner);

    std::memset(pad, 0x5c, sizeof(pad));
    for (size_t i = 0; i < keylen; ++i) {
        pad[i] ^= static_cast<const unsigned char*>(key)[i];
    }
    sha1_init_ctx(&ctx);
    sha1_process_bytes(pad, sizeof(pad), &ctx);
    sha1_process_bytes(inner, sizeof(inner), &ctx);
    sha1_finish_ctx(&ctx, resbuf);
}

}  // extern "C"

std::string Sha1(std::string_view data) {
    unsigned char digest[SHA1_DIGEST_SIZE];
    sha1_ctx ctx;
    sha1_init_ctx(&ctx);
    sha1_process_bytes(data.data(), data.size(), &ctx);
    sha1_finish_ctx(&ctx, digest);
    // The length is given explicitly, because the raw digest may hold zero bytes.
    return std::string(reinterpret_cast<const char*>(digest), sizeof(digest));
}

std::string HmacSha1(std::string_view key, std::string_view data) {
    unsigned char mac[SHA1_DIGEST_SIZE];
    hmac_sha1(key.data(), key.size(), data.data(), data.size(), mac);
    return std::string(reinterpret_cast<const char*>(mac), sizeof(mac));
}
