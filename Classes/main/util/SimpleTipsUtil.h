#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class DrawNode;
class Node;
}  // namespace engine

// A text tip centred on the visible area that goes after 2 s. One tip at a time: a new one replaces the
// one showing. Engine thread.
class SimpleTipsUtil {
public:
    // White text in the system font at 36 on a box of colour 20 points wider and higher than the text; a null
    // parent means the running scene. The flag is not looked at.
    static void CreateTips(const std::string& text, int flag, engine::Node* parent, const engine::Color4F& colour);
    // The tip showing, or null.
    static engine::DrawNode* GetTipNode();

    static constexpr float kShowSeconds = 2.0f;
};
