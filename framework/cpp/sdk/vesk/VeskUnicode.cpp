#include "vesk/Vesk.h"

#include "strings/HexDigit.h"
#include "strings/strtools.h"

namespace Vesk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }
bool IsScalar(char32_t cp) { return cp <= kMaxCodePoint && !IsSurrogate(cp); }

// Standard UTF-8 of a Unicode scalar value (1 to 4 bytes).
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One character from p (n bytes available): the bytes it takes, or 0 when they are not well-formed UTF-8
// (overlong forms, surrogates, values above U+10FFFF and cut-off sequences included).
size_t DecodeUtf8(const unsigned char* p, size_t n, char32_t& cp) {
    if (n == 0) {
        return 0;
    }
    unsigned char lead = p[0];
    size_t len;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (n < len) {
        return 0;
    }
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || !IsScalar(cp)) {
        return 0;
    }
    return len;
}

// Strict conversion: false at the first byte that is not UTF-8.
bool Utf8ToWide(const std::string& text, std::wstring& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    out.clear();
    out.reserve(n);
    for (size_t i = 0; i < n;) {
        char32_t cp;
        size_t used = DecodeUtf8(p + i, n - i, cp);
        if (used == 0) {
            out.clear();
            return false;
        }
        out += static_cast<wchar_t>(cp);
        i += used;
    }
    return true;
}

bool WideToUtf8(const std::wstring& wide, std::string& out) {
    out.clear();
    out.reserve(wide.size());
    for (wchar_t c : wide) {
        char32_t cp = static_cast<char32_t>(c);
        if (!IsScalar(cp)) {
            out.clear();
            return false;
        }
        AppendUtf8(out, cp);
    }
    return true;
}

// Four hexadecimal digits at p, or -1.
long Hex4(const char* p) {
    long value = 0;
    for (int i = 0; i < 4; ++i) {
        int d = HexDigitValue(p[i]);
        if (d < 0) {
            return -1;
        }
        value = value * 16 + d;
    }
    return value;
}

// "\uXXXX" at text[i]: its value, or -1. The whole escape must lie inside the text.
long EscapeAt(const std::string& text, size_t i) {
    if (text.size() - i <= 5 || text[i] != '\\' || (text[i + 1] != 'u' && text[i + 1] != 'U')) {
        return -1;
    }
    return Hex4(text.data() + i + 2);
}

}  // namespace

std::string WideToNarrow(const std::wstring& wide) {
    std::string out;
    WideToUtf8(wide, out);
    return out;
}

std::wstring NarrowToWide(const std::string& text) {
    std::wstring out;
    Utf8ToWide(text, out);
    return out;
}

std::string WideToUTF8(const std::wstring& wide) { return WideToNarrow(wide); }

std::wstring UTF8ToWide(const std::string& text) { return NarrowToWide(text); }

int UnicodeToUTF_8(char* out, const char* in) {
    char32_t cp = static_cast<unsigned char>(in[0]) | static_cast<char32_t>(static_cast<unsigned char>(in[1])) << 8;
    if (IsSurrogate(cp)) {
        cp = kReplacement;
    }
    std::string bytes;
    AppendUtf8(bytes, cp);
    for (size_t i = 0; i < bytes.size(); ++i) {
        out[i] = bytes[i];
    }
    return static_cast<int>(bytes.size());
}

int UTF_8ToUnicode(char* out, const char* in, size_t inLen) {
    char32_t cp;
    size_t used = DecodeUtf8(reinterpret_cast<const unsigned char*>(in), inLen, cp);
    if (used == 0 || cp > 0xFFFF) {
        return 0;
    }
    out[0] = static_cast<char>(cp & 0xFF);
    out[1] = static_cast<char>(cp >> 8);
    return static_cast<int>(used);
}

void UTF_8StringToUnicodeString(const std::string& text, std::wstring& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        char32_t cp;
        size_t used = DecodeUtf8(p + i, n - i, cp);
        if (used == 0) {
            cp = kReplacement;
            used = 1;
        }
        out += static_cast<wchar_t>(cp);
        i += used;
    }
}

std::string DecodeUnicode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        long unit = EscapeAt(text, i);
        if (unit < 0) {
            out += text[i++];
            continue;
        }
        i += 6;
        char32_t cp = static_cast<char32_t>(unit);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            long low = i < text.size() ? EscapeAt(text, i) : -1;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
                i += 6;
            }
        }
        AppendUtf8(out, IsScalar(cp) ? cp : kReplacement);
    }
    return out;
}

std::string string_2_unicode_ex(const std::string& text) {
    std::wstring wide;
    UTF_8StringToUnicodeString(text, wide);
    std::string out;
    char entity[16];
    for (wchar_t c : wide) {
        Q_snprintf(entity, sizeof(entity), "&#x%x;", static_cast<unsigned int>(c));
        out += entity;
    }
    return out;
}

std::string unicode_2_string_ex(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t amp = text.find("&#", i);
        if (amp == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, amp - i);

        // "&#x" and at most four hexadecimal digits, or "&#" and at most five decimal digits, ended by ";"
        // or by the end of the text.
        size_t j = amp + 2;
        bool hex = j < text.size() && (text[j] == 'x' || text[j] == 'X');
        if (hex) {
            ++j;
        }
        size_t maxDigits = hex ? 4 : 5;
        size_t digits = 0;
        char32_t value = 0;
        while (j < text.size() && digits < maxDigits) {
            int d = hex ? HexDigitValue(text[j]) : ((text[j] >= '0' && text[j] <= '9') ? text[j] - '0' : -1);
            if (d < 0) {
                break;
            }
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
            ++digits;
            ++j;
        }
        bool ended = j == text.size() || text[j] == ';';
        if (digits > 0 && ended && value != 0 && IsScalar(value)) {
            AppendUtf8(out, value);
            i = (j == text.size()) ? j : j + 1;
        } else {
            out += "&#";
            i = amp + 2;
        }
    }
    return out;
}

}  // namespace Vesk
