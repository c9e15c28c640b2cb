#include "vesk/Vesk.h"

#include <chrono>
#include <cmath>
#include <random>
#include <utility>

#include <boost/random/linear_congruential.hpp>
#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>
#include <boost/random/uniform_real_distribution.hpp>

#include "base/Spew.h"

namespace Vesk {

namespace {

constexpr uint32_t kRealModulus = 2147483647u;  // 2^31 - 1

// The real engine's seed must lie in [1, modulus).
uint32_t RealSeed(uint32_t seed) {
    uint32_t s = seed % kRealModulus;
    return s == 0 ? 1 : s;
}

uint32_t EntropySeed() {
    // Nonces are drawn from these engines, so the seed must not be guessable (a clock is).
    try {
        std::random_device device;
        return device();
    } catch (const std::exception& e) {
        Warning("Vesk random: no system entropy (%s); seeding from the clock\n", e.what());
        return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                     std::chrono::system_clock::now().time_since_epoch().count());
    }
}

struct Engines {
    boost::random::mt19937 integer;
    boost::random::minstd_rand real;

    Engines() { Seed(EntropySeed(), EntropySeed()); }

    void Seed(uint32_t integerSeed, uint32_t realSeed) {
        integer.seed(integerSeed);
        real.seed(RealSeed(realSeed));
    }
};

Engines& TheEngines() {
    static Engines s_Engines;
    return s_Engines;
}

}  // namespace

int RandomLong(int lo, int hi) {
    if (lo == hi) {
        return lo;
    }
    if (lo > hi) {
        std::swap(lo, hi);
    }
    boost::random::uniform_int_distribution<int> dist(lo, hi);
    return dist(TheEngines().integer);
}

float RandomFloat(float lo, float hi) {
    if (lo > hi) {
        std::swap(lo, hi);
    }
    if (!(lo < hi)) {
        return lo;  // equal bounds (or not numbers)
    }
    boost::random::uniform_real_distribution<double> dist(lo, hi);
    float value = static_cast<float>(dist(TheEngines().real));
    // A double just below hi can round to hi itself as a float.
    return value < hi ? value : std::nextafter(hi, lo);
}

void SeedRandomEngines(uint32_t seed) { TheEngines().Seed(seed, seed); }

}  // namespace Vesk
