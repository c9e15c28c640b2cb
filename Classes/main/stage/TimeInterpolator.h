#pragma once

#include <cstdint>

#include "stage/LinearMoverInterpolator.h"
#include "util/CUtlVector.h"
#include "vesk/Tickable.h"

// Drives its interpolators through a duration on its owner's millisecond clock: the first tick gives
// progress 0, the first tick past the duration gives exactly 1 and ends it (unless it loops).
class TimeInterpolator : public Vesk::Tickable {
public:
    TimeInterpolator(float durationMs, bool looping, bool interpolateOnCancel);
    ~TimeInterpolator() override;

    void AddInterpolator(const LinearMoverInterpolator& interpolator) {
        m_interpolators.AddToTail(interpolator);
    }
    void Interpolate(float t);

    // Keeps its own first and last tick times; dt is not used.
    int Tick(uint32_t now, uint32_t dt) override;
    // With interpolate-to-end on cancel, reports progress 1 first; once only.
    void Cancel() override;

    bool IsFinished() const { return m_finished; }
    bool IsStarted() const { return m_started; }
    float GetDuration() const { return m_duration; }
    float GetElapsed() const { return m_elapsed; }

private:
    CUtlVector<LinearMoverInterpolator> m_interpolators;
    float m_duration;
    float m_elapsed;
    // Times of a clock that runs for days: kept wide, so that the difference of two ticks stays exact.
    double m_lastTickTime;
    double m_startTime;
    bool m_started;
    bool m_finished;
    bool m_looping;
    bool m_cancelled;
    bool m_interpolateOnCancel;
};
