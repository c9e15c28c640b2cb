#include "magiccube/ZanItemNode.h"

#include "engine/2d/Node.h"

namespace {

// The item keeps its node; only the scene lets go of it.
void TakeOutOfScene(ItemNode& item) {
    if (engine::Node* node = item.GetNode()) {
        node->removeFromParent();
    }
}

}  // namespace

void ZanItemNode::OnLastFrame() { TakeOutOfScene(*this); }

void FlashItemNode::OnLastFrame() { TakeOutOfScene(*this); }
