/*
 * Supplies the program's string and memory helpers: checked wrappers over the C library,
 * ASCII-only case handling, number parsing, bounded copying and size formatting. The _Q_ functions
 * take a source position they do not use, run the pointer checks from Spew.h and then do the work.
 * Case-insensitive functions all fold through LowerAscii, so they agree with each other in any
 * locale. Most helpers work only on the caller's memory; Q_pretifymem instead returns one of its
 * own static buffers.
 */
#include "strings/strtools.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Spew.h"
#include "strings/HexDigit.h"

namespace {

// ASCII folding only: bytes of 0x80 and above compare as they are (and never reach tolower as negatives).
inline unsigned char LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
inline unsigned char UpperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// Must stay a power of two, because the buffer index wraps with a bit mask.
constexpr int kPretifyBuffers = 8;
constexpr int kPretifyBufferSize = 32;

}  // namespace

void* _Q_memset(const char* /*file*/, int /*line*/, void* dest, int fill, size_t count) {
    _AssertValidWritePtr(dest, static_cast<int>(count));
    return std::memset(dest, fill, count);
}

void* _Q_memcpy(const char* /*file*/, int /*line*/, void* dest, const void* src, size_t count) {
    _AssertValidWritePtr(dest, static_cast<int>(count));
    _AssertValidReadPtr(src, static_cast<int>(count));
    return std::memcpy(dest, src, count);
}

void* _Q_memmove(const char* /*file*/, int /*line*/, void* dest, const void* src, size_t count) {
    _AssertValidWritePtr(dest, static_cast<int>(count));
    _AssertValidReadPtr(src, static_cast<int>(count));
    return std::memmove(dest, src, count);
}

int _Q_memcmp(const char* /*file*/, int /*line*/, const void* m1, const void* m2, size_t count) {
    _AssertValidReadPtr(m1, static_cast<int>(count));
    _AssertValidReadPtr(m2, static_cast<int>(count));
    return std::memcmp(m1, m2, count);
}

size_t _Q_strlen(const char* /*file*/, int /*line*/, const char* str) {
    AssertValidStringPtr(str);
    return std::strlen(str);
}

char* _Q_strcpy(const char* /*file*/, int /*line*/, char* dest, const char* src) {
    _AssertValidWritePtr(dest);
    AssertValidStringPtr(src);
    return std::strcpy(dest, src);
}

char* _Q_strrchr(const char* /*file*/, int /*line*/, const char* str, char c) {
    AssertValidStringPtr(str);
    return const_cast<char*>(std::strrchr(str, c));
}

// Tells only equal (0) from different (-1). The sign carries no order, so it cannot serve for
// sorting.
int _Q_strcmp(const char* /*file*/, int /*line*/, const char* s1, const char* s2) {
    AssertValidStringPtr(s1);
    AssertValidStringPtr(s2);
    return std::strcmp(s1, s2) == 0 ? 0 : -1;
}

// Unlike _Q_strcmp this returns the difference of the first unequal folded bytes, so its sign does
// give an order.
int _Q_stricmp(const char* /*file*/, int /*line*/, const char* s1, const char* s2) {
    AssertValidStringPtr(s1);
    AssertValidStringPtr(s2);
    const unsigned char* a = reinterpret_cast<const unsigned char*>(s1);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s2);
    for (;; ++a, ++b) {
        int diff = LowerAscii(*a) - LowerAscii(*b);
        // With no difference, a zero in one string means that both end here.
        if (diff != 0 || *a == 0) {
            return diff;
        }
    }
}

char* _Q_strstr(const char* /*file*/, int /*line*/, const char* s1, const char* search) {
    AssertValidStringPtr(s1);
    AssertValidStringPtr(search);
    return const_cast<char*>(std::strstr(s1, search));
}

char* _Q_strupr(const char* /*file*/, int /*line*/, char* str) {
    AssertValidStringPtr(str);
    for (char* p = str; *p; ++p) {
        *p = static_cast<char>(UpperAscii(static_cast<unsigned char>(*p)));
    }
    return str;
}

char* _Q_strlower(const char* /*file*/, int /*line*/, char* str) {
    AssertValidStringPtr(str);
    for (char* p = str; *p; ++p) {
        *p = static_cast<char>(LowerAscii(static_cast<unsigned char>(*p)));
    }
    return str;
}

// Nothing limits the copy: dest must have room for both strings and the terminator.
char* Q_strcat(char* dest, const char* src) {
    AssertValidStringPtr(dest);
    AssertValidStringPtr(src);
    return std::strcat(dest, src);
}

