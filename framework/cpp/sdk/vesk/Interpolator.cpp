#include "vesk/Interpolator.h"

namespace Vesk {

float Interpolator::Tick(uint32_t dt) {
    if (m_uDuration == 0) {
        return 1.0f;
    }
    // Saturates instead of wrapping when ticked long past the end.
    m_uElapsed = (dt > UINT32_MAX - m_uElapsed) ? UINT32_MAX : m_uElapsed + dt;
    if (m_uElapsed < m_uDuration) {
        return static_cast<float>(m_uElapsed) / static_cast<float>(m_uDuration);
    }
    return 1.0f;
}

void Interpolator::Reset(uint32_t duration) {
    if (duration != 0) {
        m_uDuration = duration;
    }
    m_uElapsed = 0;
}

}  // namespace Vesk
