#include "engine/ui/layout/LayoutDescription.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "strings/JsonDepth.h"

namespace engine {
namespace ui {

namespace {

// How a key is written: the value types it accepts. Integers are numbers without a fraction.
enum class KeyType { Bool, Number, Integer, String, Pair, PairOrNumber, Triple };

struct KeyRule {
    const char* key;
    KeyType type;
};

const KeyRule kNodeKeys[] = {
    {"name", KeyType::String},           {"tag", KeyType::Integer},
    {"position", KeyType::Pair},         {"size", KeyType::Pair},
    {"anchor", KeyType::Pair},           {"scale", KeyType::PairOrNumber},
    {"rotation", KeyType::Number},       {"visible", KeyType::Bool},
    {"opacity", KeyType::Integer},       {"color", KeyType::Triple},
    {"zOrder", KeyType::Integer},        {"enabled", KeyType::Bool},
    {"touchEnabled", KeyType::Bool},     {"swallow", KeyType::Bool},
    {"bright", KeyType::Bool},           {"highlighted", KeyType::Bool},
    {"text", KeyType::String},           {"fontSize", KeyType::Number},
    {"fontName", KeyType::String},       {"textColor", KeyType::Triple},
    {"image", KeyType::String},          {"pressedImage", KeyType::String},
    {"disabledImage", KeyType::String},  {"selected", KeyType::Bool},
    {"percent", KeyType::Number},        {"placeholder", KeyType::String},
    {"maxLength", KeyType::Integer},     {"password", KeyType::Bool},
    {"fntFile", KeyType::String},        {"charMap", KeyType::String},
    {"itemSize", KeyType::Pair},         {"startChar", KeyType::String},
    {"clipping", KeyType::Bool},         {"backgroundColor", KeyType::Triple},
    {"backgroundOpacity", KeyType::Integer}, {"layoutType", KeyType::String},
    {"direction", KeyType::String},      {"innerSize", KeyType::Pair},
    {"bounce", KeyType::Bool},           {"itemsMargin", KeyType::Number},
    {"file", KeyType::String},           {"autoPlay", KeyType::Bool},
    {"loop", KeyType::Bool},             {"plist", KeyType::String},
    {"duration", KeyType::Number},       {"sound", KeyType::String},
};

const char* kTrackProperties[] = {"visible", "position", "scale", "rotation", "opacity"};

class Parser {
public:
    explicit Parser(std::string* error) : _error(error) {}

    bool fail(const std::string& where, const std::string& what) {
        if (_error) *_error = where + ": " + what;
        return false;
    }

    static bool isIntegral(const rapidjson::Value& v) {
        if (!v.IsNumber()) return false;
        const double d = v.GetDouble();
        return std::floor(d) == d && d >= INT_MIN && d <= INT_MAX;
    }

    // Only after isIntegral: a whole number may be stored as a double ("1.0").
    static int asInt(const rapidjson::Value& v) { return static_cast<int>(v.GetDouble()); }

    static bool numbers(const rapidjson::Value& v, unsigned count, double* out) {
        if (!v.IsArray() || v.Size() != count) return false;
        for (unsigned i = 0; i < count; ++i) {
            if (!v[i].IsNumber()) return false;
            out[i] = v[i].GetDouble();
        }
        return true;
    }

    bool value(const std::string& where, KeyType type, const rapidjson::Value& v, LayoutValue* out) {
        switch (type) {
        case KeyType::Bool:
            if (!v.IsBool()) return fail(where, "expected true or false");
            out->type = LayoutValue::Type::Bool;
            out->flag = v.GetBool();
            return true;
        case KeyType::Number:
            if (!v.IsNumber()) return fail(where, "expected a number");
            out->type = LayoutValue::Type::Number;
            out->number[0] = v.GetDouble();
            return true;
        case KeyType::Integer:
            if (!isIntegral(v)) return fail(where, "expected a whole number");
            out->type = LayoutValue::Type::Number;
            out->number[0] = v.GetDouble();
            return true;
        case KeyType::String:
            if (!v.IsString()) return fail(where, "expected a text");
            out->type = LayoutValue::Type::String;
            out->text.assign(v.GetString(), v.GetStringLength());
            return true;
        case KeyType::PairOrNumber:
            if (v.IsNumber()) {
                out->type = LayoutValue::Type::Pair;
                out->number[0] = out->number[1] = v.GetDouble();
                return true;
            }
            [[fallthrough]];
        case KeyType::Pair:
            if (!numbers(v, 2, out->number)) return fail(where, "expected [x, y]");
            out->type = LayoutValue::Type::Pair;
            return true;
        case KeyType::Triple:
            if (!numbers(v, 3, out->number)) return fail(where, "expected [r, g, b]");
            for (double d : out->number) {
                if (d < 0 || d > 255 || std::floor(d) != d) return fail(where, "colour parts are 0 to 255");
            }
            out->type = LayoutValue::Type::Triple;
            return true;
        }
        return fail(where, "unknown value type");
    }

