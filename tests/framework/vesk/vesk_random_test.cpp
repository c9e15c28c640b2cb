/*
 * Pins the random functions to exact engine sequences and to their bounds. Integers come from one
 * engine and floats from another, both seeded by one call and shared by the whole process, so each
 * test reseeds before it draws.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include <boost/random/linear_congruential.hpp>
#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>
#include <boost/random/uniform_real_distribution.hpp>

#include "vesk/Vesk.h"

namespace {

TEST(VeskRandom, SeededSequencesFollowTheTwoEngines) {
    Vesk::SeedRandomEngines(5489u);
    boost::random::mt19937 integer(5489u);
    boost::random::minstd_rand real(5489u);
    for (int i = 0; i < 200; ++i) {
        boost::random::uniform_int_distribution<int> ints(-50, 1000);
        EXPECT_EQ(Vesk::RandomLong(-50, 1000), ints(integer));
        boost::random::uniform_real_distribution<double> reals(2.0, 7.5);
        // The draw is made as a double and then narrowed, which exact equality depends on. Mixing
        // both kinds in one loop also shows that a float draw does not advance the integer engine.
        EXPECT_EQ(Vesk::RandomFloat(2.0f, 7.5f), static_cast<float>(reals(real)));
    }
}

TEST(VeskRandom, EngineCheckValues) {
    // The standard's check values: the 10,000th output of each engine from its default seed.
    boost::random::mt19937 integer(5489u);
    integer.discard(9999);
    EXPECT_EQ(integer(), 4123659995u);
    boost::random::minstd_rand real(1u);
    real.discard(9999);
    EXPECT_EQ(real(), 399268537u);

    // A seed that is a multiple of the real engine's modulus still gives a working engine.
    Vesk::SeedRandomEngines(2147483647u);
    // A purely multiplicative engine with state 0 stays at 0, so both draws would be equal if the
    // seed were kept as 0 after reduction.
    float a = Vesk::RandomFloat(0.0f, 1.0f);
    float b = Vesk::RandomFloat(0.0f, 1.0f);
    EXPECT_NE(a, b);
}

TEST(VeskRandom, EqualBoundsDoNotDraw) {
    Vesk::SeedRandomEngines(77u);
    int first = Vesk::RandomLong(0, 1000000);
    Vesk::SeedRandomEngines(77u);
    // Had this call taken a number from the integer engine, the last draw would be the second
    // output after the seed and not match first.
    EXPECT_EQ(Vesk::RandomLong(3, 3), 3);
    EXPECT_EQ(Vesk::RandomFloat(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Vesk::RandomLong(0, 1000000), first);
}

TEST(VeskRandom, BoundsAreKept) {
    Vesk::SeedRandomEngines(1234u);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int v = Vesk::RandomLong(0, 1);
        ASSERT_TRUE(v == 0 || v == 1);
        seen.insert(v);
        // Reversed bounds are accepted: (5, 2) draws from 2 to 5, both included.
        int swapped = Vesk::RandomLong(5, 2);
        ASSERT_GE(swapped, 2);
        ASSERT_LE(swapped, 5);
        // The width of this range does not fit an int. Any result is valid, so the call only has
        // to complete.
        int wide = Vesk::RandomLong(INT_MIN, INT_MAX);
        (void)wide;
        float f = Vesk::RandomFloat(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        float g = Vesk::RandomFloat(10.0f, -10.0f);
        ASSERT_GE(g, -10.0f);
        ASSERT_LT(g, 10.0f);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(VeskRandom, FloatNeverReachesTheUpperBound) {
    // Every double in [1, next float) but the lowest rounds to one of the two floats.
    const float lo = 1.0f;
    const float hi = std::nextafter(lo, 2.0f);
    Vesk::SeedRandomEngines(99u);
    for (int i = 0; i < 1000; ++i) {
        // lo is the only float in [lo, hi). Doubles from the upper half of that gap round to hi
        // when narrowed, so the function has to keep them out of the result.
        ASSERT_EQ(Vesk::RandomFloat(lo, hi), lo);
    }
}

}  // namespace
