#pragma once

#include "base/NiRefObject.h"
#include "engine/base/Ref.h"

// Called with the whole seconds left.
typedef void (engine::Ref::*SEL_CountDownLeft)(int secondsLeft);

// A once-a-second countdown to a Unix time (on the server-corrected clock). The owner feeds it time with
// Update; the target hears the seconds left at the first update, then once per accumulated second, and
// last with 0.
class CountDownTimer : public NiRefObject {
public:
    // The target is not retained: owners are usually their own timer's target.
    CountDownTimer(long endTime, engine::Ref* target, SEL_CountDownLeft selector);

    void Update(float dt);

    bool IsDone() const { return m_bDone; }
    long GetEndTime() const { return m_lEndTime; }

private:
    long m_lEndTime;
    float m_fAccumulator;
    engine::Ref* m_pTarget;
    SEL_CountDownLeft m_pSelector;
    bool m_bDone;
};
