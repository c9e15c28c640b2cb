/*
 * Works out x and y separately for a given progress and hands the point to the listener, if there
 * is one.
 */
#include "stage/LinearMoverInterpolator.h"

#include <cstdint>

namespace {

int32_t Along(int32_t start, int32_t end, float t) {
    const float product = static_cast<float>(static_cast<int64_t>(end) - start) * t;
    const double v = static_cast<double>(start) + static_cast<double>(product);
    // Limited before the cast, since converting an out-of-range double is undefined. From 0 to -5
    // at t = 0.5, -2.5 becomes -2.
    if (v >= 2147483647.0) {
        return INT32_MAX;
    }
    if (v <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(v);
}

}  // namespace

void LinearMoverInterpolator::Interpolate(float t) {
    if (m_listener) {
        m_listener->OnUpdatePoint(Point_t(Along(m_start.x, m_end.x, t), Along(m_start.y, m_end.y, t)));
    }
}
