#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-1 (FIPS 180-1) and HMAC-SHA1 (RFC 2104), C interface.
extern "C" {

struct sha1_ctx {
    uint32_t A, B, C, D, E;
    uint32_t total[2];  // byte count, low word first
    uint32_t buflen;    // bytes waiting in buffer
    uint32_t buffer[32];
};

void sha1_init_ctx(struct sha1_ctx* ctx);
// Feeds len bytes of any alignment.
void sha1_process_bytes(const void* buffer, size_t len, struct sha1_ctx* ctx);
// Pads, processes the rest and writes the 20-byte digest to resbuf; returns resbuf.
void* sha1_finish_ctx(struct sha1_ctx* ctx, void* resbuf);
// Writes the 20-byte MAC of data under key to resbuf.
void hmac_sha1(const void* key, size_t keylen, const void* data, size_t datalen, void* resbuf);

}  // extern "C"

constexpr size_t SHA1_DIGEST_SIZE = 20;

// The 20 raw digest bytes.
std::string Sha1(std::string_view data);
std::string HmacSha1(std::string_view key, std::string_view data);
