#include "vesk/TaskScheduler.h"

namespace Vesk {

TaskScheduler::TaskScheduler(int interval, ScheduledTaskCmd* command, int argument, bool runOnce)
    : m_iArgument(argument), m_iInterval(interval), m_pCommand(command), m_bRunOnce(runOnce) {
    ScheduleNext();
}

void TaskScheduler::ScheduleNext() {
    m_Interpolator.Reset(m_iInterval > 0 ? static_cast<uint32_t>(m_iInterval) : 0);
}

int TaskScheduler::Tick(uint32_t /*now*/, uint32_t dt) {
    if (m_bCancelled) {
        return 0;
    }
    m_Interpolator.Tick(dt);
    if (!m_Interpolator.IsDone()) {
        return 1;
    }
    if (m_pCommand) {
        m_pCommand->Execute(m_iArgument);
    }
    if (m_bRunOnce) {
        return 0;
    }
    ScheduleNext();
    return 1;
}

}  // namespace Vesk
