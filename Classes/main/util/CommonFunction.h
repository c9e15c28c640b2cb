#pragma once

#include "engine/base/Types.h"

namespace engine {
class Node;
}

// Placing nodes relative to the visible area or to another node.
class CommonFunction {
public:
    enum Anchor {
        LeftTop = 0,
        LeftMiddle,
        LeftBottom,
        RightTop,
        RightMiddle,
        RightBottom,
        MiddleTop,
        Center,
        MiddleBottom,
    };

    // The anchor's point of the node's box (the visible area when node is null), shifted by offset, plus the
    // visible origin; (0, 0) for an anchor outside 0 to 8.
    static engine::Vec2 getVisibleAchor(int anchor, const engine::Node* node, const engine::Vec2& offset);
    static engine::Vec2 getVisibleAchor(int anchor, const engine::Vec2& offset);
    // offset + (fx, fy) of the visible size + the visible origin.
    static engine::Vec2 getVisibleAchor(float fx, float fy, const engine::Vec2& offset);
    // origin + (fx, fy) of the node's size.
    static engine::Vec2 getVisibleAchor(float fx, float fy, const engine::Node* node, const engine::Vec2& origin);
    // The scale that fits a into b, at most 1; 1 when any side is 0.
    static float getScale(const engine::Size& a, const engine::Size& b);
};
