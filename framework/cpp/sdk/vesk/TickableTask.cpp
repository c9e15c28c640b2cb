#include "vesk/TickableTask.h"

namespace Vesk {

int TickableTask::Tick(uint32_t /*now*/, uint32_t /*dt*/) {
    if (!m_bCancelled) {
        RunOnce();
    }
    return 0;
}

void TickableTask::Cancel() {
    Tickable::Cancel();
    // A task cancelled while listed gets Cancel() again from its next TickMe; it must not run twice.
    if (m_bRunOnCancel) {
        RunOnce();
    }
}

void TickableTask::ResetTickable() {
    Tickable::ResetTickable();
    m_bHasRun = false;
}

void TickableTask::RunOnce() {
    if (!m_bHasRun) {
        m_bHasRun = true;
        Run();
    }
}

}  // namespace Vesk
