/*
 * Hands out time through one atomic pointer that names the clock in use. Both clocks are
 * function-local statics, so switching only stores another address, and a reference obtained
 * before a switch stays valid. The manual clock guards its two readings with its own mutex.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

MonotonicClock& monotonicClock() {
    static MonotonicClock clock;
    return clock;
}

ManualClock& manualClock() {
    static ManualClock clock;
    return clock;
}

std::atomic<Clock*>& currentClock() {
    static std::atomic<Clock*> current{&monotonicClock()};
    return current;
}

}  // namespace

Clock& Clock::get() { return *currentClock().load(std::memory_order_acquire); }

ManualClock& Clock::useManual(double wallStart) {
    ManualClock& clock = manualClock();
    // Reset comes before the release store, so a thread that picks up the manual clock through the
    // acquire load also sees the restarted readings.
    clock.reset(wallStart);
    currentClock().store(&clock, std::memory_order_release);
    return clock;
}

void Clock::useMonotonic() { currentClock().store(&monotonicClock(), std::memory_order_release); }

bool Clock::isManual() { return currentClock().load(std::memory_order_acquire) == &manualClock(); }

// floor keeps times before 1970 in the right second: -0.5 gives -1, where a plain cast would give
// 0.
std::int64_t Clock::wallSeconds() const { return static_cast<std::int64_t>(std::floor(wallTime())); }

double MonotonicClock::now() const {
    // Set by the first call, so readings start at about zero.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double MonotonicClock::wallTime() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double ManualClock::now() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _now;
}

double ManualClock::wallTime() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _wall;
}

void ManualClock::advance(double seconds) {
    if (!(seconds > 0.0)) return;  // time never runs backwards (also refuses NaN)
    std::lock_guard<std::mutex> lock(_mutex);
    _now += seconds;
    _wall += seconds;
}

void ManualClock::reset(double wallStart) {
    std::lock_guard<std::mutex> lock(_mutex);
    _now = 0.0;
    _wall = wallStart;
}

void ManualClock::setWallTime(double seconds) {
    std::lock_guard<std::mutex> lock(_mutex);
    _wall = seconds;
}

}  // namespace engine
