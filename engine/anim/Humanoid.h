#pragma once

#include "engine/anim/HumanoidBones.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <array>

namespace eng {

class SceneObject;
class Transform;

/// The colours of a built humanoid's limbs.
struct HumanoidLook {
    Color color{0.30f, 0.34f, 0.26f, 1.0f};     ///< clothes: torso, arms, legs, feet
    Color skinColor{0.62f, 0.68f, 0.55f, 1.0f}; ///< head, neck, hands
};

/// Builds a humanoid skeleton under `model`: one child object per bone, named after it (HumanBoneName), nested as
/// HumanBoneParent says, in the rest pose for `height` metres (HumanBoneRestPosition; local rotations identity, scale
/// one), on the model's layer. With `look`, every bone also gets a child "<Bone>Limb" with a ShapeRenderer that shows
/// it (HumanBoneLimb). Returns the bones' transforms by HumanBone.
std::array<Transform*, HUMAN_BONE_COUNT> BuildHumanoidSkeleton(SceneObject& model, float height,
                                                               const HumanoidLook* look = nullptr);

/// Makes its object a humanoid model: the bones a ragdoll, an animator and inverse kinematics find through Bone().
/// When created it adopts the skeleton already below its object (a child named "Hips" and the bones under it, found
/// by name: a clone, or a skeleton written out in a scene file), otherwise it builds one for `height`, with limb
/// shapes when `limbs` holds. A height out of range is a warning naming the object, and the default is used.
class Humanoid : public Component {
public:
    static constexpr float DEFAULT_HEIGHT = 1.8f;
    static constexpr float MIN_HEIGHT = 0.1f;
    static constexpr float MAX_HEIGHT = 100.0f;

    /// Standing height in metres, feet to the top of the head.
    float height = DEFAULT_HEIGHT;
    /// Whether a built skeleton gets limb shapes, so the body is seen.
    bool limbs = true;
    Color color = HumanoidLook{}.color;
    Color skinColor = HumanoidLook{}.skinColor;

    template <class V> void Fields(V& v) {
        v("height", height);
        v("limbs", limbs);
        v("color", color);
        v("skinColor", skinColor);
    }

    Humanoid() = default;
    /// For code that adds one to an active object: the skeleton is built at once, at this height.
    explicit Humanoid(float heightMetres) : height(heightMetres) {}

    void OnCreated() override;

    /// The bone's transform; null before the component is created, for a bone the adopted skeleton lacks, or once
    /// the bone's object is destroyed.
    Transform* Bone(HumanBone bone) const;
    /// Whether every bone is there.
    bool IsComplete() const;

private:
    /// Takes the bones below the object by name; false when there is no skeleton to take.
    bool Adopt();

    std::array<Ref<Transform>, HUMAN_BONE_COUNT> bones_;
};

} // namespace eng