    bool node(const std::string& where, const rapidjson::Value& v, LayoutNodeDesc* out, int depth) {
        if (depth > 64) return fail(where, "nodes nested too deep");
        if (!v.IsObject()) return fail(where, "a node is an object");
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            const std::string key(m->name.GetString(), m->name.GetStringLength());
            const std::string at = where + "." + key;
            if (key == "kind") {
                if (!m->value.IsString()) return fail(at, "expected a text");
                out->kind = m->value.GetString();
                const auto& all = LayoutParser::kinds();
                if (std::find(all.begin(), all.end(), out->kind) == all.end()) {
                    return fail(at, "unknown kind \"" + out->kind + "\"");
                }
                continue;
            }
            if (key == "children") {
                if (!m->value.IsArray()) return fail(at, "expected a list of nodes");
                out->children.resize(m->value.Size());
                for (unsigned i = 0; i < m->value.Size(); ++i) {
                    if (!node(at + "[" + std::to_string(i) + "]", m->value[i], &out->children[i], depth + 1)) {
                        return false;
                    }
                }
                continue;
            }
            const KeyRule* rule = nullptr;
            for (const KeyRule& s : kNodeKeys) {
                if (key == s.key) rule = &s;
            }
            if (!rule) return fail(at, "unknown key");
            if (!value(at, rule->type, m->value, &out->properties[key])) return false;
        }
        if (out->kind == "FileNode" && !out->has("file")) return fail(where, "a FileNode needs a \"file\"");
        return true;
    }

    bool timeline(const std::string& where, const rapidjson::Value& v, LayoutTimelineDesc* out) {
        if (!v.IsObject()) return fail(where, "a timeline is an object");
        int lastFrame = 0;
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            const std::string key(m->name.GetString(), m->name.GetStringLength());
            const std::string at = where + "." + key;
            const rapidjson::Value& val = m->value;
            if (key == "duration") {
                if (!isIntegral(val) || val.GetDouble() < 0) return fail(at, "expected a frame number");
                out->duration = asInt(val);
            } else if (key == "speed") {
                if (!val.IsNumber() || val.GetDouble() <= 0) return fail(at, "expected a positive number");
                out->speed = val.GetDouble();
            } else if (key == "animations") {
                if (!val.IsArray()) return fail(at, "expected a list");
                for (unsigned i = 0; i < val.Size(); ++i) {
                    const std::string ai = at + "[" + std::to_string(i) + "]";
                    const rapidjson::Value& a = val[i];
                    if (!a.IsObject() || !a.HasMember("name") || !a["name"].IsString() || !a.HasMember("start") ||
                        !isIntegral(a["start"]) || !a.HasMember("end") || !isIntegral(a["end"]) ||
                        a.MemberCount() != 3) {
                        return fail(ai, "expected {\"name\", \"start\", \"end\"}");
                    }
                    LayoutAnimationDesc anim{a["name"].GetString(), asInt(a["start"]), asInt(a["end"])};
                    if (anim.start < 0 || anim.end < anim.start) return fail(ai, "frames run from start to end");
                    for (const auto& other : out->animations) {
                        if (other.name == anim.name) return fail(ai, "animation \"" + anim.name + "\" twice");
                    }
                    lastFrame = std::max(lastFrame, anim.end);
                    out->animations.push_back(anim);
                }
            } else if (key == "tracks") {
                if (!val.IsArray()) return fail(at, "expected a list");
                for (unsigned i = 0; i < val.Size(); ++i) {
                    LayoutTrackDesc track;
                    if (!trackOf(at + "[" + std::to_string(i) + "]", val[i], &track)) return false;
                    lastFrame = std::max(lastFrame, track.frames.back().frame);
                    out->tracks.push_back(std::move(track));
                }
            } else {
                return fail(at, "unknown key");
            }
        }
        if (!v.HasMember("duration")) out->duration = lastFrame;
        if (out->duration < lastFrame) return fail(where + ".duration", "shorter than its animations or tracks");
        return true;
    }

