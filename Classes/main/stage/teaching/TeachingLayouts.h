#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/Node.h"

// What the teaching building's screens share: their layouts of "teaching/click_teacher", read inside the
// folder's search-path bracket, and small numbers kept in a node's user data. Engine thread.
namespace teaching {

constexpr const char* kLayoutFolder = "teaching/click_teacher";

// The layout's tree (autoreleased), or null when it is missing.
engine::Node* LoadLayout(const std::string& file);

// A direct or deeper child of that name and kind; null when root is null or nothing matches.
template <class T>
T* Find(engine::Node* root, const std::string& name) {
    return root ? dynamic_cast<T*>(root->findChildByName(name)) : nullptr;
}

// The named child of a freshly loaded layout, taken out of it and returned autoreleased (so that it can be
// placed elsewhere), or null.
template <class T>
T* TakeOut(engine::Node* layout, const std::string& name) {
    T* node = Find<T>(layout, name);
    if (!node) {
        return nullptr;
    }
    node->retain();
    node->removeFromParent();
    node->autorelease();
    return node;
}

inline void SetIntData(engine::Node* node, int value) {
    node->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}
inline int IntData(const engine::Node* node) { return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())); }

}  // namespace teaching
