#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// MD5 (RFC 1321). Names the cached copies of remote files and signs the service requests.
class md5 {
public:
    md5() { Init(); }

    void Init();
    void Update(const void* bytes, size_t length);
    // Pads, stores the digest and clears the running state; Init() starts a new message.
    void Finalize();

    const unsigned char* Digest() const { return m_Digest; }

    // 32-bit words to and from little-endian bytes; length is in bytes and a multiple of 4.
    static void Encode(unsigned char* out, const uint32_t* in, size_t length);
    static void Decode(uint32_t* out, const unsigned char* in, size_t length);

private:
    void Transform(const unsigned char block[64]);

    uint32_t m_State[4];
    uint32_t m_Count[2];  // bit count, low word first
    unsigned char m_Buffer[64];
    unsigned char m_Digest[16];
};

// Lower-case hexadecimal of the digest of data (32 characters).
std::string MD5Hex(std::string_view data);
// The same for a file read in pieces of 1,024 bytes; no value when it cannot be opened or read.
std::optional<std::string> MD5FileHex(const char* path);

// C-string forms: each result is a new zero-terminated string of 32 lower-case hexadecimal digits that the
// caller releases with free(). MD5File gives null when the file cannot be opened or read.
char* MD5String(const char* text);
char* PrintMD5(const unsigned char digest[16]);
char* MD5File(const char* path);
