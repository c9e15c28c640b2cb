#pragma once

#include <cstdint>

// A point of a stage in scene pixels, from the scene's top-left corner with y growing downwards.
struct Point_t {
    int32_t x = 0;
    int32_t y = 0;

    Point_t() = default;
    Point_t(int32_t px, int32_t py) : x(px), y(py) {}

    bool operator==(const Point_t& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point_t& other) const { return !(*this == other); }
};
