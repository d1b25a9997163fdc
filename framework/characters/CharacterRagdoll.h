#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Animator;
class CharacterJoint;
class Collider;
class FieldRanges;
class Humanoid;
class RigidBody;
class Transform;
} // namespace eng

namespace Tavrin::Characters {

class Character;
class CharacterAnimator;

/// Turns the humanoid model of the Character on its object into a rag doll and back. Once, as the character wakes
/// (by its first frame, when the model's skeleton exists; with autoInitializeRagdoll off, at its first switch), it
/// gives eleven bones of the model's Humanoid a kinematic RigidBody, a disabled collider and, but for the hips, a
/// CharacterJoint to the bone above; switching to ragdoll lets physics take the bodies, switching back lays the
/// character under the hips and blends the model from its fallen pose to its standing one over
/// SMOOTH_RAGDOLL_TRANSITION seconds. Character::SetRagdoll drives it.
///
/// The model is the object of the character's CharacterAnimator's engine Animator, and it must carry a complete
/// Humanoid; without one nothing is built and the character cannot ragdoll. The bone objects are put on the
/// "Ignore Raycast" layer, so rays with the default layers pass through the fallen body.
class CharacterRagdoll : public eng::Behavior {
public:
    enum class State : std::int32_t { Normal = 0, Ragdoll = 1, Recover = 2 };
    /// Index into the bone table; Character is not in it.
    enum class Bone : std::int32_t {
        Root = 0,
        L_Hip = 1,
        L_Knee = 2,
        R_Hip = 3,
        R_Knee = 4,
        Spine = 5,
        L_Arm = 6,
        L_Elbow = 7,
        R_Arm = 8,
        R_Elbow = 9,
        Head = 10,
        Character = 11
    };
    enum class ColliderType : std::int32_t { Box, Capsule, Sphere };

    static constexpr std::size_t BONE_COUNT = 11;
    /// Seconds the character's root takes to catch up with the fallen hips.
    static constexpr float SMOOTH_RAGDOLL_FOLLOW = 0.2f;
    /// Seconds of the blend from the fallen pose to the standing one.
    static constexpr float SMOOTH_RAGDOLL_TRANSITION = 0.75f;
    /// Keeps the horizontal part of a vector, component by component.
    static const eng::Vector3 PLANE_XZ;

    /// One simulated bone.
    struct BoneData {
        std::string name; ///< the bone object's name
        eng::Ref<eng::Transform> anchor;
        eng::Ref<eng::CharacterJoint> joint; ///< none for Root
        eng::Ref<eng::RigidBody> rigidbody;
        eng::Ref<eng::Collider> collider;
        Bone parent = Bone::Character;
        float minLimit = 0.0f; ///< degrees of twist, the joint's low and high limits
        float maxLimit = 0.0f;
        float swingLimit = 0.0f; ///< degrees of the first swing
        eng::Vector3 axis;       ///< twist axis, world space at build time
        eng::Vector3 normalAxis; ///< swing axis, world space at build time
        float radiusScale = 0.0f;
        ColliderType colliderType = ColliderType::Capsule;
        std::vector<Bone> children;
        float density = 0.1f; ///< share of the whole mass
    };

    /// A transform of the model and its pose as last recorded.
    struct HumanChunk {
        eng::Ref<eng::Transform> transform;
        eng::Vector3 localPosition;
        eng::Vector3 worldPosition;
        eng::Quaternion worldRotation;
        eng::Quaternion localRotation;

        HumanChunk() = default;
        explicit HumanChunk(eng::Transform& t);
        /// Records the transform's pose again; nothing once it is destroyed.
        void Snapshot();
    };

    /// Build the bones as the character wakes; otherwise at the first switch.
    bool autoInitializeRagdoll = true;
    /// Kilograms of the whole body, shared out by the bones' densities.
    float ragdollMass = 80.0f;
    /// Gestures played to stand up from lying face down and face up (set as triggers of the model's Animator).
    std::string standFaceDown = "StandFaceDown";
    std::string standFaceUp = "StandFaceUp";

