#pragma once

#include <cstdint>

namespace Vesk {

// Progress through a duration in milliseconds.
class Interpolator {
public:
    explicit Interpolator(uint32_t duration = 0) : m_uDuration(duration), m_uElapsed(0) {}

    // Adds dt and returns the progress: elapsed / duration, 1.0 once the duration is reached (and always for a
    // duration of 0).
    float Tick(uint32_t dt);
    bool IsDone() const { return m_uElapsed >= m_uDuration; }
    // Starts again; a duration of 0 keeps the old one.
    void Reset(uint32_t duration = 0);

    uint32_t GetDuration() const { return m_uDuration; }
    uint32_t GetElapsed() const { return m_uElapsed; }

private:
    uint32_t m_uDuration;
    uint32_t m_uElapsed;
};

}  // namespace Vesk
