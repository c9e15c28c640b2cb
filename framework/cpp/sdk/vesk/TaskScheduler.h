#pragma once

#include "vesk/Interpolator.h"
#include "vesk/Tickable.h"

namespace Vesk {

// What a TaskScheduler runs.
class ScheduledTaskCmd {
public:
    virtual ~ScheduledTaskCmd() = default;
    virtual void Execute(int argument) = 0;
};

// Runs a command every interval milliseconds (or once). Time beyond an interval is not carried over.
class TaskScheduler : public Tickable {
public:
    // The command is not owned and must outlive the scheduler.
    TaskScheduler(int interval, ScheduledTaskCmd* command, int argument, bool runOnce);

    int Tick(uint32_t now, uint32_t dt) override;
    // Starts the next interval from 0.
    void ScheduleNext();

private:
    int m_iArgument;
    Interpolator m_Interpolator;
    int m_iInterval;
    ScheduledTaskCmd* m_pCommand;
    bool m_bRunOnce;
};

}  // namespace Vesk
