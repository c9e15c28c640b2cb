/*
 * Plain value types for points, sizes, rectangles, colours and 2D affine maps. They own nothing
 * and copy freely. `Rect` is built from `Vec2` and `Size`, and `AffineTransform` maps both points
 * and rectangles, with `concat` and `inverse` for moving between coordinate spaces.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Exact comparison, so results of arithmetic may differ by rounding; `fuzzyEquals` takes a
    // tolerance.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const;
    float distance(const Vec2& o) const { return (*this - o).length(); }
    bool fuzzyEquals(const Vec2& o, float tolerance) const;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// Stored as origin and size, with the maximum edges derived. Nothing normalises a negative size:
// its maximum then lies below its minimum and `containsPoint` finds no point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }

    // Edges included.
    bool containsPoint(const Vec2& p) const;
    bool intersectsRect(const Rect& o) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    // The default is white, unlike the four-channel colours below, which start as transparent
    // black.
    std::uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    // Only declared here, since the struct is still incomplete at this point. The definitions use
    // the constexpr constructor with constant arguments, so they are set before any dynamic
    // initialisation runs.
    static const Color3B WHITE;
    static const Color3B BLACK;
};

struct Color4B {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity map, which is what `identity()` and a default-constructed
    // transform rely on.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return AffineTransform(); }
    // With a = d = 2, tx = 10 and the rest 0, the point (3, 4) maps to (16, 8).
    Vec2 apply(const Vec2& p) const { return Vec2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
    // The map that applies `inner` first, then this one.
    AffineTransform concat(const AffineTransform& inner) const;
    // Returns the identity when the determinant is 0, so a caller that must tell the cases apart
    // asks `isInvertible` first.
    AffineTransform inverse() const;
    // False for a map that flattens everything (a node scaled to 0), which covers no point.
    bool isInvertible() const { return a * d - b * c != 0.0f; }
    // The axis-aligned box around the mapped rectangle.
    Rect apply(const Rect& r) const;
};

}  // namespace engine