// Compares at most count bytes and returns 0 or -1, without order. A count of zero or less
// compares nothing and gives 0.
int Q_strncmp(const char* s1, const char* s2, int count) {
    for (int i = 0; i < count; ++i) {
        if (s1[i] != s2[i]) {
            return -1;
        }
        if (s1[i] == 0) {
            break;  // both end here
        }
    }
    return 0;
}

// Lowers at most count characters in place, stopping early at the terminator; null comes straight
// back.
char* Q_strnlwr(char* s, size_t count) {
    if (!s) {
        return s;
    }
    for (size_t i = 0; i < count && s[i]; ++i) {
        s[i] = static_cast<char>(LowerAscii(static_cast<unsigned char>(s[i])));
    }
    return s;
}

// Like Q_strncmp, this gives 0 or -1 and no order.
int Q_strncasecmp(const char* s1, const char* s2, int n) {
    for (int i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(s1[i]);
        unsigned char b = static_cast<unsigned char>(s2[i]);
        if (a != b && LowerAscii(a) != LowerAscii(b)) {
            return -1;
        }
        if (a == 0) {
            break;
        }
    }
    return 0;
}

// The limit stands in for "the whole string": texts alike in their first 99999 bytes count as
// equal.
int Q_strcasecmp(const char* s1, const char* s2) { return Q_strncasecmp(s1, s2, 99999); }

int Q_strnicmp(const char* s1, const char* s2, int n) { return Q_strncasecmp(s1, s2, n); }

// Reads decimal, hexadecimal after 0x, or a character code after a single quote, each with an
// optional minus: "-0x1F" is -31 and "'A" is 65. Parsing stops at the first character that does
// not fit, so "12ab" is 12 and text without digits is 0. Leading blanks and a plus sign are not
// skipped.
int Q_atoi(const char* str) {
    AssertValidStringPtr(str);
    // Unsigned arithmetic so that long inputs wrap instead of overflowing.
    unsigned int val = 0;
    bool negative = false;
    if (*str == '-') {
        negative = true;
        ++str;
    }

    if (str[0] == '0' && (str[1] == 'x' || str[1] == 'X')) {
        str += 2;
        for (int d; (d = HexDigitValue(*str)) >= 0; ++str) {
            val = val * 16 + static_cast<unsigned int>(d);
        }
    } else if (str[0] == '\'') {
        val = static_cast<unsigned char>(str[1]);
    } else {
        for (; *str >= '0' && *str <= '9'; ++str) {
            val = val * 10 + static_cast<unsigned int>(*str - '0');
        }
    }
    if (negative) {
        val = 0u - val;
    }
    return static_cast<int>(val);
}

int Q_atol(const char* str) { return Q_atoi(str); }

