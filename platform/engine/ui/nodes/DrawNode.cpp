/*
 * Records what is drawn as a list of Shape entries and renders nothing here. The draw methods
 * choose the kind, points and radius and pass them to add, which does the storing. List order is
 * call order, counted from the last clear.
 */
#include "engine/ui/nodes/DrawNode.h"

namespace engine {

void DrawNode::add(Shape::Kind kind, std::vector<Vec2> points, float radius, const Color4F& color) {
    Shape shape;
    shape.kind = kind;
    shape.points = std::move(points);
    shape.radius = radius;
    shape.color = color;
    // shape is not used again, so moving it hands its point buffer to the list without a copy.
    _shapes.push_back(std::move(shape));
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    add(Shape::Kind::DOT, {position}, radius, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    add(Shape::Kind::SEGMENT, {from, to}, radius, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    add(Shape::Kind::LINE, {from, to}, 0.0f, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add(Shape::Kind::RECT, {origin, destination}, 0.0f, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add(Shape::Kind::SOLID_RECT, {origin, destination}, 0.0f, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // A null pointer or a count of zero or less records nothing, so back() below always refers to
    // the polygon just added.
    if (!vertices || count <= 0) return;
    add(Shape::Kind::POLYGON, std::vector<Vec2>(vertices, vertices + count), 0.0f, fillColor);
    _shapes.back().borderWidth = borderWidth;
    _shapes.back().borderColor = borderColor;
}

// The unnamed arguments are not kept, so circles that differ only in angle, segment count or
// centre line give equal entries.
void DrawNode::drawCircle(const Vec2& center, float radius, float, unsigned int, bool, const Color4F& color) {
    add(Shape::Kind::CIRCLE, {center}, radius, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float, unsigned int, const Color4F& color) {
    add(Shape::Kind::SOLID_CIRCLE, {center}, radius, color);
}

}  // namespace engine
