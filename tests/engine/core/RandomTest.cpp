/*
 * Checks a seeded random generator for repeatable sequences, range limits and even spread. Draws
 * mixes the different kinds of draw into one vector, so that two generators can be compared over a
 * whole sequence, including the per-thread one behind Global. The seeds are fixed, so the
 * statistical checks see the same numbers on each run and their tolerances do not fail by chance.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// A mixed sequence of every kind of draw, for comparing generators.
std::vector<float> Draws(Random& r) {
    // Each round adds 9 floats, three scalars and two points of three coordinates, which makes 450
    // in all. The integers are small enough for a float to hold exactly.
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(float(r.Range(-100, 100)));
        out.push_back(r.Range(-2.5f, 7.5f));
        out.push_back(r.Value());
        glm::vec3 in = r.InsideUnitSphere();
        glm::vec3 on = r.OnUnitSphere();
        out.insert(out.end(), {in.x, in.y, in.z, on.x, on.y, on.z});
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequenceAndSetSeedRestartsIt) {
    Random a(12345), b(12345), c(54321);
    std::vector<float> first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
    a.SetSeed(12345);
    EXPECT_EQ(first, Draws(a));
}

TEST(Random, SequenceForASeedIsPinned) {
    // The promise is the same numbers on every platform and build: these must never change.
    Random r(42);
    std::vector<std::uint32_t> raw;
    for (int i = 0; i < 4; ++i) raw.push_back(r.NextUInt());
    EXPECT_EQ(raw, (std::vector<std::uint32_t>{3270867926u, 1795671209u, 1924641435u, 1143034755u}));
    Random s(42);
    // 926 equals the first raw number above, 3270867926, modulo 1000. The check therefore also
    // pins how a raw number is reduced to a range.
    EXPECT_EQ(s.Range(0, 1000), 926);
}

TEST(Random, IntRangeStaysInBoundsAndReachesEveryValue) {
    Random r(7);
    std::vector<int> hits(10, 0);
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-3, 7);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 7);
        // The upper bound is excluded, so the ten values -3 to 6 land in slots 0 to 9.
        ++hits[v + 3];
    }
    for (int h : hits) EXPECT_GT(h, 100);  // about 200 each
    EXPECT_EQ(r.Range(5, 5), 5);           // empty range
    EXPECT_EQ(r.Range(5, 2), 5);           // reversed range
    for (int i = 0; i < 100; ++i) {
        // The span is 4294967295, which fits an unsigned 32-bit number but not an int.
        int v = r.Range(INT_MIN, INT_MAX);  // the widest span must not overflow
        EXPECT_LT(v, INT_MAX);
        // With a span of one, the lower bound is the single possible answer.
        EXPECT_EQ(r.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(Random, FloatRangeIsClosedAndValueIsInUnitInterval) {
    Random r(99);
    // Each starts at the far end of the interval, so the draws pull them apart.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
        float f = r.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        float g = r.Range(3.0f, -1.0f);  // either order
        ASSERT_GE(g, -1.0f);
        ASSERT_LE(g, 3.0f);
    }
    // Of 5000 even draws about 50 fall in each outer hundredth, so both ends should be reached.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, SpherePointsLieInsideAndOnTheSphereAndSpreadEvenly) {
    Random r(3);
    glm::vec3 sumIn(0), sumOn(0);
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        glm::vec3 in = r.InsideUnitSphere();
        glm::vec3 on = r.OnUnitSphere();
        ASSERT_LE(in.x * in.x + in.y * in.y + in.z * in.z, 1.0f);
        ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-5f);
        sumIn += in;
        sumOn += on;
    }
    // Evenly spread points cancel out, so the mean of each coordinate over 4000 points lies near
    // 0. A sampler that favours one side would shift it.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(sumIn[k] / n, 0.0f, 0.05f);
        EXPECT_NEAR(sumOn[k] / n, 0.0f, 0.05f);
    }
}

TEST(Random, GlobalCanBeSeededAndIsPerThread) {
    Random::Global().SetSeed(2024);
    Random same(2024);
    EXPECT_EQ(Draws(Random::Global()), Draws(same));

    // Another thread's draws do not disturb this thread's sequence.
    Random::Global().SetSeed(5);
    int first = Random::Global().Range(0, 1 << 30);
    // Rewinds this thread to the state from which first was drawn. If the other thread shared the
    // generator, its 100 draws would move the sequence on before the final comparison.
    Random::Global().SetSeed(5);
    std::thread other([] {
        for (int i = 0; i < 100; ++i) Random::Global().NextUInt();
    });
    other.join();
    EXPECT_EQ(Random::Global().Range(0, 1 << 30), first);
}

}  // namespace
}  // namespace engine
