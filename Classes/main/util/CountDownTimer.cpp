#include "util/CountDownTimer.h"

#include "util/TimeUtil.h"

CountDownTimer::CountDownTimer(long endTime, engine::Ref* target, SEL_CountDownLeft selector)
    : m_lEndTime(endTime),
      m_fAccumulator(1.0f),  // so the first update reports at once
      m_pTarget(target),
      m_pSelector(selector),
      m_bDone(false) {}

void CountDownTimer::Update(float dt) {
    if (m_bDone) {
        return;
    }
    m_fAccumulator += dt;
    if (m_fAccumulator < 1.0f) {
        return;
    }
    m_fAccumulator -= 1.0f;
    long left = m_lEndTime - TimeUtil::GetUnixTime();
    if (left < 1) {
        m_bDone = true;
        left = 0;
    }
    if (m_pTarget && m_pSelector) {
        (m_pTarget->*m_pSelector)(static_cast<int>(left));
    }
}
