#include "engine/nav/BuildSettings.h"

#include <fmt/format.h>

namespace eng::nav {

namespace {

/// `value` within [lo, hi] (NaN is not).
bool Within(float value, float lo, float hi) {
    return value >= lo && value <= hi;
}

} // namespace

std::string BuildSettings::Fault() const {
    struct Rule {
        const char* name;
        float value, lo, hi;
    };
    // Bounds keep the voxel grid of a level within memory and the Recast cell counts within their integer ranges.
    const Rule rules[] = {
        {"agentRadius", agentRadius, 0.0f, 50.0f}, {"agentHeight", agentHeight, 0.01f, 50.0f},
        {"maxClimb", maxClimb, 0.0f, 50.0f},       {"maxSlope", maxSlope, 0.0f, 89.9f},
        {"cellSize", cellSize, 0.01f, 10.0f},      {"cellHeight", cellHeight, 0.01f, 10.0f},
    };
    for (const Rule& r : rules)
        if (!Within(r.value, r.lo, r.hi)) return fmt::format("{} must be between {} and {}", r.name, r.lo, r.hi);
    return {};
}

} // namespace eng::nav