    template <class V> void Fields(V& v) {
        v("autoInitializeRagdoll", autoInitializeRagdoll);
        v("ragdollMass", ragdollMass);
        v("standFaceDown", standFaceDown);
        v("standFaceUp", standFaceUp);
    }
    static void Ranges(eng::FieldRanges& r);

    /// Finds the character and its animator and, when asked to, builds the bones.
    void OnCreated() override;
    /// Builds the bones of a model made after this component woke (a Humanoid below the character).
    void OnFirstFrame() override;
    /// Runs Update while the state is not Normal: after the frame's updates and animation.
    void OnLateUpdate() override;

    /// Builds the bones when `forceInitialize` or when not built yet (a rebuild, meant for a standing character,
    /// replaces the bodies, colliders and joints of the bone objects). Returns whether the bones are built.
    bool Initialize(bool forceInitialize);
    /// Whether the bones are built.
    bool IsInitialized() const { return isInitialized_; }

    /// Into the rag doll (`active`) or out of it. The bodies are released or made kinematic again whatever the
    /// state; going limp from Normal stops the animator's gesture, marks the locomotion busy and hands every body
    /// the character controller's velocity; leaving from a limp state lays the character on the ground below the
    /// hips and starts the stand-up. `autoStandUp`: stand up once the hips have rested for half a second.
    /// Character::SetRagdoll calls it, after switching the capsule and animator and detaching the model.
    /// Nothing on a character whose bones cannot be built.
    void Ragdoll(bool active, bool autoStandUp);
    State GetState() const { return state_; }
    /// One step of the current state: follow the fallen hips (Ragdoll) or blend towards the standing pose
    /// (Recover). OnLateUpdate calls it.
    void Update();
    /// The horizontal direction from the middle of the knees to the head (not normalised); zero before the
    /// bones are built.
    eng::Vector3 GetRagdollDirection() const;

    /// The bone table, by Bone; empty entries until built.
    const std::array<BoneData, BONE_COUNT>& Bones() const { return bones_; }
    const BoneData& GetBone(Bone bone) const { return bones_[static_cast<std::size_t>(bone)]; }
    /// The character this ragdoll belongs to (on its object), or null.
    Character* GetCharacter() const;
    /// Game time of the last switch, and the last time the fallen hips moved faster than 0.1 m/s.
    double ChangeTime() const { return changeTime_; }
    double StableTime() const { return stableTime_; }

private:
    struct RestPose {
        eng::Vector3 localPosition;
        eng::Quaternion localRotation;
    };

    bool Build();
    void Clear();
    void ToRagdoll();
    void ToRecover();
    void RagdollStep();
    void RecoverStep();
    void SnapToGround();
    eng::Animator* ModelAnimator() const;
    /// Stand-ins for the gestures of the coming animation graph: they set and reset the named triggers.
    void CrossFadeGesture(const std::string& gesture);
    void StopGesture();
    double Now() const;

    eng::Ref<Character> character_;
    eng::Ref<CharacterAnimator> charAnimator_;
    State state_ = State::Normal;
    bool isInitialized_ = false;
    eng::Vector3 interpolation_;
    double changeTime_ = -100.0;
    double stableTime_ = -100.0;
    std::vector<HumanChunk> chunks_;
    HumanChunk rootChunk_;
    bool startRecover_ = false;
    eng::Vector3 startRecoverDirection_;
    bool autoStandUp_ = false;
    std::array<BoneData, BONE_COUNT> bones_;
    std::array<eng::RaycastHit, 10> hitBuffer_{};
    std::size_t hipsChunk_ = 0;

    // The pose the model stands in, taken when built: what the stand-up blends towards while no animation
    // writes the bones. `written*_` is what the last recover step left, to tell an animated bone from one the
    // ragdoll itself posed.
    std::vector<RestPose> chunkRest_;
    RestPose rootRest_;
    std::vector<RestPose> chunkWritten_;
    RestPose rootWritten_;
    // Scratch of the recover step, kept for its capacity.
    std::vector<RestPose> scratchLocal_;
    std::vector<std::pair<eng::Vector3, eng::Quaternion>> scratchWorld_;
};

} // namespace Tavrin::Characters
