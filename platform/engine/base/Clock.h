#pragma once

#include <cstdint>
#include <mutex>

namespace engine {

// The one clock of the engine. `now` is monotonic seconds: it drives scheduler intervals, actions, sound
// positions and time-outs. `wallTime` is seconds since 1970 as the app reads them (server-corrected time,
// countdowns, signatures). The product uses the system clocks; tests switch to the manual clock, which moves
// only when a pass or a test advances it, and moves both readings together.
class Clock {
public:
    virtual ~Clock() = default;

    // The clock in use (the monotonic one unless a test switched).
    static Clock& get();
    // Switches to the manual clock, reset to now 0 and the given wall time; returns it.
    static class ManualClock& useManual(double wallStart = kDefaultWallStart);
    static void useMonotonic();
    static bool isManual();

    virtual double now() const = 0;
    virtual double wallTime() const = 0;
    std::int64_t wallSeconds() const;

    // Called by the director at the start of each pass; only the manual clock moves.
    virtual void advanceForPass(double dt) = 0;

    // 2023-11-14 22:13:20 UTC: a fixed, recognisable start for tests.
    static constexpr double kDefaultWallStart = 1700000000.0;
};

// Real clocks: steady_clock since the first reading, system_clock for the wall.
class MonotonicClock : public Clock {
public:
    double now() const override;
    double wallTime() const override;
    void advanceForPass(double) override {}
};

// Test clock; any thread may read or advance it.
class ManualClock : public Clock {
public:
    double now() const override;
    double wallTime() const override;
    void advanceForPass(double dt) override { advance(dt); }

    void advance(double seconds);
    void reset(double wallStart = kDefaultWallStart);
    // Moves the wall reading only (the device clock set forward or back).
    void setWallTime(double seconds);

private:
    mutable std::mutex _mutex;
    double _now = 0.0;
    double _wall = kDefaultWallStart;
};

}  // namespace engine
