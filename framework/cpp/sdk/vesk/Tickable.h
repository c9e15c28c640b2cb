#pragma once

#include <cstdint>

#include "vesk/Object.h"

namespace Vesk {

// Work that runs over time on its owner's clock (milliseconds in the app). Owners and composites call
// TickMe(now); Tick returns non-zero while the tickable wants more ticks. Held through NiPointer.
class Tickable : public Object {
public:
    Tickable();
    ~Tickable() override = default;

    virtual int Tick(uint32_t now, uint32_t dt) = 0;
    virtual void FirstTick() {}
    // Marks the tickable cancelled; its next TickMe reports it done.
    virtual void Cancel() { m_bCancelled = true; }
    // Back to the state after construction: not cancelled, first tick pending, no tick seen.
    virtual void ResetTickable();

    // The first tick runs FirstTick() and passes dt 0; later ticks pass the time since the previous one.
    int TickMe(uint32_t now);

    bool HasStarted() const { return !m_bFirstTickPending; }
    bool IsCancelled() const { return m_bCancelled; }
    uint32_t GetLastTime() const { return m_uLastTime; }
    uint32_t GetLastDt() const { return m_uLastDt; }

protected:
    uint32_t m_uLastTime;
    uint32_t m_uLastDt;
    bool m_bCancelled;
    bool m_bFirstTickPending;
    // Kept apart from the last time, so that a clock that starts at 0 is no different from any other.
    bool m_bHasTicked;

private:
    void ResetState();
};

}  // namespace Vesk
