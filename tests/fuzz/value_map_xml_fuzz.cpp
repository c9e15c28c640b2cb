// Arbitrary text as a value-map file or the key-value store's file. Whatever reads must write, and what is
// written must read back to the same map: its text written again is the same text.
// fuzz-flags: -max_len=8192
#include <cstddef>
#include <cstdint>
#include <string>

#include "QuietSpew.h"
#include "engine/platform/ValueMapXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ValueMap map;
    if (!engine::valueMapFromXml(std::string(reinterpret_cast<const char*>(data), size), &map)) {
        return 0;
    }
    const std::string written = engine::valueMapToXml(map);
    engine::ValueMap back;
    if (!engine::valueMapFromXml(written, &back)) {
        __builtin_trap();
    }
    if (back.size() != map.size() || engine::valueMapToXml(back) != written) {
        __builtin_trap();
    }
    return 0;
}
