#include "util/TimeUtil.h"

#include <atomic>

#include "engine/base/Clock.h"

namespace {

// Only the difference matters, so it is kept as one value that readers on any thread see whole.
std::atomic<long> g_offset{0};
std::atomic<bool> g_benchmarkSet{false};

}  // namespace

long TimeUtil::getTime() { return static_cast<long>(engine::Clock::get().wallSeconds()); }

void TimeUtil::SetBenchmarkTime(long serverTime) {
    g_offset.store(serverTime - getTime());
    g_benchmarkSet.store(true);
}

long TimeUtil::GetUnixTime() {
    long now = getTime();
    return g_benchmarkSet.load() ? now + g_offset.load() : now;
}

void TimeUtil::ClearBenchmark() {
    g_benchmarkSet.store(false);
    g_offset.store(0);
}
