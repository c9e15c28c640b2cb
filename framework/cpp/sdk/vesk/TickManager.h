#pragma once

#include <cstdint>

#include "base/NiPointer.h"
#include "util/CUtlVector.h"
#include "vesk/Object.h"
#include "vesk/Tickable.h"

namespace Vesk {

// Ticks a list of tickables with the owner's clock, in the order added, and drops those that are done.
class TickManager : public Object {
public:
    TickManager();
    ~TickManager() override;

    // Appends t; tickables added during a pass are first ticked in the next pass.
    virtual void AddTickable(NiPointer<Tickable> t);
    // One pass at clock value now. The first pass always runs; later ones only when now is later than the
    // previous pass. A manager cancelled during the pass stops it at once.
    virtual void DoTick(uint32_t now);
    // Cancels the list; later passes do nothing.
    virtual void Cancel();
    // Seconds of the platform clock since the last pass (the last pass's clock value read as seconds of that
    // clock); 10 before the first pass and never below 10.
    virtual uint32_t GetTickTime();
    // A pass at the stored start time of the process (Vesk::GetUnixTime).
    virtual void DoTick();

    // Cancel() on every listed tickable (in order), then an empty list.
    void CancelTickList();

    bool IsCancelled() const { return m_bCancelled; }
    int GetTickableCount() const { return m_TickList.Count(); }
    uint32_t GetTickCount() const { return m_uTickCount; }
    uint32_t GetLastTickTime() const { return m_uLastTickTime; }

private:
    CUtlVector<NiPointer<Tickable>> m_TickList;
    bool m_bCancelled;
    bool m_bHasTicked;
    uint32_t m_uTickCount;
    uint32_t m_uLastTickTime;
};

}  // namespace Vesk
