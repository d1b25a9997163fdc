#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

class AnimationClip;

/// An event of a clip, as its receiver gets it: what the clip says (the receiver's name, the time in the clip and
/// the three parameters) and how much the clip counted when playback passed it: its weight in the blend, the
/// product of the weights on the way from the animator's output down to the clip (1 for a clip that plays alone;
/// the input weights of mixers and layers, the weight of its state in a cross-fade, its share of a blend tree).
/// Valid during the call only.
struct AnimationEvent {
    std::string_view functionName;
    float time = 0.0f;
    float floatParameter = 0.0f;
    std::int32_t intParameter = 0;
    std::string_view stringParameter;
    const AnimationClip* clip = nullptr;
    float weight = 0.0f;
};

} // namespace eng
