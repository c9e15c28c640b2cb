/*
 * Turns clock readings into a progress from 0 to 1 and passes it to every interpolator; Tick
 * returns 1 while it is to go on and 0 once it has ended or been cancelled.
 */
#include "stage/TimeInterpolator.h"

#include <cmath>

TimeInterpolator::TimeInterpolator(float durationMs, bool looping, bool interpolateOnCancel)
    : m_duration(durationMs),
      m_elapsed(0.0f),
      m_lastTickTime(0.0),
      m_startTime(0.0),
      m_started(false),
      m_finished(false),
      m_looping(looping),
      m_cancelled(false),
      m_interpolateOnCancel(interpolateOnCancel) {}

TimeInterpolator::~TimeInterpolator() = default;

void TimeInterpolator::Interpolate(float t) {
    for (LinearMoverInterpolator& interpolator : m_interpolators) {
        interpolator.Interpolate(t);
    }
}

int TimeInterpolator::Tick(uint32_t now, uint32_t /*dt*/) {
    if (m_cancelled) {
        return 0;
    }
    const double nowMs = static_cast<double>(now);
    if (!m_started) {
        m_started = true;
        m_startTime = nowMs;
        m_lastTickTime = nowMs;
    }
    m_elapsed += static_cast<float>(nowMs - m_lastTickTime);
    // The overshoot carries into the next round: with a duration of 1000, an elapsed 1030 becomes
    // 30. A zero duration is kept out because fmod would give NaN.
    if (m_looping && m_duration > 0.0f) {
        m_elapsed = std::fmod(m_elapsed, m_duration);
    }
    m_lastTickTime = nowMs;
    float t;
    if (m_elapsed > m_duration || m_duration <= 0.0f) {
        t = 1.0f;
        m_finished = true;
    } else {
        t = m_elapsed / m_duration;
    }
    Interpolate(t);
    if (t == 1.0f && !m_looping) {
        return 0;
    }
    return 1;
}

void TimeInterpolator::Cancel() {
    Vesk::Tickable::Cancel();
    if (m_cancelled) {
        return;  // a cancelled tickable that is ticked again is cancelled again
    }
    // Set before the last progress is sent, so a Cancel made from inside that call returns early.
    m_cancelled = true;
    if (m_interpolateOnCancel) {
        Interpolate(1.0f);
    }
}
