#pragma once

#include <cstddef>
#include <string>

// JSON readers descend once per nesting level, so a text nested deeper than any real one could exhaust the
// stack before the reader's own checks run. Texts from outside are scanned with this first.
constexpr int kMaxJsonDepth = 256;

// True when arrays and objects in the text nest deeper than limit. Brackets inside strings (escapes
// included) do not count; the text need not be valid JSON.
bool JsonNestedTooDeeply(const char* text, size_t length, int limit = kMaxJsonDepth);
inline bool JsonNestedTooDeeply(const std::string& text, int limit = kMaxJsonDepth) {
    return JsonNestedTooDeeply(text.data(), text.size(), limit);
}
