#include "random/CUniformRandomStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <deque>
#include <set>
#include <vector>

namespace {

std::vector<int> Draws(CUniformRandomStream& s, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(s.GenerateRandomNumber());
    }
    return out;
}

// A uniform stream that hands out scripted values and counts the draws.
class ScriptedStream : public IUniformRandomStream {
public:
    explicit ScriptedStream(std::deque<float> values) : m_values(std::move(values)) {}
    void SetSeed(int) override {}
    float RandomFloat(float lo, float hi) override {
        ++draws;
        float u = m_values.front();
        m_values.pop_front();
        return lo + u * (hi - lo);
    }
    int RandomInt(int lo, int) override { return lo; }
    int draws = 0;

private:
    std::deque<float> m_values;
};

}  // namespace

TEST(UniformRandomStream, GeneratorStepMatchesMinimalStandardCheckValue) {
    // Park and Miller: from seed 1, the 10,000th value is 1043618065.
    int32_t x = 1;
    for (int i = 0; i < 10000; ++i) {
        x = CUniformRandomStream::NextState(x);
    }
    EXPECT_EQ(x, 1043618065);
}

TEST(UniformRandomStream, SeedsReproduceTheirSequences) {
    CUniformRandomStream a, b, c, d;
    a.SetSeed(5);
    b.SetSeed(5);
    c.SetSeed(-5);
    d.SetSeed(6);
    std::vector<int> sa = Draws(a, 200);
    EXPECT_EQ(sa, Draws(b, 200));
    EXPECT_EQ(sa, Draws(c, 200));
    EXPECT_NE(sa, Draws(d, 200));

    // Reseeding starts the sequence over.
    a.SetSeed(5);
    EXPECT_EQ(sa, Draws(a, 200));
    for (int v : sa) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, INT_MAX - 1);
    }
}

TEST(UniformRandomStream, ExtremeSeedsStayInRange) {
    for (int seed : {0, 1, -1, INT_MAX, INT_MIN, INT_MIN + 1}) {
        CUniformRandomStream s;
        s.SetSeed(seed);
        for (int v : Draws(s, 100)) {
            EXPECT_GE(v, 0) << "seed " << seed;
            EXPECT_LE(v, INT_MAX - 1) << "seed " << seed;
        }
    }
}

TEST(UniformRandomStream, EmptyRangesReturnLowWithoutDrawing) {
    CUniformRandomStream s, ref;
    s.SetSeed(42);
    ref.SetSeed(42);
    EXPECT_EQ(s.RandomInt(3, 3), 3);
    EXPECT_EQ(s.RandomInt(5, 2), 5);
    EXPECT_EQ(s.RandomInt(INT_MAX, INT_MIN), INT_MAX);
    // No draw was taken: both streams are still in step.
    EXPECT_EQ(s.GenerateRandomNumber(), ref.GenerateRandomNumber());
}

TEST(UniformRandomStream, RandomIntStaysInsideItsBounds) {
    struct Case {
        int lo, hi;
    } cases[] = {
        {0, 1}, {0, 9}, {-5, 5}, {100, 107}, {0, INT_MAX}, {INT_MIN, -1}, {INT_MIN, INT_MAX}, {-1, INT_MAX},
    };
    CUniformRandomStream s;
    s.SetSeed(7);
    for (const Case& c : cases) {
        int64_t sum = 0;
        for (int i = 0; i < 2000; ++i) {
            int v = s.RandomInt(c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
            ASSERT_LE(v, c.hi) << c.lo << ".." << c.hi;
            sum += v;
        }
        // The average of a uniform draw lies near the middle of the range.
        double mid = (double(c.lo) + double(c.hi)) / 2.0;
        double width = double(c.hi) - double(c.lo);
        EXPECT_NEAR(double(sum) / 2000.0, mid, width * 0.05 + 0.5) << c.lo << ".." << c.hi;
    }
}

TEST(UniformRandomStream, SmallRangeReachesEveryValue) {
    CUniformRandomStream s;
    s.SetSeed(11);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        seen.insert(s.RandomInt(-2, 7));
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), -2);
    EXPECT_EQ(*seen.rbegin(), 7);
}

TEST(UniformRandomStream, RandomFloatNeverReachesHigh) {
    // Seed 147827's 44th value is 2^31 - 30, which rounds to 1.0 in single precision before the cap.
    CUniformRandomStream s;
    s.SetSeed(147827);
    for (int i = 0; i < 43; ++i) {
        float v = s.RandomFloat(0.0f, 1.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    EXPECT_EQ(s.RandomFloat(0.0f, 1.0f), 1.0f - 1.2e-7f);

    s.SetSeed(3);
    for (int i = 0; i < 10000; ++i) {
        float v = s.RandomFloat(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LT(v, 3.0f);
    }
}

TEST(GaussianRandomStream, SecondDrawReturnsTheSpare) {
    // 0,0 gives s = 2 and 0.5,0.5 gives s = 0: both rejected; 0.75,0.25 gives v1 = 0.5, v2 = -0.5.
    ScriptedStream u({0.0f, 0.0f, 0.5f, 0.5f, 0.75f, 0.25f});
    CGaussianRandomStream g(&u);
    float f = std::sqrt(-2.0f * std::log(0.5f) / 0.5f);
    EXPECT_FLOAT_EQ(g.RandomFloat(10.0f, 2.0f), 10.0f + 2.0f * (-0.5f * f));
    EXPECT_EQ(u.draws, 6);
    EXPECT_FLOAT_EQ(g.RandomFloat(10.0f, 2.0f), 10.0f + 2.0f * (0.5f * f));
    EXPECT_EQ(u.draws, 6);
}

TEST(GaussianRandomStream, AttachingDropsTheSpare) {
    ScriptedStream u({0.75f, 0.25f, 0.75f, 0.25f});
    CGaussianRandomStream g(&u);
    g.RandomFloat();
    g.AttachToStream(&u);
    g.RandomFloat();
    EXPECT_EQ(u.draws, 4);
}

TEST(GaussianRandomStream, MeanAndSpreadOverManyDraws) {
    CUniformRandomStream u;
    u.SetSeed(2024);
    CGaussianRandomStream g(&u);
    const int n = 200000;
    double sum = 0, sumSq = 0;
    for (int i = 0; i < n; ++i) {
        double v = g.RandomFloat(10.0f, 2.0f);
        sum += v;
        sumSq += v * v;
    }
    double mean = sum / n;
    double sd = std::sqrt(sumSq / n - mean * mean);
    EXPECT_NEAR(mean, 10.0, 0.02);
    EXPECT_NEAR(sd, 2.0, 0.02);
}

TEST(InstalledRandomStream, FunctionsUseTheInstalledStream) {
    CUniformRandomStream mine, ref;
    InstallUniformRandomStream(&mine);
    RandomSeed(99);
    ref.SetSeed(99);
    EXPECT_EQ(RandomInt(0, 1000000), ref.RandomInt(0, 1000000));
    EXPECT_EQ(RandomFloat(1.0f, 2.0f), ref.RandomFloat(1.0f, 2.0f));
    // The Gaussian stream is attached to nothing, so it follows the installed stream.
    CGaussianRandomStream gref(&ref);
    EXPECT_EQ(RandomGaussianFloat(1.0f, 3.0f), gref.RandomFloat(1.0f, 3.0f));
    EXPECT_EQ(mine.GenerateRandomNumber(), ref.GenerateRandomNumber());

    InstallUniformRandomStream(nullptr);
    RandomInt(0, 10);  // the built-in stream draws now, not ours
    EXPECT_EQ(mine.GenerateRandomNumber(), ref.GenerateRandomNumber());
}
