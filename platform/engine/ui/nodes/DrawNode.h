/*
 * Declares a node whose draw calls pile up in one private vector. The draw methods append to it
 * through add, getShapes lets a reader walk it, and clear empties it.
 */
#pragma once

#include <vector>

#include "engine/2d/Node.h"

namespace engine {

// Shapes drawn in the node's own space. The stand-in keeps the list, so that tests can read what was drawn.
class DrawNode : public Node {
public:
    struct Shape {
        enum class Kind { DOT, SEGMENT, LINE, RECT, SOLID_RECT, POLYGON, CIRCLE, SOLID_CIRCLE };
        Kind kind;
        // The count depends on kind: one centre for dots and both circles, two points for
        // segments, lines and both rectangles, and the given vertices in order for a polygon.
        // Rectangle points stay as passed, not sorted into minimum and maximum.
        std::vector<Vec2> points;
        float radius = 0.0f;  // dots, segments, circles
        Color4F color;        // fill, or the line colour
        // Set for polygons only; other kinds keep 0.
        float borderWidth = 0.0f;
        Color4F borderColor;
    };

    ENGINE_CREATE_FUNC(DrawNode)
    std::string getDescription() const override { return "DrawNode"; }

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void clear() { _shapes.clear(); }

    // Refers to the live list, so a later draw may reallocate it and end references to its
    // entries.
    const std::vector<Shape>& getShapes() const { return _shapes; }

protected:
    DrawNode() = default;

private:
    void add(Shape::Kind kind, std::vector<Vec2> points, float radius, const Color4F& color);

    std::vector<Shape> _shapes;
};

}  // namespace engine
