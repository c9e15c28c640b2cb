#pragma once

// The app's clock: the device's Unix time, corrected by the last time the server told us. The device time
// comes through the engine's wall clock, so tests can set and advance it.
class TimeUtil {
public:
    // The device's time in Unix seconds.
    static long getTime();
    // Remembers the server's Unix time together with the device time of this moment.
    static void SetBenchmarkTime(long serverTime);
    // The device time, shifted by (server time - device time at the benchmark) once a benchmark was set.
    static long GetUnixTime();
    // Forgets the benchmark (tests, and a fresh sign-in).
    static void ClearBenchmark();
};
