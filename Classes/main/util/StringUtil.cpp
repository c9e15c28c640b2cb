#include "util/StringUtil.h"

#include <algorithm>

#include "vesk/Vesk.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The value of the "\u" escape at i (the backslash): up to four characters after "\u", a character that is
// no hex digit skipped but counted. Sets next to the first character behind the escape.
unsigned int ReadEscape(const std::string& text, size_t i, size_t& next) {
    unsigned int value = 0;
    size_t end = std::min(text.size(), i + 6);
    for (size_t j = i + 2; j < end; ++j) {
        int digit = HexValue(text[j]);
        if (digit >= 0) {
            value = (value << 4) | static_cast<unsigned int>(digit);
        }
    }
    next = end;
    return value;
}

bool IsEscapeU(const std::string& text, size_t i) {
    return i + 1 < text.size() && text[i] == '\\' && text[i + 1] == 'u';
}

void AppendCodePoint(std::string& out, unsigned int cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    std::string utf8 = Vesk::WideToUTF8(std::wstring(1, static_cast<wchar_t>(cp)));
    out += utf8.empty() ? Vesk::WideToUTF8(std::wstring(1, static_cast<wchar_t>(0xFFFD))) : utf8;
}

}  // namespace

std::string& StringUtil::Trim(std::string& text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string& StringUtil::StringReplace(std::string& text, const std::string& from, const std::string& to) {
    return Vesk::replace_all_distinct(text, from, to);
}

void StringUtil::Split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
    if (text.empty()) {
        return;
    }
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    size_t start = 0;
    size_t search = 0;
    for (;;) {
        size_t found = text.find(separator, search);
        // An occurrence overlapping the one just cut is part of the next piece.
        while (found != std::string::npos && found < start) {
            found = text.find(separator, found + 1);
        }
        if (found == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, found - start));
        start = found + separator.size();
        search = found + 1;
    }
}

std::string StringUtil::DecodeUnicode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            ++i;
            continue;
        }
        char e = text[i + 1];
        if (e != 'u') {
            switch (e) {
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'n': out += '\n'; break;
                case 'f': out += '\f'; break;
                default: out += e; break;
            }
            i += 2;
            continue;
        }
        size_t next = 0;
        unsigned int cp = ReadEscape(text, i, next);
        i = next;
        if (cp >= 0xD800 && cp <= 0xDBFF && IsEscapeU(text, i)) {
            size_t after = 0;
            unsigned int low = ReadEscape(text, i, after);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i = after;
            }
        }
        AppendCodePoint(out, cp);
    }
    return out;
}

char* StringUtil::random_uuid(char buffer[37]) {
    static const char kHex[] = "0123456789abcdef";
    static const char kVariant[] = "89ab";
    char* p = buffer;
    for (int n = 0; n < 16; ++n) {
        // The process engine is seeded from the system's entropy, so identifiers differ between runs.
        int b = Vesk::RandomLong(0, 254);
        if (n == 6) {
            *p++ = '4';
            *p++ = kHex[b % 15];
        } else if (n == 8) {
            *p++ = kVariant[Vesk::RandomLong(0, 3)];
            *p++ = kHex[b % 15];
        } else {
            *p++ = kHex[b >> 4];
            *p++ = kHex[b & 0x0F];
        }
        if (n == 3 || n == 5 || n == 7 || n == 9) {
            *p++ = '-';
        }
    }
    *p = '\0';
    return buffer;
}

std::string StringUtil::FilterUnitName(const std::string& text, int count) {
    // A character is its lead byte and the continuation bytes that lead byte announces, so a cut never falls
    // inside one; a stray continuation byte counts as a character of its own.
    size_t end = 0;
    for (int chars = 0; end < text.size() && chars < count; ++chars) {
        const unsigned char lead = static_cast<unsigned char>(text[end]);
        size_t length = 1;
        if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
        }
        size_t next = end + 1;
        while (next < text.size() && next < end + length &&
               (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
            ++next;
        }
        end = next;
    }
    return text.substr(0, end) + "...";
}

std::string StringUtil::FilterEnglishUnitName(const std::string& text, int count) {
    std::string out;
    int spaces = 0;
    for (size_t i = 0; i < text.size() && spaces < count; ++i) {
        out += text[i];
        if (text[i] == ' ') {
            ++spaces;
        }
    }
    return out + "...";
}
