#pragma once

#include <cstdint>

namespace eng {

/// A deterministic random source (xoshiro128** seeded through splitmix64). Each owner keeps its own; the
/// same seed gives the same sequence on every platform and build.
class Random {
public:
    /// Seeded with seed.
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    /// Restarts the sequence for seed.
    void Seed(std::uint64_t seed);
    /// Next raw 32-bit output.
    std::uint32_t NextUInt();
    /// Uniform float in [0, 1], both ends included.
    float Value();
    /// Uniform float between a and b, both ends included (either order).
    float Range(float a, float b);
    /// Uniform integer in [a, b), without modulo bias; a when b <= a.
    int RangeInt(int a, int b);

private:
    std::uint32_t state_[4] = {};
};

} // namespace eng
