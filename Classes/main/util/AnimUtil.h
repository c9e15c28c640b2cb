#pragma once

namespace engine {
class Node;
}

class AnimUtil {
public:
    // Restarts from frame 0 the layout timeline kept under the node's tag, then does the same for every
    // descendant, depth first.
    static void PlayNodeAnim(engine::Node* node);
};
