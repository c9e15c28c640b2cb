/*
 * Feeds JSON text to the layout parser and checks either the resulting tree of nodes and timeline
 * or the error text. A good description is read back through typed getters that take a fallback or
 * report whether the value is there. A bad one must be refused with an error that starts with the
 * path of the offending value. Nesting is limited twice: by the depth of the raw JSON, checked
 * before reading, and by the depth of the chain of child nodes. The helpers at the end build
 * inputs on either side of those limits.
 */
#include "engine/ui/layout/LayoutDescription.h"

#include <gtest/gtest.h>

#include "strings/JsonDepth.h"

namespace engine {
namespace ui {
namespace {

// One description that exercises each getter: text, integer, pair, flag and triple, then the
// timeline's derived and stored values.
TEST(LayoutParser, ReadsNodesAndTimeline) {
    const char* json = R"({
      "root": {"kind": "Layer", "name": "root", "size": [1136, 640], "children": [
        {"kind": "Button", "name": "btnLogin", "tag": 12, "position": [100, 50.5], "text": "登录", "scale": 2,
         "enabled": false, "color": [255, 204, 0]},
        {"kind": "FileNode", "name": "star", "file": "star.csb", "autoPlay": true}
      ]},
      "timeline": {"speed": 2, "animations": [{"name": "stand", "start": 0, "end": 30}],
                   "tracks": [{"node": "btnLogin", "property": "visible",
                               "frames": [{"frame": 0, "value": true}, {"frame": 45, "value": false}]}]}
    })";
    LayoutDescription d;
    std::string error;
    ASSERT_TRUE(LayoutParser::parse(json, &d, &error)) << error;
    EXPECT_EQ(d.root.kind, "Layer");
    ASSERT_EQ(d.root.children.size(), 2u);
    const LayoutNodeDesc& b = d.root.children[0];
    EXPECT_EQ(b.kind, "Button");
    EXPECT_EQ(b.text("name"), "btnLogin");
    // The second argument is what an absent tag would give, so 12 proves the value was read.
    EXPECT_EQ(b.integer("tag", -1), 12);
    double x = 0, y = 0;
    ASSERT_TRUE(b.pair("position", &x, &y));
    EXPECT_DOUBLE_EQ(y, 50.5);
    // The file gives scale as the single number 2; read as a pair, it fills both halves.
    ASSERT_TRUE(b.pair("scale", &x, &y));
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 2);
    EXPECT_FALSE(b.flag("enabled", true));
    EXPECT_TRUE(b.flag("visible", true));  // absent: the fallback
    int r = 0, g = 0, bl = 0;
    ASSERT_TRUE(b.triple("color", &r, &g, &bl));
    EXPECT_EQ(g, 204);
    EXPECT_EQ(d.root.children[1].text("file"), "star.csb");

    ASSERT_TRUE(d.timeline);
    EXPECT_EQ(d.timeline->duration, 45);  // from the last key frame
    EXPECT_DOUBLE_EQ(d.timeline->speed, 2);
    ASSERT_EQ(d.timeline->animations.size(), 1u);
    EXPECT_EQ(d.timeline->animations[0].end, 30);
    ASSERT_EQ(d.timeline->tracks.size(), 1u);
    // The second key frame, at frame 45, holds false. Its frame number is also what gives the
    // duration of 45 above, as the JSON states none.
    EXPECT_FALSE(d.timeline->tracks[0].frames[1].value.flag);
}

// Each case breaks one rule, and the error has to lead the author of a layout to the spot.
TEST(LayoutParser, RefusesBadDescriptionsWithTheirPlace) {
    struct Case {
        const char* json;
        // The start of the expected error, not the whole of it: "offset" accepts any position,
        // while "offset 0" pins the empty input to its beginning.
        const char* where;
    };
    // The cases go from syntax to meaning: text that is not one JSON object, unknown keys and
    // kinds, wrong types and ranges, then rules between values. A tag must be whole and fit an
    // int, so 1.5 and 1e12 both fail. A FileNode needs its file. An animation may not end before
    // it starts (5 to 2), reuse a name, or run past a stated duration (end 9 against 5). Key
    // frames may not repeat a frame number, and "visible" takes a boolean, not 1.
    const Case cases[] = {
        {"", "offset 0"},
        {"{\"root\": {}} trailing", "offset"},
        {"[]", "description"},
        {"{}", "description"},
        {"{\"root\": {}, \"extra\": 1}", "extra"},
        {"{\"root\": {\"kind\": \"Widgetish\"}}", "root.kind"},
        {"{\"root\": {\"nmae\": \"x\"}}", "root.nmae"},
        {"{\"root\": {\"tag\": 1.5}}", "root.tag"},
        {"{\"root\": {\"tag\": 1e12}}", "root.tag"},
        {"{\"root\": {\"position\": [1]}}", "root.position"},
        {"{\"root\": {\"color\": [1, 2, 300]}}", "root.color"},
        {"{\"root\": {\"children\": [{\"visible\": 1}]}}", "root.children[0].visible"},
        {"{\"root\": {\"kind\": \"FileNode\"}}", "root"},
        {"{\"root\": {}, \"timeline\": {\"animations\": [{\"name\": \"a\", \"start\": 5, \"end\": 2}]}}",
         "timeline.animations[0]"},
        {"{\"root\": {}, \"timeline\": {\"animations\": [{\"name\": \"a\", \"start\": 0, \"end\": 2},"
         "{\"name\": \"a\", \"start\": 0, \"end\": 3}]}}",
         "timeline.animations[1]"},
        {"{\"root\": {}, \"timeline\": {\"duration\": 5, \"animations\": [{\"name\": \"a\", \"start\": 0, \"end\": 9}]}}",
         "timeline.duration"},
        {"{\"root\": {}, \"timeline\": {\"tracks\": [{\"property\": \"colour\", \"frames\": [{\"frame\": 0, \"value\": 1}]}]}}",
         "timeline.tracks[0].property"},
        {"{\"root\": {}, \"timeline\": {\"tracks\": [{\"property\": \"opacity\", \"frames\": "
         "[{\"frame\": 3, \"value\": 1}, {\"frame\": 3, \"value\": 2}]}]}}",
         "timeline.tracks[0].frames[1]"},
        {"{\"root\": {}, \"timeline\": {\"tracks\": [{\"property\": \"visible\", \"frames\": [{\"frame\": 0, \"value\": 1}]}]}}",
         "timeline.tracks[0].frames[0].value"},
    };
    for (const Case& c : cases) {
        LayoutDescription d;
        std::string error;
        EXPECT_FALSE(LayoutParser::parse(c.json, &d, &error)) << c.json;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.json << " -> " << error;
    }
}

