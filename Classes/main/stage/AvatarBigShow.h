#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// A large picture of an avatar body, drawn into a parent node. Engine thread.
class AvatarBigShow {
public:
    AvatarBigShow() = default;
    ~AvatarBigShow();
    AvatarBigShow(const AvatarBigShow&) = delete;
    AvatarBigShow& operator=(const AvatarBigShow&) = delete;

    // "avatar/bigshow/<item id>.png".
    static std::string GetPath(int itemId);
    // The picture of that body, replacing whatever the parent showed; a missing picture leaves it empty.
    void Refresh(int itemId);
    // Draws into `node` from now on; the previous parent is emptied.
    void AddToNode(engine::Node* node);

    engine::Sprite* GetSprite() const { return m_sprite; }

private:
    engine::Node* m_parent = nullptr;
    engine::Sprite* m_sprite = nullptr;
};