    bool trackOf(const std::string& where, const rapidjson::Value& v, LayoutTrackDesc* out) {
        if (!v.IsObject()) return fail(where, "a track is an object");
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            const std::string key = m->name.GetString();
            if (key != "node" && key != "property" && key != "frames") return fail(where + "." + key, "unknown key");
        }
        if (v.HasMember("node")) {
            if (!v["node"].IsString()) return fail(where + ".node", "expected a text");
            out->node = v["node"].GetString();
        }
        if (!v.HasMember("property") || !v["property"].IsString()) return fail(where, "needs a \"property\"");
        out->property = v["property"].GetString();
        KeyType type;
        if (out->property == "visible") {
            type = KeyType::Bool;
        } else if (out->property == "position") {
            type = KeyType::Pair;
        } else if (out->property == "scale") {
            type = KeyType::PairOrNumber;
        } else if (out->property == "rotation" || out->property == "opacity") {
            type = KeyType::Number;
        } else {
            std::string known;
            for (const char* p : kTrackProperties) known += std::string(known.empty() ? "" : ", ") + p;
            return fail(where + ".property", "one of " + known);
        }
        if (!v.HasMember("frames") || !v["frames"].IsArray() || v["frames"].Empty()) {
            return fail(where, "needs a list of \"frames\"");
        }
        const rapidjson::Value& frames = v["frames"];
        for (unsigned i = 0; i < frames.Size(); ++i) {
            const std::string fi = where + ".frames[" + std::to_string(i) + "]";
            const rapidjson::Value& f = frames[i];
            if (!f.IsObject() || f.MemberCount() != 2 || !f.HasMember("frame") || !isIntegral(f["frame"]) ||
                f["frame"].GetDouble() < 0 || !f.HasMember("value")) {
                return fail(fi, "expected {\"frame\", \"value\"}");
            }
            LayoutKeyFrame k;
            k.frame = asInt(f["frame"]);
            if (!out->frames.empty() && k.frame <= out->frames.back().frame) return fail(fi, "frames must ascend");
            if (!value(fi + ".value", type, f["value"], &k.value)) return false;
            out->frames.push_back(k);
        }
        return true;
    }

private:
    std::string* _error;
};

}  // namespace

const LayoutValue* LayoutNodeDesc::find(const std::string& key) const {
    auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

std::string LayoutNodeDesc::text(const std::string& key, const std::string& fallback) const {
    const LayoutValue* v = find(key);
    return v && v->type == LayoutValue::Type::String ? v->text : fallback;
}

double LayoutNodeDesc::number(const std::string& key, double fallback) const {
    const LayoutValue* v = find(key);
    return v && v->type == LayoutValue::Type::Number ? v->number[0] : fallback;
}

int LayoutNodeDesc::integer(const std::string& key, int fallback) const {
    const LayoutValue* v = find(key);
    return v && v->type == LayoutValue::Type::Number ? static_cast<int>(v->number[0]) : fallback;
}

bool LayoutNodeDesc::flag(const std::string& key, bool fallback) const {
    const LayoutValue* v = find(key);
    return v && v->type == LayoutValue::Type::Bool ? v->flag : fallback;
}

bool LayoutNodeDesc::pair(const std::string& key, double* x, double* y) const {
    const LayoutValue* v = find(key);
    if (!v || v->type != LayoutValue::Type::Pair) return false;
    *x = v->number[0];
    *y = v->number[1];
    return true;
}

bool LayoutNodeDesc::triple(const std::string& key, int* a, int* b, int* c) const {
    const LayoutValue* v = find(key);
    if (!v || v->type != LayoutValue::Type::Triple) return false;
    *a = static_cast<int>(v->number[0]);
    *b = static_cast<int>(v->number[1]);
    *c = static_cast<int>(v->number[2]);
    return true;
}

const std::vector<std::string>& LayoutParser::kinds() {
    static const std::vector<std::string> all = {
        "Node",     "Layer",       "Sprite",     "Button",     "CheckBox",  "Text",     "TextField",
        "TextBMFont", "TextAtlas", "ImageView",  "LoadingBar", "Slider",    "Panel",    "ScrollView",
        "ListView", "PageView",    "FileNode",   "Particle",
    };
    return all;
}

bool LayoutParser::parse(const std::string& json, LayoutDescription* out, std::string* error) {
    Parser p(error);
    if (JsonNestedTooDeeply(json)) return p.fail("description", "nested too deeply");
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        return p.fail("offset " + std::to_string(doc.GetErrorOffset()), rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) return p.fail("description", "expected an object with \"root\"");
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
        const std::string key = m->name.GetString();
        if (key != "root" && key != "timeline") return p.fail(key, "unknown key");
    }
    if (!doc.HasMember("root")) return p.fail("description", "no \"root\"");
    LayoutDescription result;
    if (!p.node("root", doc["root"], &result.root, 0)) return false;
    if (doc.HasMember("timeline")) {
        result.timeline.reset(new LayoutTimelineDesc);
        if (!p.timeline("timeline", doc["timeline"], result.timeline.get())) return false;
    }
    *out = std::move(result);
    return true;
}

}  // namespace ui
}  // namespace engine
