#include "vesk/Vesk.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "strings/HexDigit.h"

namespace Vesk {

namespace {

const char kUpperHex[] = "0123456789ABCDEF";

void AppendPercent(std::string& out, unsigned char byte) {
    out += '%';
    out += kUpperHex[byte >> 4];
    out += kUpperHex[byte & 0x0F];
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string MakeNumberString(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

std::string MakeNumberString(unsigned int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    return text;
}

std::string MakeNumberString(double value) {
    // The largest doubles print with more than 300 digits.
    int len = std::snprintf(nullptr, 0, "%.8f", value);
    if (len <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(len) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.8f", value);
    text.resize(static_cast<size_t>(len));
    return text;
}

std::wstring MakeNumberWideString(int value) {
    std::string narrow = MakeNumberString(value);
    return std::wstring(narrow.begin(), narrow.end());
}

int atoi(const char* text) {
    if (!text) {
        return 0;
    }
    // strtol saturates where the C atoi would overflow; the int range is the last clamp.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int atoi(const wchar_t* text) { return text ? atoi(WideToNarrow(text).c_str()) : 0; }

double atof(const char* text) { return text ? std::strtod(text, nullptr) : 0.0; }

double atof(const wchar_t* text) { return text ? atof(WideToNarrow(text).c_str()) : 0.0; }

int snprintf(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int len = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return len;
}

int swnprintf(wchar_t* buffer, size_t size, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int len = std::vswprintf(buffer, size, format, args);
    va_end(args);
    return len;
}

void zeroMemory(void* memory, size_t bytes) {
    if (memory && bytes) {
        std::memset(memory, 0, bytes);
    }
}

std::vector<std::string> explode(const std::string& delimiters, const std::string& text) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    size_t start = 0;
    for (;;) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string& replace_all_distinct(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) {
        return text;
    }
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

std::wstring MakeString(const std::vector<std::wstring>& items) {
    std::wstring line;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            line += L',';
        }
        line += items[i];
    }
    return line;
}

bool StringVectorContains(const std::vector<std::wstring>& items, const std::wstring& item) {
    for (const std::wstring& each : items) {
        if (each == item) {
            return true;
        }
    }
    return false;
}

bool MakeStringVector(const std::wstring& line, std::vector<std::wstring>& out) {
    out.clear();
    if (line.empty()) {
        return true;
    }
    std::wstring field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        wchar_t c = line[i];
        if (c == L'\\') {
            if (++i == line.size()) {
                out.clear();
                return false;
            }
            switch (line[i]) {
                case L'n': field += L'\n'; break;
                case L'\\': field += L'\\'; break;
                case L',': field += L','; break;
                case L'"': field += L'"'; break;
                default: out.clear(); return false;
            }
        } else if (c == L'"') {
            quoted = !quoted;
        } else if (c == L',' && !quoted) {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted) {
        out.clear();
        return false;
    }
    out.push_back(field);
    return true;
}

std::wstring StringToUpper(const std::wstring& text) {
    std::wstring out(text);
    for (wchar_t& c : out) {
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    return out;
}

std::wstring StringToLower(const std::wstring& text) {
    std::wstring out(text);
    for (wchar_t& c : out) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return out;
}

std::string UrlEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c >= 0x80) {
            AppendPercent(out, c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string UrlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
            continue;
        }
        int high = (c == '%' && i + 2 < text.size()) ? HexDigitValue(text[i + 1]) : -1;
        int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high << 4 | low);
            i += 2;
        } else {
            // A "%" without two hexadecimal digits after it stays as it is.
            out += c;
        }
    }
    return out;
}

std::string UrlEncodeComponent(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            AppendPercent(out, c);
        }
    }
    return out;
}

}  // namespace Vesk
