/*
 * Describes the humanoid's proportions once, as fractions of its height, and answers questions
 * about names, parents, rest positions and limb shapes from that. The public functions multiply by
 * the height last, so the same numbers serve every size. Capsule limbs are derived from the joint
 * positions in the table, while boxes and the head have their sizes written out. The enum's
 * registered names come from the same table.
 */
#include "engine/anim/HumanoidBones.h"

#include <array>

namespace eng {

namespace {

struct BoneInfo {
    std::string_view name;
    HumanBone parent;
    Vector3 rest; // model space, fractions of the height
};

// The left side is at -x: the model faces +z with y up in a left-handed frame, so its right hand is at +x.
constexpr float SHOULDER = 0.125f, HIP = 0.055f;
// Indexed by HumanBone, so the rows must keep the enum's order, with each parent above its
// children. A row left out at the end still compiles and would give a bone with an empty name and
// Hips, the zero value, as parent.
constexpr std::array<BoneInfo, HUMAN_BONE_COUNT> BONES = {{
    {"Hips", HumanBone::Count, {0, 0.55f, 0}},
    {"Spine", HumanBone::Hips, {0, 0.62f, 0}},
    {"Chest", HumanBone::Spine, {0, 0.72f, 0}},
    {"Neck", HumanBone::Chest, {0, 0.845f, 0}},
    {"Head", HumanBone::Neck, {0, 0.88f, 0}},
    {"LeftUpperArm", HumanBone::Chest, {-SHOULDER, 0.815f, 0}},
    {"LeftLowerArm", HumanBone::LeftUpperArm, {-SHOULDER, 0.63f, 0}},
    {"LeftHand", HumanBone::LeftLowerArm, {-SHOULDER, 0.485f, 0}},
    {"RightUpperArm", HumanBone::Chest, {SHOULDER, 0.815f, 0}},
    {"RightLowerArm", HumanBone::RightUpperArm, {SHOULDER, 0.63f, 0}},
    {"RightHand", HumanBone::RightLowerArm, {SHOULDER, 0.485f, 0}},
    {"LeftUpperLeg", HumanBone::Hips, {-HIP, 0.52f, 0}},
    {"LeftLowerLeg", HumanBone::LeftUpperLeg, {-HIP, 0.285f, 0}},
    {"LeftFoot", HumanBone::LeftLowerLeg, {-HIP, 0.04f, 0}},
    {"RightUpperLeg", HumanBone::Hips, {HIP, 0.52f, 0}},
    {"RightLowerLeg", HumanBone::RightUpperLeg, {HIP, 0.285f, 0}},
    {"RightFoot", HumanBone::RightLowerLeg, {HIP, 0.04f, 0}},
}};

// Null for Count and anything else outside the table; negative values turn into huge indices and
// fail the same test.
const BoneInfo* Info(HumanBone bone) {
    const auto i = static_cast<std::size_t>(bone);
    return i < HUMAN_BONE_COUNT ? &BONES[i] : nullptr;
}

/// A capsule from the bone's joint down to the next one, `thickness` across (fractions of the height).
HumanLimb Segment(HumanBone bone, HumanBone next, float thickness, bool skin = false) {
    // Neither lookup is checked, so both arguments must be real bones. The capsule stands along y
    // and is not turned, which fits because each pair used here lies one joint straight above the
    // other.
    const Vector3 span = Info(next)->rest - Info(bone)->rest;
    // For the upper arm the span is 0.815 - 0.63 = 0.185; with a thickness of 0.045 the capsule is
    // 0.23 long, centred 0.0925 below the shoulder.
    const float length = span.Magnitude();
    // Caps centred on the two joints, so consecutive segments meet without a gap.
    return {Shape::Capsule, span * 0.5f, {thickness, length + thickness, thickness}, skin};
}

HumanLimb Unscaled(HumanBone bone) {
    using B = HumanBone;
    switch (bone) {
    // The torso boxes are sized to close up: hips reach from 0.495 to 0.615 of the height, spine
    // from 0.615 to 0.725, chest from 0.715 to 0.845, where the neck starts.
    case B::Hips:
        return {Shape::Box, {0, 0.005f, 0}, {0.17f, 0.12f, 0.11f}, false};
    case B::Spine:
        return {Shape::Box, {0, 0.05f, 0}, {0.15f, 0.11f, 0.095f}, false};
    case B::Chest:
        return {Shape::Box, {0, 0.06f, 0}, {0.2f, 0.13f, 0.11f}, false};
    case B::Neck:
        return Segment(B::Neck, B::Head, 0.045f, true);
    case B::Head:
        return {Shape::Sphere, {0, 0.06f, 0.005f}, {0.1f, 0.125f, 0.115f}, true};
    case B::LeftUpperArm:
    case B::RightUpperArm:
        // The next enum value is the next joint down the limb, so the bones of an arm or leg must
        // stay consecutive in HumanBone.
        return Segment(bone, static_cast<B>(static_cast<int>(bone) + 1), 0.045f);
    case B::LeftLowerArm:
    case B::RightLowerArm:
        return Segment(bone, static_cast<B>(static_cast<int>(bone) + 1), 0.038f);
    case B::LeftHand:
    case B::RightHand:
        return {Shape::Box, {0, -0.05f, 0}, {0.025f, 0.1f, 0.055f}, true};
    case B::LeftUpperLeg:
    case B::RightUpperLeg:
        return Segment(bone, static_cast<B>(static_cast<int>(bone) + 1), 0.075f);
    case B::LeftLowerLeg:
    case B::RightLowerLeg:
        return Segment(bone, static_cast<B>(static_cast<int>(bone) + 1), 0.058f);
    // With the ankle at 0.04, a box centred 0.02 lower and 0.04 thick puts the sole exactly on the
    // ground.
    case B::LeftFoot:
    case B::RightFoot:
        // The ankle is above the heel: the foot reaches forward from under it.
        return {Shape::Box, {0, -0.02f, 0.045f}, {0.055f, 0.04f, 0.15f}, false};
    case B::Count:
        break;
    }
    return {};
}

} // namespace

std::string_view HumanBoneName(HumanBone bone) {
    const BoneInfo* info = Info(bone);
    return info ? info->name : std::string_view{};
}

HumanBone HumanBoneParent(HumanBone bone) {
    const BoneInfo* info = Info(bone);
    return info ? info->parent : HumanBone::Count;
}

Vector3 HumanBoneRestPosition(HumanBone bone, float height) {
    const BoneInfo* info = Info(bone);
    return info ? info->rest * height : Vector3::zero;
}

HumanLimb HumanBoneLimb(HumanBone bone, float height) {
    HumanLimb limb = Unscaled(bone);
    limb.center *= height;
    limb.size *= height;
    return limb;
}

} // namespace eng

// Built once, on the first call. Count is left out, so it has no registered name.
template <> const eng::EnumInfo& eng::EnumOf<eng::HumanBone>() {
    static const EnumInfo info = [] {
        EnumInfo e{"HumanBone", {}};
        for (std::size_t i = 0; i < eng::HUMAN_BONE_COUNT; ++i)
            e.values.emplace_back(std::string(eng::HumanBoneName(static_cast<eng::HumanBone>(i))),
                                  static_cast<std::int64_t>(i));
        return e;
    }();
    return info;
}