TEST(LayoutParser, RefusesRunawayNesting) {
    std::string json = "{\"root\": ";
    // Each round opens an object and an array, so 100 rounds add 200 JSON levels but 100 node
    // levels.
    for (int i = 0; i < 100; ++i) json += "{\"children\": [";
    json += "{}";
    for (int i = 0; i < 100; ++i) json += "]}";
    json += "}";
    LayoutDescription d;
    std::string error;
    EXPECT_FALSE(LayoutParser::parse(json, &d, &error));
    // Looks for a fragment, which "nested too deeply" contains as well, so the test does not
    // depend on which of the two limits refuses the text.
    EXPECT_NE(error.find("too deep"), std::string::npos) << error;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A chain of nodes, each the only child of the one above: depth 0 is a root without children.
std::string ChildChain(int depth) {
    // A depth of 1 gives {"root": {"children": [{"name": "leaf"}]}}. The leaf's name lets a test
    // prove it reached the bottom.
    return "{\"root\": " + Repeat("{\"children\": [", depth) + "{\"name\": \"leaf\"}" + Repeat("]}", depth) + "}";
}

// Far deeper than the JSON reader's stack allows: refused before it is read, whatever the nesting is made of.
TEST(LayoutParser, RefusesDeepNestingBeforeReadingIt) {
    const int deep = 100000;
    // The first case is never closed and the second is. Both must give the same error, which shows
    // that the depth is judged before the syntax.
    struct Case {
        const char* name;
        std::string json;
    } cases[] = {
        {"arrays", "{\"root\": {\"position\": " + std::string(deep, '[')},
        {"closed arrays", "{\"root\": {\"position\": " + std::string(deep, '[') + std::string(deep, ']') + "}}"},
        {"objects", "{\"root\": " + Repeat("{\"a\": ", deep) + "1" + std::string(deep, '}') + "}"},
        {"children", ChildChain(deep)},
    };
    for (const Case& c : cases) {
        LayoutDescription d;
        std::string error;
        EXPECT_FALSE(LayoutParser::parse(c.json, &d, &error)) << c.name;
        // The whole message is compared: it names the description and not an inner path, because
        // no node has been read yet.
        EXPECT_EQ(error, "description: nested too deeply") << c.name;
    }
}

TEST(LayoutParser, NestingJustUnderTheLimitsStillLoads) {
    // The deepest chain of nodes the parser takes loads whole.
    LayoutDescription d;
    std::string error;
    // 64 child levels make 130 JSON levels: the outer object, two for each child level and the
    // leaf. The shared JSON limit must therefore stay at 130 or more for this to load.
    ASSERT_TRUE(LayoutParser::parse(ChildChain(64), &d, &error)) << error;
    const LayoutNodeDesc* n = &d.root;
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(n->children.size(), 1u) << i;
        n = &n->children[0];
    }
    EXPECT_EQ(n->text("name"), "leaf");

    // JSON nested right up to the shared limit is read; only the value's type is wrong.
    const int arrays = kMaxJsonDepth - 2;  // the description and the root take two levels
    // The arrays fill all the levels that are left, so the innermost one sits exactly at the
    // limit.
    const std::string atLimit =
        "{\"root\": {\"position\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}}";
    EXPECT_FALSE(LayoutParser::parse(atLimit, &d, &error));
    EXPECT_EQ(error, "root.position: expected [x, y]");
    // One more array crosses the limit, and the error changes from a wrong value at a path to a
    // refusal of the whole text. The error string is reused, so the parser must replace its
    // contents, not append to them.
    EXPECT_FALSE(LayoutParser::parse(
        "{\"root\": {\"position\": " + std::string(arrays + 1, '[') + std::string(arrays + 1, ']') + "}}", &d, &error));
    EXPECT_EQ(error, "description: nested too deeply");
}

}  // namespace
}  // namespace ui
}  // namespace engine
