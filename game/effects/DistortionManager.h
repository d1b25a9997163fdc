#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class RenderCommandList;
} // namespace eng

class DistortionEffect;

/// The distortion sources, in the order they registered. One per run, made on first access; a new World starts
/// without one.
class DistortionManager {
public:
    static DistortionManager& Instance();

    /// Appends `distortionEffect`.
    void Register(DistortionEffect& distortionEffect);
    /// Removes `distortionEffect` (its first entry); nothing when it is not there.
    void Deregister(DistortionEffect& distortionEffect);
    /// One draw per registered effect, in list order: its Renderer with its Material (destroyed ones skipped).
    void PopulateCommandBuffer(eng::RenderCommandList& commandBuffer) const;

    const std::vector<eng::Ref<DistortionEffect>>& Effects() const { return _distortionEffects; }

private:
    std::vector<eng::Ref<DistortionEffect>> _distortionEffects;
};
