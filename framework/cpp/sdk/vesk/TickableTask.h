#pragma once

#include "vesk/Tickable.h"

namespace Vesk {

// One action: the first tick runs Run() and the task is done. Built to run on cancel, a cancelled task runs
// it instead. Either way Run() runs at most once until ResetTickable().
class TickableTask : public Tickable {
public:
    explicit TickableTask(bool runOnCancel) : m_bRunOnCancel(runOnCancel), m_bHasRun(false) {}

    int Tick(uint32_t now, uint32_t dt) override;
    void Cancel() override;
    void ResetTickable() override;
    virtual void Run() = 0;

    bool HasRun() const { return m_bHasRun; }

private:
    void RunOnce();

    bool m_bRunOnCancel;
    bool m_bHasRun;
};

}  // namespace Vesk
