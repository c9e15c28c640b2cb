#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "base/Spew.h"
#include "util/CUtlMemory.h"

// Byte buffer with a read (get) and a write (put) position: the wire and save encoding of the app. Binary
// values are little-endian and unaligned; a string is an unsigned 16-bit byte length and its bytes. Reads
// and writes that do not fit set sticky error flags: after the first failure every get yields 0 and every
// put writes nothing. Text mode writes numbers and strings as decimal text.
class CUtlBuffer {
public:
    enum SeekType_t {
        SEEK_HEAD = 0,
        SEEK_CURRENT = 1,
        SEEK_TAIL = 2,
    };

    enum ErrorFlags_t {
        PUT_OVERFLOW = 0x1,
        GET_OVERFLOW = 0x2,
    };

    enum BufferFlags_t {
        TEXT_BUFFER = 0x1,
    };

    // Longest string the 16-bit length field can describe.
    static constexpr int MAX_UTF_LENGTH = 65535;
    // Scratch area of Printf.
    static constexpr int PRINTF_SCRATCH_SIZE = 2048;

    // Owned memory that grows on demand; startSize bytes are allocated up front when not 0.
    explicit CUtlBuffer(int growSize = 0, int startSize = 0, bool text = false);
    // Wraps the owner's memory, which is never grown or freed; the put position is size when the memory
    // already holds data to read.
    CUtlBuffer(void* pMemory, int size, bool containsData, bool text = false);
    CUtlBuffer(const CUtlBuffer&) = delete;
    CUtlBuffer& operator=(const CUtlBuffer&) = delete;
    ~CUtlBuffer();

    // Frees owned memory, then wraps the owner's with both positions at 0; the error flags stay.
    void SetExternalBuffer(void* pMemory, int size, bool text = false);
    // Reallocates owned memory to exactly size bytes when it has less.
    void EnsureCapacity(int size);

    // Reading.
    bool CheckGet(int size);
    void Get(void* pDest, int size);
    unsigned char GetByte() { return GetValue<unsigned char>(&CUtlBuffer::GetByteChecked); }
    short GetShort() { return GetValue<short>(&CUtlBuffer::GetShortChecked); }
    int GetInt() { return GetValue<int>(&CUtlBuffer::GetIntChecked); }
    float GetFloat() { return GetValue<float>(&CUtlBuffer::GetFloatChecked); }

    // Reads a string into dest and terminates it; returns the length, or -1 (dest unchanged). maxlen is
    // capped to what the array holds.
    template <size_t N>
    int GetUTF(char (&dest)[N], int maxlen = static_cast<int>(N) - 1) {
        static_assert(N > 0, "room for the terminator");
        return GetUTFInto(dest, maxlen < static_cast<int>(N) - 1 ? maxlen : static_cast<int>(N) - 1);
    }
    // The same into a string (embedded zero bytes kept); the string is unchanged when -1 is returned.
    int GetUTF(std::string& dest, int maxlen);

    // A zero-terminated string (binary) or one white-space-delimited word (text); maxlen 0 means the
    // destination is big enough for any string.
    void GetString(char* pDest, int maxlen);
    // Text mode only: %c %d %i %u %x %f %s, blanks skip white space, other characters must match.
    // Returns the number of values stored.
    int Scanf(const char* pFormat, ...);
    void EatWhiteSpace();

    void SeekGet(SeekType_t type, int offset);
    int TellGet() const { return m_Get; }

    // Writing.
    bool CheckPut(int size);
    void Put(const void* pSrc, int size);
    void PutInt(int value) {
        if (!FastPut(&value, 4)) {
            PutIntChecked(value);
        }
    }
    void PutFloat(float value) {
        if (!FastPut(&value, 4)) {
            PutFloatChecked(value);
        }
    }
    // A text longer than 65,535 bytes sets the put overflow and writes nothing.
    void PutUTF(const char* pText);
    void PutUTF(const std::string& text);
    void PutString(const char* pText);
    void Printf(const char* pFormat, ...) SPEW_PRINTF(2, 3);
    // Appends the other buffer's bytes from 0 to its put position.
    void PutCUtlBuffer(const CUtlBuffer& other);

    void SeekPut(SeekType_t type, int offset);
    int TellPut() const { return m_Put; }

    // State.
    unsigned char* Base() { return m_Memory.Base(); }
    const unsigned char* Base() const { return m_Memory.Base(); }
    int Size() const { return m_Memory.NumAllocated(); }
    int GetBytesRemaining() const { return m_Put - m_Get; }
    bool IsValid() const { return m_Error == 0; }
    unsigned char GetErrorFlags() const { return m_Error; }
    bool IsText() const { return (m_Flags & TEXT_BUFFER) != 0; }
    bool IsExternallyAllocated() const { return m_Memory.IsExternallyAllocated(); }

private:
    // Inline paths for a binary buffer in good state with the bytes (or the room) at hand; everything else
    // takes the checked path, which also writes the messages and sets the flags.
    template <class V>
    V GetValue(V (CUtlBuffer::*checked)()) {
        if ((m_Error | m_Flags) == 0 && m_Get >= 0 && m_Get <= ReadLimit() - static_cast<int>(sizeof(V))) {
            V v;
            memcpy(&v, Base() + m_Get, sizeof(V));
            m_Get += static_cast<int>(sizeof(V));
            return v;
        }
        return (this->*checked)();
    }
    bool FastPut(const void* pSrc, int size) {
        if ((m_Error | m_Flags) == 0 && m_Put >= 0 && m_Put <= Size() - size) {
            memcpy(Base() + m_Put, pSrc, size);
            m_Put += size;
            return true;
        }
        return false;
    }
    template <class V, class Scanned>
    V GetChecked(const char* pTextFormat);
    unsigned char GetByteChecked();
    short GetShortChecked();
    int GetIntChecked();
    float GetFloatChecked();
    void PutIntChecked(int value);
    void PutFloatChecked(float value);

    int GetUTFInto(char* pDest, int maxlen);
    // Reads and checks the length field; returns the length with the bytes at the get position, or -1.
    int BeginGetUTF(int maxlen);
    void PutUTFBytes(const char* pText, size_t len);
    bool ScanNumber(char conversion, void* pOut);
    // End of the readable bytes: the put position, never past the memory.
    int ReadLimit() const { return m_Put < m_Memory.NumAllocated() ? m_Put : m_Memory.NumAllocated(); }

    CUtlMemory<unsigned char> m_Memory;
    int m_Get;
    int m_Put;
    unsigned char m_Error;
    unsigned char m_Flags;
};
