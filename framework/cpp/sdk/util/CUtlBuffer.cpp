#include "util/CUtlBuffer.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire encoding is copied as host bytes");

namespace {

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int ClampToInt(long long v) {
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

// A get or put position moved as SeekGet and SeekPut say; an unknown seek type leaves it.
int Seeked(int position, int size, CUtlBuffer::SeekType_t type, int offset) {
    switch (type) {
        case CUtlBuffer::SEEK_HEAD:
            return offset;
        case CUtlBuffer::SEEK_CURRENT:
            return ClampToInt(static_cast<long long>(position) + offset);
        case CUtlBuffer::SEEK_TAIL:
            return ClampToInt(static_cast<long long>(size) - offset);
    }
    return position;
}

}  // namespace

CUtlBuffer::CUtlBuffer(int growSize, int startSize, bool text)
    : m_Memory(growSize, startSize), m_Get(0), m_Put(0), m_Error(0), m_Flags(text ? TEXT_BUFFER : 0) {}

CUtlBuffer::CUtlBuffer(void* pMemory, int size, bool containsData, bool text)
    : m_Memory(static_cast<unsigned char*>(pMemory), size),
      m_Get(0),
      m_Put(containsData ? size : 0),
      m_Error(0),
      m_Flags(text ? TEXT_BUFFER : 0) {}

CUtlBuffer::~CUtlBuffer() = default;

void CUtlBuffer::SetExternalBuffer(void* pMemory, int size, bool text) {
    m_Memory.SetExternalBuffer(static_cast<unsigned char*>(pMemory), size);
    m_Get = 0;
    m_Put = 0;
    m_Flags = text ? TEXT_BUFFER : 0;
}

void CUtlBuffer::EnsureCapacity(int size) {
    m_Memory.EnsureCapacity(size);
}

bool CUtlBuffer::CheckGet(int size) {
    if (m_Error || size < 0) {
        return false;
    }
    long long end = static_cast<long long>(m_Get) + size;
    if (m_Get < 0 || end > m_Memory.NumAllocated() || end > m_Put) {
        Warning("%s, %d, check get overflow [%d] \n", "CheckGet", 230, size);
        m_Error |= GET_OVERFLOW;
        return false;
    }
    return true;
}

void CUtlBuffer::Get(void* pDest, int size) {
    if (size > 0 && CheckGet(size)) {
        memcpy(pDest, Base() + m_Get, size);
        m_Get += size;
    }
}

// Text mode scans the value's decimal form; binary mode copies its bytes.
template <class V, class Scanned>
V CUtlBuffer::GetChecked(const char* pTextFormat) {
    if (IsText()) {
        Scanned v = 0;
        return Scanf(pTextFormat, &v) == 1 ? static_cast<V>(v) : V(0);
    }
    V v = 0;
    Get(&v, sizeof(V));
    return v;
}

unsigned char CUtlBuffer::GetByteChecked() { return GetChecked<unsigned char, unsigned int>("%u"); }
short CUtlBuffer::GetShortChecked() { return GetChecked<short, int>("%d"); }
int CUtlBuffer::GetIntChecked() { return GetChecked<int, int>("%d"); }
float CUtlBuffer::GetFloatChecked() { return GetChecked<float, float>("%f"); }

int CUtlBuffer::BeginGetUTF(int maxlen) {
    int len = 0;
    if (IsText()) {
        unsigned int textLen = 0;
        if (Scanf("%u", &textLen) != 1) {
            return -1;
        }
        len = textLen > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(textLen);
    } else {
        if (!CheckGet(2)) {
            return -1;
        }
        unsigned short wireLen = 0;
        memcpy(&wireLen, Base() + m_Get, 2);
        m_Get += 2;
        len = wireLen;
    }
    if (len > maxlen || !CheckGet(len)) {
        Warning("%s, Could not GetUTF string with len[%d], maxlen[%d], mem allocated[%d]\n", "util/utlbuffer",
                len, maxlen, m_Memory.NumAllocated());
        return -1;
    }
    return len;
}

int CUtlBuffer::GetUTFInto(char* pDest, int maxlen) {
    int len = BeginGetUTF(maxlen);
    if (len < 0) {
        return -1;
    }
    memcpy(pDest, Base() + m_Get, len);
    pDest[len] = '\0';
    m_Get += len;
    return len;
}

int CUtlBuffer::GetUTF(std::string& dest, int maxlen) {
    int len = BeginGetUTF(maxlen);
    if (len < 0) {
        return -1;
    }
    dest.assign(reinterpret_cast<const char*>(Base() + m_Get), len);
    m_Get += len;
    return len;
}

void CUtlBuffer::GetString(char* pDest, int maxlen) {
    if (!pDest) {
        return;
    }
    if (IsText()) {
        EatWhiteSpace();
        int stored = 0;
        while (IsValid() && m_Get >= 0 && m_Get < ReadLimit()) {
            unsigned char c = Base()[m_Get];
            if (c == 0 || IsSpace(c)) {
                break;
            }
            if (maxlen <= 0 || stored < maxlen - 1) {
                pDest[stored++] = static_cast<char>(c);
            }
            ++m_Get;  // the rest of a word that does not fit is skipped
        }
        pDest[stored] = '\0';
        return;
    }

    int n = -1;
    int limit = ReadLimit();
    if (IsValid() && m_Get >= 0 && m_Get < limit) {
        const void* zero = memchr(Base() + m_Get, 0, limit - m_Get);
        if (zero) {
            n = static_cast<int>(static_cast<const unsigned char*>(zero) - (Base() + m_Get)) + 1;
        }
    }
    if (n < 0) {
        // No terminator before the put position: a short read.
        CheckGet(m_Put > m_Get ? m_Put - m_Get + 1 : 1);
        pDest[0] = '\0';
        return;
    }
    if (maxlen <= 0 || maxlen >= n) {
        Get(pDest, n);
        return;
    }
    Get(pDest, maxlen);
    pDest[maxlen - 1] = '\0';
    m_Get += n - maxlen;
}

void CUtlBuffer::EatWhiteSpace() {
    if (!IsText() || !IsValid()) {
        return;
    }
    while (m_Get >= 0 && m_Get < ReadLimit() && IsSpace(Base()[m_Get])) {
        ++m_Get;
    }
}

// Parses one number at the get position, bounded by the put position.
bool CUtlBuffer::ScanNumber(char conversion, void* pOut) {
    EatWhiteSpace();
    char text[80];
    int avail = m_Get >= 0 ? ReadLimit() - m_Get : 0;
    int n = 0;
    while (n < avail && n < static_cast<int>(sizeof(text)) - 1) {
        unsigned char c = Base()[m_Get + n];
        bool numeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       c == '.' || c == '+' || c == '-';
        if (!numeric) {
            break;
        }
        text[n++] = static_cast<char>(c);
    }
    text[n] = '\0';
    char* end = text;
    errno = 0;
    switch (conversion) {
        case 'd':
        case 'i':
            *static_cast<int*>(pOut) = ClampToInt(strtoll(text, &end, 10));
            break;
        case 'u':
            *static_cast<unsigned int*>(pOut) = static_cast<unsigned int>(strtoull(text, &end, 10));
            break;
        case 'x':
            *static_cast<int*>(pOut) = static_cast<int>(static_cast<unsigned int>(strtoull(text, &end, 16)));
            break;
        case 'f':
            *static_cast<float*>(pOut) = strtof(text, &end);
            break;
        default:
            return false;
    }
    if (end == text) {
        return false;
    }
    m_Get += static_cast<int>(end - text);
    return true;
}

int CUtlBuffer::Scanf(const char* pFormat, ...) {
    if (!IsText() || !IsValid() || !pFormat) {
        return 0;
    }
    va_list args;
    va_start(args, pFormat);
    int stored = 0;
    for (const char* f = pFormat; *f; ++f) {
        if (m_Get < 0 || m_Get >= ReadLimit()) {
            m_Error |= GET_OVERFLOW;
            break;
        }
        if (*f == ' ') {
            EatWhiteSpace();
            continue;
        }
        if (*f != '%') {
            if (Base()[m_Get] != static_cast<unsigned char>(*f)) {
                break;
            }
            ++m_Get;
            continue;
        }
        char conversion = *++f;
        if (conversion == 'c') {
            *va_arg(args, char*) = static_cast<char>(Base()[m_Get++]);
            ++stored;
            continue;
        }
        if (conversion == 's') {
            GetString(va_arg(args, char*), 0);
            ++stored;
            continue;
        }
        if (conversion != 'd' && conversion != 'i' && conversion != 'u' && conversion != 'x' &&
            conversion != 'f') {
            break;
        }
        if (!ScanNumber(conversion, va_arg(args, void*))) {
            break;
        }
        ++stored;
    }
    va_end(args);
    return stored;
}

void CUtlBuffer::SeekGet(SeekType_t type, int offset) {
    m_Get = Seeked(m_Get, m_Memory.NumAllocated(), type, offset);
}

bool CUtlBuffer::CheckPut(int size) {
    if (m_Error || size < 0) {
        return false;
    }
    long long needed = static_cast<long long>(m_Put) + size;
    if (m_Put < 0 || needed > INT_MAX) {
        m_Error |= PUT_OVERFLOW;
        return false;
    }
    int capacity = m_Memory.NumAllocated();
    if (capacity >= needed) {
        return true;
    }
    if (m_Memory.IsExternallyAllocated()) {
        m_Error |= PUT_OVERFLOW;
        return false;
    }
    // The capacities that raising by 4 bytes at a time would pass through, reached with one reallocation.
    const int growSize = m_Memory.GetGrowSize();
    long long target = capacity;
    if (target == 0) {
        target = CUtlMemory<unsigned char>::CalcNewAllocationCount(0, growSize, 4);
    }
    if (target < needed) {
        if (growSize > 0) {
            long long step = (4 + growSize - 1) / growSize * static_cast<long long>(growSize);
            target += (needed - target + step - 1) / step * step;
        } else {
            while (target < needed) {
                target *= 2;
            }
        }
    }
    if (target > INT_MAX || !m_Memory.EnsureCapacity(static_cast<int>(target))) {
        m_Error |= PUT_OVERFLOW;
        return false;
    }
    return true;
}

void CUtlBuffer::Put(const void* pSrc, int size) {
    if (size <= 0) {
        return;
    }
    // The source may lie in this buffer, whose memory can move while it grows.
    std::less<const unsigned char*> less;
    const unsigned char* src = static_cast<const unsigned char*>(pSrc);
    const unsigned char* base = Base();
    bool inside = base && !less(src, base) && less(src, base + m_Memory.NumAllocated());
    long long offset = inside ? src - base : 0;
    if (!CheckPut(size)) {
        return;
    }
    if (inside) {
        src = Base() + offset;
    }
    memmove(Base() + m_Put, src, size);
    m_Put += size;
}

void CUtlBuffer::PutIntChecked(int value) {
    if (IsText()) {
        Printf("%d", value);
        return;
    }
    Put(&value, 4);
}

void CUtlBuffer::PutFloatChecked(float value) {
    if (IsText()) {
        Printf("%f", value);
        return;
    }
    Put(&value, 4);
}

void CUtlBuffer::PutUTFBytes(const char* pText, size_t len) {
    if (len > static_cast<size_t>(MAX_UTF_LENGTH)) {
        // The length field cannot describe it; a cut field would put the peer out of step.
        if (IsValid()) {
            m_Error |= PUT_OVERFLOW;
        }
        return;
    }
    int n = static_cast<int>(len);
    if (IsText()) {
        Printf("%d", n);
        Put(pText, n);
        return;
    }
    // Room for the whole string first, so that a full buffer never ends with a lone length field.
    if (!CheckPut(2 + n)) {
        return;
    }
    unsigned short wireLen = static_cast<unsigned short>(n);
    memcpy(Base() + m_Put, &wireLen, 2);
    if (n > 0) {
        memcpy(Base() + m_Put + 2, pText, n);
    }
    m_Put += 2 + n;
}

void CUtlBuffer::PutUTF(const char* pText) {
    if (!pText) {
        pText = "";
    }
    PutUTFBytes(pText, strlen(pText));
}

void CUtlBuffer::PutUTF(const std::string& text) {
    PutUTFBytes(text.data(), text.size());
}

void CUtlBuffer::PutString(const char* pText) {
    if (!pText) {
        pText = "";
    }
    size_t len = strlen(pText) + (IsText() ? 0 : 1);
    if (len > static_cast<size_t>(INT_MAX)) {
        m_Error |= PUT_OVERFLOW;
        return;
    }
    Put(pText, static_cast<int>(len));
}

void CUtlBuffer::Printf(const char* pFormat, ...) {
    char scratch[PRINTF_SCRATCH_SIZE];
    va_list args;
    va_start(args, pFormat);
    va_list again;
    va_copy(again, args);
    int len = vsnprintf(scratch, sizeof(scratch), pFormat, args);
    va_end(args);
    if (len >= static_cast<int>(sizeof(scratch))) {
        // Too long for the scratch area: format once more at full size rather than cut the text.
        std::unique_ptr<char[]> big(new char[static_cast<size_t>(len) + 1]);
        vsnprintf(big.get(), static_cast<size_t>(len) + 1, pFormat, again);
        PutString(big.get());
    } else if (len >= 0) {
        PutString(scratch);
    }
    va_end(again);
}

void CUtlBuffer::PutCUtlBuffer(const CUtlBuffer& other) {
    int n = other.m_Put < other.m_Memory.NumAllocated() ? other.m_Put : other.m_Memory.NumAllocated();
    if (n > 0) {
        Put(other.Base(), n);
    }
}

void CUtlBuffer::SeekPut(SeekType_t type, int offset) {
    m_Put = Seeked(m_Put, m_Memory.NumAllocated(), type, offset);
}
