#include "engine/math/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::math {
namespace {

// Reference values from a separate double-precision implementation of the same noise (reference permutation,
// eight gradients, quintic fade, (n + 1) / 2).
TEST(PerlinNoise, MatchesTheReferenceValues) {
    struct Case {
        float x, y, expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.25f},           {0.25f, 0.75f, 0.372321129f},   {1.3f, 2.7f, 0.808154f},
        {10.1f, 500.9f, 0.406339399f}, {-3.6f, 0.2f, 0.218045225f},    {123.456f, 789.012f, 0.612684587f},
        {0.0f, 417.5f, 0.625f},        {255.9f, 256.1f, 0.590298884f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PerlinNoise(c.x, c.y), c.expected, 2e-5f) << c.x << ", " << c.y;
}

TEST(PerlinNoise, IsOneHalfOnTheLatticeAndRepeatsEvery256Units) {
    for (float x : {0.0f, 1.0f, -7.0f, 999.0f})
        for (float y : {0.0f, 3.0f, -250.0f, 1000.0f})
            EXPECT_EQ(PerlinNoise(x, y), 0.5f) << x << ", " << y;
    EXPECT_FLOAT_EQ(PerlinNoise(3.25f, 17.5f), PerlinNoise(3.25f + 256.0f, 17.5f - 512.0f));
}

TEST(PerlinNoise, StaysInTheUnitRangeAndChangesSmoothly) {
    // A shake samples along x at a fixed seed on y: neighbouring samples must differ little.
    for (float y : {0.0f, 12.3f, 417.9f, 999.99f}) {
        float previous = PerlinNoise(0.0f, y);
        for (int i = 1; i <= 4000; ++i) {
            const float n = PerlinNoise(static_cast<float>(i) * 0.01f, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_LT(std::fabs(n - previous), 0.02f) << "a jump at x " << static_cast<float>(i) * 0.01f;
            previous = n;
        }
    }
}

} // namespace
} // namespace eng::math
