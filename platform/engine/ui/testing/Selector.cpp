/*
 * Parses a selector once, into either a text to look for or a path of segments, plus an optional
 * match number, and then tests it against nodes in a depth-first walk. The walk passes along the
 * whole chain from the root, so a path is compared with the end of that chain. A parse that stops
 * early leaves `_valid` false, and matches() then returns an empty list.
 */
#include "engine/ui/testing/Selector.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/2d/Node.h"
#include "engine/ui/testing/UiTestKit.h"

namespace engine {
namespace testing {

namespace {

constexpr const char* kTextPrefix = "text:";

// A whole decimal int (an optional "-" and digits only).
bool parseInt(const std::string& text, long& value) {
    if (text.empty()) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') return false;
    }
    errno = 0;
    // ERANGE catches overflow where long is no wider than int; the INT_MIN and INT_MAX checks
    // catch it where long is wider.
    value = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

// Pre-order walk with the chain from the root to the node at hand.
template <typename Visit>
void walk(Node* node, std::vector<Node*>& chain, Visit& visit) {
    chain.push_back(node);
    visit(chain);
    for (Node* child : node->getChildren()) walk(child, chain, visit);
    chain.pop_back();
}

}  // namespace

Selector::Selector(const std::string& text) : _source(text) {
    std::string body = text;
    // "@N" at the end counts matches; an "@" followed by anything but a number is part of the name.
    const std::size_t at = body.rfind('@');
    if (at != std::string::npos) {
        long n = 0;
        const std::string count = body.substr(at + 1);
        // "A@2" becomes name "A" with index 2, while "A@b", "A@" and "A@-1" keep the "@" in the
        // name.
        if (!count.empty() && count[0] != '-' && parseInt(count, n)) {
            if (n < 1) return;
            _index = static_cast<int>(n);
            body.erase(at);
        }
    }
    // Tested before splitting on "/", so "text:a/b" looks for the one text "a/b". The "@N" is
    // already cut off by now.
    if (body.compare(0, 5, kTextPrefix) == 0) {
        _byText = true;
        _shownText = body.substr(5);
        _valid = true;
        return;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = body.find('/', start);
        const std::string part = body.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) return;
        Segment segment;
        if (part[0] == '#') {
            long tag = 0;
            if (!parseInt(part.substr(1), tag)) return;
            segment.byTag = true;
            segment.tag = static_cast<int>(tag);
        } else {
            segment.name = part;
        }
        _path.push_back(segment);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    _valid = true;
}

bool Selector::matchesAt(const std::vector<Node*>& chain) const {
    if (_byText) {
        std::string shown;
        return nodeText(chain.back(), &shown) && shown == _shownText;
    }
    if (chain.size() < _path.size()) return false;
    // Aligns the path with the end of the chain: for root/A/B/C and path B/C the offset is 2, so B
    // and C are compared and the nodes above are ignored.
    const std::size_t offset = chain.size() - _path.size();
    for (std::size_t i = 0; i < _path.size(); ++i) {
        const Node* node = chain[offset + i];
        const Segment& segment = _path[i];
        if (segment.byTag ? node->getTag() != segment.tag : node->getName() != segment.name) return false;
    }
    return true;
}

std::vector<Node*> Selector::matches(Node* root) const {
    std::vector<Node*> found;
    if (!_valid || !root) return found;
    std::vector<Node*> chain;
    int seen = 0;
    auto visit = [&](const std::vector<Node*>& at) {
        // The walk itself cannot stop early; once the N-th match is found, the remaining nodes are
        // skipped cheaply here.
        if (_index > 0 && seen >= _index) return;
        if (!matchesAt(at)) return;
        ++seen;
        if (_index == 0 || seen == _index) found.push_back(at.back());
    };
    walk(root, chain, visit);
    return found;
}

Node* Selector::first(Node* root) const {
    const std::vector<Node*> all = matches(root);
    return all.empty() ? nullptr : all.front();
}

}  // namespace testing
}  // namespace engine
