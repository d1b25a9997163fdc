#pragma once

#include "engine/core/Fields.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

/// The bones of a humanoid model, each an object named after its value. Values are stored in scene files by name, so
/// new bones are added at the end (before Count).
enum class HumanBone : std::int32_t {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

inline constexpr std::size_t HUMAN_BONE_COUNT = static_cast<std::size_t>(HumanBone::Count);

/// The bone's name ("LeftUpperArm"), which is also the name of its object; empty for Count.
std::string_view HumanBoneName(HumanBone bone);
/// The bone it hangs from; Count for the Hips, whose parent is the model itself.
HumanBone HumanBoneParent(HumanBone bone);

/// Where the bone sits in the rest pose, in the model's space for a humanoid `height` metres tall: feet on the
/// ground (y = 0) at the model's origin, facing +z, its left towards -x, arms hanging at its sides. Proportions are
/// an adult's, fractions of the height (hips at 0.55, shoulders at 0.815, the head from 0.88 to the top).
/// Every bone's rest rotation is the model's.
Vector3 HumanBoneRestPosition(HumanBone bone, float height);

/// The shape that shows a bone: drawn by a ShapeRenderer on a child of the bone, at `center` (bone space), `size` as
/// ShapeRenderer reads it; `skin` shapes (head, neck, hands) take the skin colour, the others the clothes colour.
struct HumanLimb {
    Shape shape = Shape::Capsule;
    Vector3 center;
    Vector3 size;
    bool skin = false;
};
/// The limb of a bone for a humanoid `height` metres tall: capsules from joint to joint for arms, legs and neck,
/// boxes for the hips, spine, chest, hands and feet, a sphere stretched to a head.
HumanLimb HumanBoneLimb(HumanBone bone, float height);

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::HumanBone>();
