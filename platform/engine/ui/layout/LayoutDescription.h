#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace ui {

// One value of a layout description: a flag, a number, a text, or two or three numbers.
struct LayoutValue {
    enum class Type { Bool, Number, String, Pair, Triple };
    Type type = Type::Number;
    bool flag = false;
    double number[3] = {0.0, 0.0, 0.0};
    std::string text;
};

// A node of a layout description (see platform/engine/README.md for the format).
struct LayoutNodeDesc {
    std::string kind = "Node";
    std::map<std::string, LayoutValue> properties;
    std::vector<LayoutNodeDesc> children;

    bool has(const std::string& key) const { return properties.count(key) != 0; }
    const LayoutValue* find(const std::string& key) const;
    // Typed reads with a fallback for absent keys (types are checked when parsing).
    std::string text(const std::string& key, const std::string& fallback = std::string()) const;
    double number(const std::string& key, double fallback = 0.0) const;
    int integer(const std::string& key, int fallback = 0) const;
    bool flag(const std::string& key, bool fallback = false) const;
    // A pair; a single number n reads as (n, n) (uniform scale).
    bool pair(const std::string& key, double* x, double* y) const;
    bool triple(const std::string& key, int* a, int* b, int* c) const;
};

struct LayoutKeyFrame {
    int frame = 0;
    LayoutValue value;
};

// Key frames of one property of one node of the layout; the node is found by name below the node the
// timeline runs on (or is that node, for an empty name).
struct LayoutTrackDesc {
    std::string node;
    std::string property;  // "visible", "position", "scale", "rotation", "opacity"
    std::vector<LayoutKeyFrame> frames;  // by frame, ascending
};

struct LayoutAnimationDesc {
    std::string name;
    int start = 0;
    int end = 0;
};

struct LayoutTimelineDesc {
    int duration = 0;  // the last frame
    double speed = 1.0;
    std::vector<LayoutAnimationDesc> animations;
    std::vector<LayoutTrackDesc> tracks;
};

struct LayoutDescription {
    LayoutNodeDesc root;
    std::unique_ptr<LayoutTimelineDesc> timeline;  // null when the file has none
};

class LayoutParser {
public:
    // The node kinds a description may use.
    static const std::vector<std::string>& kinds();

    // Parses and checks a description; on failure returns false with a message naming the place.
    static bool parse(const std::string& json, LayoutDescription* out, std::string* error);
};

}  // namespace ui
}  // namespace engine
