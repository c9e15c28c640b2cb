#pragma once

#include "base/NiPointer.h"
#include "util/CUtlVector.h"
#include "vesk/Tickable.h"

namespace Vesk {

// Runs its children one after another: each tick ticks only the head. With auto end the queue is done on
// the tick that finishes its last child; without, it waits for more children until it is cancelled.
class TickableQueue : public Tickable {
public:
    explicit TickableQueue(bool autoEnd = true);
    ~TickableQueue() override;

    int Tick(uint32_t now, uint32_t dt) override;
    // Cancels every child, empties the queue and ends it (the queue's own cancelled flag stays clear).
    void Cancel() override;
    // Cancel(), then ready to be filled and run again.
    virtual void Reset();
    virtual void AddTickable(NiPointer<Tickable> t);

    bool IsEmpty() const { return m_Children.Count() == 0; }
    bool IsEnded() const { return m_bEnded; }
    int ForcedTick(uint32_t now, uint32_t dt) { return Tick(now, dt); }

private:
    CUtlVector<NiPointer<Tickable>> m_Children;
    bool m_bAutoEnd;
    bool m_bEnded;
};

}  // namespace Vesk
