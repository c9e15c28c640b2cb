#pragma once

#include <cstdint>
#include <string>

namespace Vesk {

// A four-part version a.b.c.d packed into one int, first part in the top byte, with its text.
class Version {
public:
    Version();
    Version(int a, int b, int c, int d);
    // Four decimal parts joined by "."; anything else gives version 0 and the text "0.0.0.0".
    explicit Version(const std::wstring& text);

    int32_t GetVersion() const { return m_version; }
    const std::wstring& ToString() const { return m_text; }

private:
    int32_t m_version;
    std::wstring m_text;
};

}  // namespace Vesk
