#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {

class Node;

namespace testing {

// Test helpers over the running scene. Widgets are found by name, depth first from the running scene (or
// from `root`), and touched through the real dispatch (the director's input queue, one pass per step), at
// the centre of the widget's rectangle in world space. Each returns false, touching nothing, when there is
// no such node, it is not visible in the tree or its rectangle is empty.

Node* findNode(const std::string& name, Node* root = nullptr);
template <typename T>
T* find(const std::string& name, Node* root = nullptr) {
    return dynamic_cast<T*>(findNode(name, root));
}
// The centre of the node's rectangle in world space.
Vec2 worldCenter(const Node* node);

// Down and up at the centre, in one pass.
bool tap(const std::string& name);
// Down at the centre, moved by `by` in `steps` equal moves (one pass each), up at the last point.
bool drag(const std::string& name, const Vec2& by, int steps = 10);
// Down at the centre, held for `seconds` of engine time (passes of the usual step), then up.
bool longPress(const std::string& name, double seconds);
// An edit box or text field: tapped to begin editing when it is not already, then the text is typed.
bool typeInto(const std::string& name, const std::string& text);
// The back key, pressed and released in one pass.
void pressBack();

// The tree as indented text, one node a line, two spaces a level:
//   <kind> name="<name>" tag=<tag> visible=<yes|no>[ text="<text>"]
// The kind is the node's description ("Button", "Text", ...); the text is the shown text of the nodes that
// have one (a password box shows its mask). In texts, a backslash, a quote and a line break are written \\,
// \" and \n. The running scene's tree when `root` is null; an empty text without one.
std::string dumpScene(const Node* root = nullptr);
// The shown text of a node, and whether it has one.
bool nodeText(const Node* node, std::string* text);

}  // namespace testing
}  // namespace engine
