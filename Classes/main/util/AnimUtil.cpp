/*
 * Restarts at frame 0 the timeline of a node and, recursively, of its children, each found by the
 * node's own tag.
 */
#include "util/AnimUtil.h"

#include <vector>

#include "engine/2d/Node.h"
#include "engine/ui/layout/Timeline.h"

void AnimUtil::PlayNodeAnim(engine::Node* node) {
    if (!node) {
        return;
    }
    if (auto* timeline = dynamic_cast<engine::ui::Timeline*>(node->getActionByTag(node->getTag()))) {
        timeline->gotoFrameAndPlay(0);
    }
    // The list is copied, so a change to the children during the walk cannot upset the loop.
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) {
        PlayNodeAnim(child);
    }
}
