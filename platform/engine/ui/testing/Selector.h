#pragma once

#include <string>
#include <vector>

namespace engine {

class Node;

namespace testing {

// Which node a test or the desktop host means. One grammar for the test kit's find, tap, drag and type and
// for the host's commands:
//   NAME        a node of that name anywhere in the tree
//   A/B/C       a path: A anywhere, then B a child of A, C a child of B; a segment is a name or "#TAG" (a
//               node with that tag, "#10000")
//   SEL@N       the N-th match of SEL in tree order, counted from 1 (without it: the first)
//   text:TEXT   a node showing exactly TEXT (the shown text of a text, label, button title or edit box),
//               hidden ones too
// Tree order is the scene dump's: depth first, a parent before its children, children in drawing order
// (a scroll view's children are those of its inner container). A selector that does not parse (an empty
// name or segment, "#" without a number, "@0") matches nothing.
class Selector {
public:
    explicit Selector(const std::string& text);

    bool isValid() const { return _valid; }
    bool isText() const { return _byText; }
    const std::string& text() const { return _source; }

    // Every match below and including `root`, in tree order; at most one with "@N".
    std::vector<Node*> matches(Node* root) const;
    Node* first(Node* root) const;

private:
    struct Segment {
        bool byTag = false;
        int tag = 0;
        std::string name;
    };
    bool matchesAt(const std::vector<Node*>& chain) const;

    std::string _source;
    bool _valid = false;
    bool _byText = false;
    std::string _shownText;
    std::vector<Segment> _path;
    int _index = 0;  // 0: all matches; N: only the N-th
};

}  // namespace testing
}  // namespace engine