// Takes the same prefixes as Q_atoi, and decimals with a point. Exponents are not read: "1e3"
// gives 1.
float Q_atof(const char* str) {
    AssertValidStringPtr(str);
    double val = 0;
    double sign = 1;
    if (*str == '-') {
        sign = -1;
        ++str;
    }

    if (str[0] == '0' && (str[1] == 'x' || str[1] == 'X')) {
        str += 2;
        for (int d; (d = HexDigitValue(*str)) >= 0; ++str) {
            val = val * 16 + d;
        }
        return static_cast<float>(val * sign);
    }
    if (str[0] == '\'') {
        return static_cast<float>(sign * static_cast<unsigned char>(str[1]));
    }

    // Digits count from the start; the count at the last point says how many are whole.
    int decimal = -1;
    int total = 0;
    for (;; ++str) {
        char c = *str;
        if (c == '.') {
            // A later point replaces an earlier one, so "1.2.3" reads as 12.3.
            decimal = total;
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        val = val * 10 + (c - '0');
        ++total;
    }
    // For "12.34" the loop leaves val 1234, total 4 and decimal 2, so two divisions by 10 give
    // 12.34. Without a point, decimal stays -1 and val is already right.
    if (decimal >= 0) {
        for (; total > decimal; --total) {
            val /= 10;
        }
    }
    return static_cast<float>(val * sign);
}

// Finds the first match regardless of ASCII case, or null. An empty pattern finds nothing, unlike
// strstr, which would return the start of the text.
const char* Q_stristr(const char* str, const char* pattern) {
    if (!str || !pattern || !*pattern) {
        return nullptr;
    }
    for (const char* start = str; *start; ++start) {
        const char* s = start;
        const char* p = pattern;
        // The end of the text cannot equal a remaining pattern character, so the comparison does
        // not run past it.
        while (*p && LowerAscii(static_cast<unsigned char>(*s)) == LowerAscii(static_cast<unsigned char>(*p))) {
            ++s;
            ++p;
        }
        if (!*p) {
            return start;
        }
        if (!*s) {
            return nullptr;  // the rest is shorter than the pattern
        }
    }
    return nullptr;
}

char* Q_stristr(char* str, const char* pattern) {
    // Casting const away is sound because the match points into the caller's own writable string.
    return const_cast<char*>(Q_stristr(static_cast<const char*>(str), pattern));
}

void Q_strncpy(char* dest, const char* src, int maxLen) {
    if (maxLen <= 0) {
        return;
    }
    _AssertValidWritePtr(dest, maxLen);
    AssertValidStringPtr(src);
    // strncpy fills the unused rest with zeros, so dest must really be maxLen bytes long even for
    // a short src. It leaves no terminator when src is too long, hence the next line: "abcdef"
    // with maxLen 4 becomes "abc".
    std::strncpy(dest, src, static_cast<size_t>(maxLen));
    dest[maxLen - 1] = 0;
}

int Q_vsnprintf(char* dest, int maxLen, const char* format, va_list args) {
    if (maxLen < 0) {
        maxLen = 0;
    }
    // The result is the full length the text needs, so a value of maxLen or more means it was cut
    // short. Only a formatting error returns maxLen itself as a substitute.
    int len = std::vsnprintf(dest, static_cast<size_t>(maxLen), format, args);
    if (len < 0) {
        if (maxLen > 0) {
            dest[maxLen - 1] = 0;
        }
        return maxLen;
    }
    return len;
}

int Q_snprintf(char* dest, int maxLen, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int len = Q_vsnprintf(dest, maxLen, format, args);
    va_end(args);
    return len;
}

// The size is that of the whole buffer, not of the space left. With 8 bytes, dest "abc" and src
// "defghij", room is 4 and the result is "abcdefg".
char* Q_strncat(char* dest, const char* src, size_t dstBufferSize) {
    if (dstBufferSize == 0) {
        return dest;
    }
    // A dest that already fills the buffer (or is not terminated inside it) gets nothing.
    size_t len = strnlen(dest, dstBufferSize);
    if (len + 1 >= dstBufferSize) {
        return dest;
    }
    size_t room = dstBufferSize - 1 - len;
    // Stops looking at room bytes, so src need not be terminated within a longer stretch.
    size_t add = strnlen(src, room);
    std::memcpy(dest + len, src, add);
    dest[len + add] = 0;
    return dest;
}

char* Q_pretifymem(float value, int digitsafterdecimal, bool usebinaryonek) {
    static char output[kPretifyBuffers][kPretifyBufferSize];
    static int current;

    char* out = output[current];
    // Eight buffers are used in turn, so several results can appear in one print call. A returned
    // pointer keeps its text through the next seven calls; the eighth overwrites it.
    current = (current + 1) & (kPretifyBuffers - 1);

    float onekb = usebinaryonek ? 1024.0f : 1000.0f;
    float onemb = onekb * onekb;
    const char* suffix = " bytes";
    // Strictly greater, so exactly 1024 with binary units stays "1,024 bytes", while 1536 with two
    // digits becomes "1.50 Kb".
    if (value > onemb) {
        value /= onemb;
        suffix = " Mb";
    } else if (value > onekb) {
        value /= onekb;
        suffix = " Kb";
    }
    if (digitsafterdecimal < 0) {
        digitsafterdecimal = 0;
    }

    char text[512];
    // The range test comes first because converting a float outside int's range is undefined.
    // Values that are whole, or nearly so, print without decimals whatever digitsafterdecimal
    // says.
    bool whole = std::fabs(value) < 2147483647.0f && std::fabs(value - static_cast<int>(value)) < 0.00001f;
    if (whole) {
        std::snprintf(text, sizeof(text), "%i%s", static_cast<int>(value), suffix);
    } else {
        std::snprintf(text, sizeof(text), "%.*f%s", digitsafterdecimal, static_cast<double>(value), suffix);
    }

    // Digits left of the point (or of the blank before the unit) get a comma before each group of three.
    std::string grouped(text);
    size_t end = grouped.find('.');
    if (end == std::string::npos) {
        end = grouped.find(' ');
    }
    if (end != std::string::npos) {
        size_t first = 0;
        // Skips a minus sign, so "-123" does not become "-,123".
        while (first < end && (grouped[first] < '0' || grouped[first] > '9')) {
            ++first;
        }
        // Works from right to left, so an insertion does not shift the places still to come:
        // "1234567" becomes "1234,567" and then "1,234,567".
        for (size_t pos = end; pos > first + 3; ) {
            pos -= 3;
            grouped.insert(pos, 1, ',');
        }
    }
    Q_strncpy(out, grouped.c_str(), kPretifyBufferSize);
    return out;
}
