/*
 * Finds nodes by selector, drives them with touches, keys and typed text, and writes the tree out
 * as text. The gestures on a selector share one path: touchTarget() picks a touchable node,
 * worldCenter() gives the point, and the touch is sent to that point rather than to the node.
 * Typing differs, as typeInto() searches downwards for an editable node where a "text:" touch
 * climbs to a parent.
 */
#include "engine/ui/testing/UiTestKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/Selector.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/EditBox.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/TextField.h"

namespace engine {
namespace testing {

namespace {

// Null when no root is given and no scene runs; Selector::matches() answers a null root with an
// empty list.
Node* rootOr(Node* root) { return root ? root : Director::getInstance()->getRunningScene(); }

// A node a finger can be put on: visible, with a rectangle (a layout that gives a button no size and no
// picture leaves it untouchable, which a test had better hear of).
bool canTouch(const Node* node) {
    if (!node || !node->isVisibleInTree()) return false;
    const Size& s = node->getContentSize();
    return s.width > 0 && s.height > 0;
}

// The first edit box or text field below `node` that is visible in the tree, depth first.
Node* editableBelow(Node* node) {
    // Each child is tested before its own subtree, and `node` itself is never tested, so the
    // caller checks that first.
    for (Node* child : node->getChildren()) {
        if ((dynamic_cast<ui::EditBox*>(child) || dynamic_cast<ui::TextField*>(child)) && child->isVisibleInTree()) {
            return child;
        }
        if (Node* found = editableBelow(child)) return found;
    }
    return nullptr;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void dumpInto(const Node* node, int depth, std::string* out) {
    out->append(static_cast<std::size_t>(depth) * 2, ' ');
    *out += dumpLine(node);
    *out += "\n";
    for (const Node* child : node->getChildren()) dumpInto(child, depth + 1, out);
}

}  // namespace

Node* findNode(const std::string& selector, Node* root) { return Selector(selector).first(rootOr(root)); }

std::vector<Node*> findAll(const std::string& selector, Node* root) {
    return Selector(selector).matches(rootOr(root));
}

Node* touchTarget(const std::string& selector, Node* root) {
    const Selector parsed(selector);
    Node* node = parsed.first(rootOr(root));
    // Only text selectors climb. A name or path that matches an untouchable node gives null, and
    // so does a climb that runs past the root.
    if (parsed.isText()) {
        while (node && !canTouch(node)) node = node->getParent();
    }
    return canTouch(node) ? node : nullptr;
}

Vec2 worldCenter(const Node* node) {
    // The centre is taken in the node's own space and then converted: a 100 x 40 node gives the
    // local point (50, 20).
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

bool tap(const std::string& selector) {
    Node* node = touchTarget(selector);
    if (!node) return false;
    tapAt(worldCenter(node));
    return true;
}

bool drag(const std::string& selector, const Vec2& by, int steps) {
    Node* node = touchTarget(selector);
    if (!node) return false;
    dragBy(worldCenter(node), by, steps);
    return true;
}

void dragBy(const Vec2& from, const Vec2& by, int steps) {
    // With zero steps the path would be empty and the finger would never move.
    if (steps < 1) steps = 1;
    std::vector<Vec2> path;
    // Each point is computed from the start, not from the previous one, so rounding does not add
    // up. Moving by (100, 0) in 4 steps gives offsets 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i) path.push_back(from + by * (static_cast<float>(i) / steps));
    testing::drag(from, path);
}

std::vector<Vec2> dragPath(const Vec2& from, const Vec2& to, float maxStep) {
    const Vec2 by = to - from;
    const float length = std::hypot(by.x, by.y);
    // A length of 100 with maxStep 20 gives 5 steps; a length of 30 gives ceil(1.5) = 2, raised to
    // 3. A maxStep of zero or less also gives 3 and avoids the division.
    const int steps = std::max(3, maxStep > 0 ? static_cast<int>(std::ceil(length / maxStep)) : 3);
    std::vector<Vec2> path;
    for (int i = 1; i < steps; ++i) path.push_back(from + by * (static_cast<float>(i) / steps));
    // The end point is added as given, not computed, so the last move lands on it exactly.
    path.push_back(to);
    return path;
}

void dragTo(const Vec2& from, const Vec2& to, float maxStep) { testing::drag(from, dragPath(from, to, maxStep)); }

bool longPress(const std::string& selector, double seconds) {
    Node* node = touchTarget(selector);
    if (!node) return false;
    // Taken once before the hold, so the release is at the same point even if the node moves or
    // goes away while time advances.
    const Vec2 at = worldCenter(node);
    touch(EventTouch::Phase::Began, at);
    advance(seconds);
    touch(EventTouch::Phase::Ended, at);
    return true;
}

bool typeInto(const std::string& selector, const std::string& text) {
    Node* node = findNode(selector);
    // A match that is itself editable is kept even when hidden, and canTouch() then refuses it;
    // the search below it is only for other kinds of node.
    if (node && !dynamic_cast<ui::EditBox*>(node) && !dynamic_cast<ui::TextField*>(node)) node = editableBelow(node);
    if (!canTouch(node)) return false;
    if (auto* box = dynamic_cast<ui::EditBox*>(node)) {
        if (!box->isEditing()) tapAt(worldCenter(box));
        // The tap may not have started editing, for example on a disabled box; reporting false
        // keeps the caller from believing the text was typed.
        if (!box->isEditing()) return false;
        box->typeText(text);
        return true;
    }
    if (auto* field = dynamic_cast<ui::TextField*>(node)) {
        if (!field->isAttachedWithIME()) tapAt(worldCenter(field));
        if (!field->isAttachedWithIME()) return false;
        field->insertText(text);
        return true;
    }
    return false;
}

void pressBack() { pressKey(KeyCode::KEY_BACK); }

// Writes `*text` only when it returns true, and `text` must not be null. The password mask comes
// from getShownText(), so selectors and dumps see the mask as well.
bool nodeText(const Node* node, std::string* text) {
    if (auto* t = dynamic_cast<const ui::Text*>(node)) {
        *text = t->getString();
    } else if (auto* b = dynamic_cast<const ui::Button*>(node)) {
        *text = b->getTitleText();
    } else if (auto* e = dynamic_cast<const ui::EditBox*>(node)) {
        *text = e->getShownText();
    } else if (auto* f = dynamic_cast<const ui::TextField*>(node)) {
        *text = f->getShownText();
    } else if (auto* bm = dynamic_cast<const ui::TextBMFont*>(node)) {
        *text = bm->getString();
    } else if (auto* a = dynamic_cast<const ui::TextAtlas*>(node)) {
        *text = a->getString();
    } else if (auto* l = dynamic_cast<const Label*>(node)) {
        *text = l->getString();
    } else {
        return false;
    }
    return true;
}

std::string dumpLine(const Node* node) {
    std::string out = node->getDescription();
    out += " name=" + quoted(node->getName());
    out += " tag=" + std::to_string(node->getTag());
    // This is isVisible(), not the isVisibleInTree() that canTouch() asks, so "visible=yes" alone
    // does not mean the node can be touched.
    out += node->isVisible() ? " visible=yes" : " visible=no";
    std::string text;
    // A text node with an empty string still prints text="", which tells it apart from a node
    // without text.
    if (nodeText(node, &text)) out += " text=" + quoted(text);
    return out;
}

std::string dumpScene(const Node* root) {
    const Node* from = root ? root : Director::getInstance()->getRunningScene();
    std::string out;
    if (from) dumpInto(from, 0, &out);
    return out;
}

}  // namespace testing
}  // namespace engine
