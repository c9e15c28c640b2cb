#include "vesk/TickManager.h"

#include "plat/platform.h"
#include "vesk/Vesk.h"

namespace Vesk {

namespace {

constexpr uint32_t kMinTickTime = 10;

}  // namespace

TickManager::TickManager() : m_bCancelled(false), m_bHasTicked(false), m_uTickCount(0), m_uLastTickTime(0) {}

TickManager::~TickManager() { m_TickList.Purge(); }

void TickManager::AddTickable(NiPointer<Tickable> t) {
    if (t) {
        m_TickList.AddToTail(t);
    }
}

void TickManager::DoTick(uint32_t now) {
    if (m_bCancelled) {
        return;
    }
    if (!m_bHasTicked) {
        m_uLastTickTime = now;
    } else if (now <= m_uLastTickTime) {
        return;  // a clock that stands still or runs back ticks nothing
    }

    // The pass runs over a copy, so tickables may add, cancel or drop others while it runs.
    CUtlVector<NiPointer<Tickable>> pass(m_TickList);
    for (int i = 0; i < pass.Count(); ++i) {
        if (pass[i]->TickMe(now) == 0) {
            m_TickList.FindAndRemove(pass[i]);
        }
        if (m_bCancelled) {
            return;
        }
    }
    m_bHasTicked = true;
    m_uLastTickTime = now;
    ++m_uTickCount;
}

void TickManager::CancelTickList() {
    CUtlVector<NiPointer<Tickable>> list(m_TickList);
    for (int i = 0; i < list.Count(); ++i) {
        list[i]->Cancel();
    }
    m_TickList.RemoveAll();
}

void TickManager::Cancel() {
    CancelTickList();
    m_bCancelled = true;
}

uint32_t TickManager::GetTickTime() {
    if (!m_bHasTicked) {
        return kMinTickTime;
    }
    // Worked out signed, so that a last time ahead of the platform clock gives the floor, not a wrapped value.
    double elapsed = Plat_FloatTime() - static_cast<double>(m_uLastTickTime);
    return elapsed > kMinTickTime ? static_cast<uint32_t>(elapsed) : kMinTickTime;
}

void TickManager::DoTick() { DoTick(static_cast<uint32_t>(GetUnixTime())); }

}  // namespace Vesk
