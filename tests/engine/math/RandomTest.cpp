/*
 * Checks the random generator in two ways: exact output words for fixed seeds, and bounds and
 * rough uniformity for the integer and float ranges. The word tests pin the bits, so a changed
 * seeding or generator step fails there even if the statistics still look right. Each test seeds
 * its own generator, which makes the statistical limits repeatable from run to run.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace eng {
namespace {

TEST(Random, SequenceIsFixedForASeed) {
    // xoshiro128** over splitmix64(seed), computed by an independent reference implementation.
    Random zero(0);
    for (std::uint32_t expected : {0xDEC9045Du, 0x9A089D75u, 0xAB77D362u, 0xC3E16405u})
        EXPECT_EQ(zero.NextUInt(), expected);
    Random fortyTwo(42);
    for (std::uint32_t expected : {0x69E85A2Au, 0xF843FAD0u, 0x0105185Fu, 0x8A1F1EA6u})
        EXPECT_EQ(fortyTwo.NextUInt(), expected);
}

TEST(Random, SameSeedSameSequenceAndReseedRestarts) {
    Random a(12345), b(12345), c(12346);
    std::vector<std::uint32_t> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextUInt());
        EXPECT_EQ(b.NextUInt(), first.back());
        // One differing word among the 100 is enough, since two different seeds may agree at a
        // single position by chance.
        differs = differs || c.NextUInt() != first.back();
    }
    EXPECT_TRUE(differs);
    // Seeding has to replace the whole state: after 100 draws any leftover would shift the replay
    // below.
    a.Seed(12345);
    for (std::uint32_t value : first)
        EXPECT_EQ(a.NextUInt(), value);
}

TEST(Random, RangeIntIsHalfOpenAndCoversEveryValue) {
    Random random(7);
    int counts[10] = {};
    for (int i = 0; i < 10000; ++i) {
        const int v = random.RangeInt(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++counts[v];
    }
    // The standard deviation of a count is sqrt(10000 * 0.1 * 0.9) = 30, so 850 lies five
    // deviations below the mean.
    for (int count : counts)
        EXPECT_GT(count, 850); // about 1000 each
    for (int i = 0; i < 1000; ++i) {
        const int v = random.RangeInt(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
    }
}

TEST(Random, RangeIntDegenerateAndExtremeBounds) {
    Random random(1);
    // An empty or reversed range has no value to draw, so the first bound comes back.
    EXPECT_EQ(random.RangeInt(5, 5), 5);
    EXPECT_EQ(random.RangeInt(5, 3), 5);
    for (int i = 0; i < 100; ++i) {
        // The width is 2^32 - 1, which overflows a signed int if the bounds are simply subtracted.
        const int v = random.RangeInt(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatsStayInTheirClosedRanges) {
    Random random(99);
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = random.Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        const float reversed = random.Range(2.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    // The mean of 10000 uniform values deviates by about 0.003, so 0.02 leaves ample room.
    EXPECT_NEAR(sum / 10000.0, 0.5, 0.02);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

} // namespace
} // namespace eng
