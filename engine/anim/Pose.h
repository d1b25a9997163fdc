#pragma once

#include "engine/anim/HumanoidBones.h"
#include "engine/math/Quaternion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class AvatarMask;

/// Curves one pose carries at most; further curves of a blend are dropped.
inline constexpr std::size_t MAX_POSE_CURVES = 16;

/// One named float a clip drives ("IK_leftFoot"), by the hash of its name; `name` points into the clip that
/// made it, which outlives the evaluation.
struct PoseCurve {
    std::int32_t hash = 0;
    float value = 0.0f;
    const std::string* name = nullptr;
};

/// A humanoid pose: each bone's local rotation relative to its rest rotation (the model's, so identity is the
/// rest pose), how far the hips are raised above their rest height (a fraction of the avatar's height, negative
/// is lower), and the curve values of the clips that made it. Plain data of fixed size: evaluation keeps poses
/// on the stack and allocates nothing.
struct Pose {
    std::array<Quaternion, HUMAN_BONE_COUNT> rotations;
    float rootHeight = 0.0f;
    std::array<PoseCurve, MAX_POSE_CURVES> curves;
    std::uint8_t curveCount = 0;

    /// The rest pose without curves.
    void SetRest();
    /// The curve of that hash, or null.
    const PoseCurve* FindCurve(std::int32_t hash) const;
    /// Sets a curve, adding it when the pose has room.
    void SetCurve(std::int32_t hash, float value, const std::string* name);
};

/// Weighted sum of poses, for mixers and blend trees: Add each input with its weight, then Finish. Rotations are
/// summed on one hemisphere and normalised; a total weight below 1 is filled up with the rest pose, a larger one
/// is normalised. A curve takes the weighted mean over the inputs that have it.
class PoseAccumulator {
public:
    PoseAccumulator();
    void Add(const Pose& pose, float weight);
    /// Total weight added so far.
    float TotalWeight() const { return total_; }
    void Finish(Pose& out) const;

private:
    std::array<Quaternion, HUMAN_BONE_COUNT> sum_;
    float root_ = 0.0f;
    float total_ = 0.0f;
    std::array<PoseCurve, MAX_POSE_CURVES> curves_;
    std::array<float, MAX_POSE_CURVES> curveWeights_;
    std::uint8_t curveCount_ = 0;
};

/// Lays `layer` over `base` with `weight` (0 to 1) on the bones of `mask` (every bone when null): an override
/// layer blends towards the layer's rotations, an additive one turns the base by the layer's rotations (their
/// difference from rest) scaled by the weight. The hips height belongs to the Hips bone. Curves of the layer
/// override the base's by the same weight, whatever the mask.
void BlendLayer(Pose& base, const Pose& layer, float weight, const AvatarMask* mask, bool additive);

} // namespace eng
