#pragma once

#include "engine/anim/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Animator;
class ParameterTable;

/// An event that playback passed during an evaluation, kept until the animator delivers it after the frame's
/// evaluation and IK passes (so no receiver sees a half-evaluated pose). The clip is held, so the event stays
/// good even when a receiver tears the graph down.
struct FiredAnimationEvent {
    std::shared_ptr<const AnimationClip> clip;
    const AnimationClip::Event* event = nullptr;
    float weight = 0.0f;
};

/// What one evaluation of a graph for an animator carries down the nodes.
struct AnimEvalContext {
    /// Whose parameters controller nodes read (and whose triggers their transitions consume); may be null.
    Animator* animator = nullptr;
    /// Where passed events go; null to drop them.
    std::vector<FiredAnimationEvent>* events = nullptr;
    /// One bit per controller layer index that asked for an IK pass and counted this frame.
    std::uint32_t ikLayers = 0;
};

} // namespace eng
