#include "vesk/Tickable.h"

namespace Vesk {

Tickable::Tickable() { ResetState(); }

void Tickable::ResetTickable() { ResetState(); }

void Tickable::ResetState() {
    m_uLastTime = 0;
    m_uLastDt = 0;
    m_bCancelled = false;
    m_bFirstTickPending = true;
    m_bHasTicked = false;
}

int Tickable::TickMe(uint32_t now) {
    if (m_bCancelled) {
        Cancel();
        return 0;
    }
    if (m_bFirstTickPending) {
        m_bFirstTickPending = false;
        FirstTick();
    }
    if (!m_bHasTicked) {
        m_bHasTicked = true;
        m_uLastTime = now;
    }
    uint32_t dt = now - m_uLastTime;
    m_uLastDt = dt;
    int result = Tick(now, dt);
    m_uLastTime = now;
    return result;
}

}  // namespace Vesk
