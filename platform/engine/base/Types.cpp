/*
 * Implements the geometry that needs more than a line: vector length, rectangle tests and affine
 * maps. `Rect` mapping goes through the point form of `apply`, and the matrix products follow the
 * formula given at the struct.
 */
#include "engine/base/Types.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);

float Vec2::length() const { return std::sqrt(x * x + y * y); }

bool Vec2::fuzzyEquals(const Vec2& o, float tolerance) const {
    // The tolerance holds per axis, so the accepted area is a square and not a circle.
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    // Rectangles that merely share an edge count as intersecting.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    AffineTransform r;
    r.a = a * t.a + c * t.b;
    r.b = b * t.a + d * t.b;
    r.c = a * t.c + c * t.d;
    r.d = b * t.c + d * t.d;
    // The inner offset passes through this map's linear part first: scale 2 with tx 10 around an
    // inner tx of 3 gives 16.
    r.tx = a * t.tx + c * t.ty + tx;
    r.ty = b * t.tx + d * t.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    if (det == 0.0f) return AffineTransform();  // a node scaled to 0 maps nothing back; identity avoids NaN
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The inverse offset is the original one, negated and sent through the inverted linear part.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rect AffineTransform::apply(const Rect& rect) const {
    // Rotation or a negative scale can make any corner the extreme one, so all four are mapped.
    Vec2 p[4] = {apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
                 apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
