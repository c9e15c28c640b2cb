// Arbitrary text as a layout description. A description either parses into a tree of known node kinds no
// deeper than the parser's limit, with key frames in ascending order, or fails with a message; deep nesting
// is refused before the JSON reader can run out of stack.
// fuzz-flags: -max_len=16384
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "QuietSpew.h"
#include "engine/ui/layout/LayoutDescription.h"

namespace {

int Depth(const engine::ui::LayoutNodeDesc& node) {
    const auto& kinds = engine::ui::LayoutParser::kinds();
    if (std::find(kinds.begin(), kinds.end(), node.kind) == kinds.end()) {
        __builtin_trap();
    }
    int deepest = 0;
    for (const auto& child : node.children) {
        deepest = std::max(deepest, Depth(child));
    }
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ui::LayoutDescription description;
    std::string error;
    const std::string json(reinterpret_cast<const char*>(data), size);
    if (!engine::ui::LayoutParser::parse(json, &description, &error)) {
        if (error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    if (Depth(description.root) > 66) {
        __builtin_trap();
    }
    if (description.timeline) {
        for (const auto& track : description.timeline->tracks) {
            for (size_t i = 1; i < track.frames.size(); ++i) {
                if (track.frames[i].frame < track.frames[i - 1].frame) {
                    __builtin_trap();
                }
            }
        }
    }
    return 0;
}
