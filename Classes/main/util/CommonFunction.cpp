#include "util/CommonFunction.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"

engine::Vec2 CommonFunction::getVisibleAchor(int anchor, const engine::Node* node, const engine::Vec2& offset) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = node ? node->getContentSize() : director->getVisibleSize();
    // Per anchor: 0 left/bottom, 1 middle, 2 right/top, as fractions of half the box.
    static const int kColumn[] = {0, 0, 0, 2, 2, 2, 1, 1, 1};
    static const int kRow[] = {2, 1, 0, 2, 1, 0, 2, 1, 0};
    if (anchor < LeftTop || anchor > MiddleBottom) {
        return engine::Vec2();
    }
    const engine::Vec2 point(offset.x + size.width * kColumn[anchor] / 2, offset.y + size.height * kRow[anchor] / 2);
    return point + director->getVisibleOrigin();
}

engine::Vec2 CommonFunction::getVisibleAchor(int anchor, const engine::Vec2& offset) {
    return getVisibleAchor(anchor, nullptr, offset);
}

engine::Vec2 CommonFunction::getVisibleAchor(float fx, float fy, const engine::Vec2& offset) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    return offset + engine::Vec2(fx * visible.width, fy * visible.height) + director->getVisibleOrigin();
}

engine::Vec2 CommonFunction::getVisibleAchor(float fx, float fy, const engine::Node* node,
                                             const engine::Vec2& origin) {
    const engine::Size size = node ? node->getContentSize() : engine::Size();
    return origin + engine::Vec2(fx * size.width, fy * size.height);
}

float CommonFunction::getScale(const engine::Size& a, const engine::Size& b) {
    if (a.width == 0 || a.height == 0 || b.width == 0 || b.height == 0) {
        return 1.0f;
    }
    return std::min(1.0f, std::min(a.width / b.width, a.height / b.height));
}
