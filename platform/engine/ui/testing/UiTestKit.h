#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Node;

namespace testing {

// Test helpers over the running scene. Nodes are picked by selector (Selector.h: "NAME", "A/#10/B",
// "NAME@2", "text:确定"), from the running scene or from `root`, and touched through the real dispatch (the
// director's input queue, one pass per step), at the centre of the node's rectangle in world space. A
// node can be touched when it is visible in the tree and its rectangle is not empty; a "text:" match that
// cannot (a hidden option text, a button's title) hands the touch to the nearest node up its parents that
// can. Each returns false, touching nothing, when nothing matches or the match cannot be touched.

Node* findNode(const std::string& selector, Node* root = nullptr);
std::vector<Node*> findAll(const std::string& selector, Node* root = nullptr);
template <typename T>
T* find(const std::string& selector, Node* root = nullptr) {
    return dynamic_cast<T*>(findNode(selector, root));
}
// Where a touch of the selector goes (see above), or null.
Node* touchTarget(const std::string& selector, Node* root = nullptr);
// The centre of the node's rectangle in world space.
Vec2 worldCenter(const Node* node);

// Down and up at the centre, in one pass.
bool tap(const std::string& selector);
// Down at the centre, moved by `by` in `steps` equal moves (one pass each), up at the last point.
bool drag(const std::string& selector, const Vec2& by, int steps = 10);
// The same from a point in world space.
void dragBy(const Vec2& from, const Vec2& by, int steps = 10);
// The points of a move from `from` to `to` in equal steps of at most `maxStep` points (at least three), `to`
// last. A widget that follows the finger keeps it on itself only while each step stays inside it.
std::vector<Vec2> dragPath(const Vec2& from, const Vec2& to, float maxStep = 20);
// Down at `from`, moved along dragPath to `to` (world space), up there.
void dragTo(const Vec2& from, const Vec2& to, float maxStep = 20);
// Down at the centre, held for `seconds` of engine time (passes of the usual step), then up.
bool longPress(const std::string& selector, double seconds);
// Into an edit box or text field: the match itself when it is one, else the first visible one below it
// (a form's boxes made in code live in an unnamed node under a named one). Tapped to begin editing when
// it is not already, then the text is typed.
bool typeInto(const std::string& selector, const std::string& text);
// The back key, pressed and released in one pass.
void pressBack();

// The tree as indented text, one node a line, two spaces a level:
//   <kind> name="<name>" tag=<tag> visible=<yes|no>[ text="<text>"]
// The kind is the node's description ("Button", "Text", ...); the text is the shown text of the nodes that
// have one (a password box shows its mask). In texts, a backslash, a quote and a line break are written \\,
// \" and \n. The running scene's tree when `root` is null; an empty text without one.
std::string dumpScene(const Node* root = nullptr);
// One node's line of the dump, without the indent.
std::string dumpLine(const Node* node);
// The shown text of a node, and whether it has one.
bool nodeText(const Node* node, std::string* text);

}  // namespace testing
}  // namespace engine
