/*
 * Shows one large picture inside a parent node; Refresh and AddToNode may come in either order, as
 * each keeps its half and joins the two once both exist.
 */
#include "stage/AvatarBigShow.h"

#include "engine/2d/Node.h"
#include "engine/ui/nodes/Sprite.h"

AvatarBigShow::~AvatarBigShow() {
    engine::safeRelease(m_sprite);
    engine::safeRelease(m_parent);
}

std::string AvatarBigShow::GetPath(int itemId) {
    return "avatar/bigshow/" + std::to_string(itemId) + ".png";
}

void AvatarBigShow::Refresh(int itemId) {
    engine::assignRetained(m_sprite, engine::Sprite::create(GetPath(itemId)));
    if (m_parent) {
        m_parent->removeAllChildren();
        if (m_sprite) {
            m_parent->addChild(m_sprite);
        }
    }
}

void AvatarBigShow::AddToNode(engine::Node* node) {
    // The sprite outlives this emptying because m_sprite holds its own reference.
    if (m_parent) {
        m_parent->removeAllChildren();
    }
    engine::assignRetained(m_parent, node);
    if (m_parent && m_sprite) {
        m_sprite->removeFromParent();
        m_parent->addChild(m_sprite);
    }
}
