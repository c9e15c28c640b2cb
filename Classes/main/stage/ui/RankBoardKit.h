#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Node.h"

// What the rank windows share: layouts read inside their folder's search-path bracket, widgets found by name
// anywhere below a root (a missing one is skipped), and user ids kept in a node's user data. Engine thread.
namespace rankboard {

// The layout's tree (autoreleased), or null when it is missing.
engine::Node* LoadLayout(const std::string& folder, const std::string& file);

template <class T>
T* Find(engine::Node* root, const std::string& name) {
    return root ? dynamic_cast<T*>(root->findChildByName(name)) : nullptr;
}

// A text widget's string; nothing when there is no such text.
void SetText(engine::Node* root, const std::string& name, const std::string& text);
void Show(engine::Node* root, const std::string& name, bool visible);

inline void SetIntData(engine::Node* node, int value) {
    node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}
inline int IntData(const engine::Node* node) { return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())); }

}  // namespace rankboard
