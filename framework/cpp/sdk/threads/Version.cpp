#include "threads/Version.h"

#include <climits>

namespace Vesk {

namespace {

// Packed in unsigned arithmetic: a first part of 128 or more would overflow a signed shift.
int32_t Pack(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return static_cast<int32_t>(a << 24 | b << 16 | c << 8 | d);
}

// A whole part as a decimal int (optional sign, digits only, in range).
bool ParsePart(const std::wstring& part, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < part.size() && (part[i] == L'-' || part[i] == L'+')) {
        negative = part[i] == L'-';
        ++i;
    }
    if (i == part.size()) {
        return false;
    }
    int64_t v = 0;
    for (; i < part.size(); ++i) {
        if (part[i] < L'0' || part[i] > L'9') {
            return false;
        }
        v = v * 10 + (part[i] - L'0');
        if (v > int64_t(INT_MAX) + 1) {
            return false;
        }
    }
    v = negative ? -v : v;
    if (v < INT_MIN || v > INT_MAX) {
        return false;
    }
    value = int(v);
    return true;
}

}  // namespace

Version::Version() : m_version(0), m_text(L"0.0.0.0") {}

Version::Version(int a, int b, int c, int d)
    : m_version(Pack(uint32_t(a), uint32_t(b), uint32_t(c), uint32_t(d))),
      m_text(std::to_wstring(a) + L"." + std::to_wstring(b) + L"." + std::to_wstring(c) + L"." +
             std::to_wstring(d)) {}

Version::Version(const std::wstring& text) : m_version(0), m_text(L"0.0.0.0") {
    int parts[4];
    int count = 0;
    size_t start = 0;
    while (!text.empty() && count <= 4) {
        size_t dot = text.find(L'.', start);
        std::wstring part = text.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start);
        if (count == 4 || !ParsePart(part, parts[count])) {
            return;
        }
        ++count;
        if (dot == std::wstring::npos) {
            break;
        }
        start = dot + 1;
    }
    if (count != 4) {
        return;
    }
    m_version = Pack(uint32_t(parts[0]) & 0xFF, uint32_t(parts[1]) & 0xFF, uint32_t(parts[2]) & 0xFF,
                     uint32_t(parts[3]) & 0xFF);
    m_text = text;
}

}  // namespace Vesk
