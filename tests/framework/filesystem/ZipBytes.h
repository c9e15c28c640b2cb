#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Zip archives written byte by byte, so that tests control every field.
namespace ziptest {

struct Entry {
    std::string name;
    std::string data;
    int method = 0;  // 0 stored; any other value is written as given, bytes unchanged
};

inline void Put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Local headers with data, the central directory, then the end record (with an optional comment).
inline std::string Build(const std::vector<Entry>& entries, const std::string& comment = "") {
    std::string out, central;
    for (const Entry& e : entries) {
        uint32_t local = uint32_t(out.size());
        Put32(out, 0x04034B50);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, uint32_t(e.method));
        Put32(out, 0);  // time and date
        Put32(out, 0);  // crc, unchecked
        Put32(out, uint32_t(e.data.size()));
        Put32(out, uint32_t(e.data.size()));
        Put16(out, uint32_t(e.name.size()));
        Put16(out, 3);  // an extra field, skipped by readers
        out += e.name;
        out += "xyz";
        out += e.data;

        Put32(central, 0x02014B50);
        Put16(central, 20);
        Put16(central, 20);
        Put16(central, 0);
        Put16(central, uint32_t(e.method));
        Put32(central, 0);
        Put32(central, 0);
        Put32(central, uint32_t(e.data.size()));
        Put32(central, uint32_t(e.data.size()));
        Put16(central, uint32_t(e.name.size()));
        Put16(central, 0);
        Put16(central, 2);  // a comment
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, 0);
        Put32(central, local);
        central += e.name;
        central += "cc";
    }
    uint32_t centralOffset = uint32_t(out.size());
    out += central;
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint32_t(entries.size()));
    Put16(out, uint32_t(entries.size()));
    Put32(out, uint32_t(central.size()));
    Put32(out, centralOffset);
    Put16(out, uint32_t(comment.size()));
    out += comment;
    return out;
}

}  // namespace ziptest
