#include "engine/math/Random.h"

#include "engine/math/Mathf.h"

namespace eng {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

} // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t sm = seed;
    const std::uint64_t a = SplitMix64(sm);
    const std::uint64_t b = SplitMix64(sm);
    state_[0] = std::uint32_t(a);
    state_[1] = std::uint32_t(a >> 32);
    state_[2] = std::uint32_t(b);
    state_[3] = std::uint32_t(b >> 32);
    // The all-zero state would repeat zeros forever.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits fill a float's significand exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return float(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
    const float lo = math::Min(a, b);
    const float hi = math::Max(a, b);
    // Clamped because a + (b - a) * t can round just past either end.
    return math::Clamp(a + (b - a) * Value(), lo, hi);
}

int Random::RangeInt(int a, int b) {
    if (b <= a) return a;
    const std::uint32_t span = std::uint32_t(std::int64_t(b) - std::int64_t(a));
    // Multiply-shift with rejection of the biased low part (Lemire).
    std::uint64_t product = std::uint64_t(NextUInt()) * span;
    std::uint32_t low = std::uint32_t(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = std::uint64_t(NextUInt()) * span;
            low = std::uint32_t(product);
        }
    }
    return int(std::int64_t(a) + std::int64_t(product >> 32));
}

} // namespace eng
