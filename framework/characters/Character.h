#pragma once

#include "framework/characters/CharacterAnimator.h"
#include "framework/characters/CharacterLocomotion.h"

#include "framework/core/IGameSave.h"
#include "framework/variables/GlobalID.h"

#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ControllerHit.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Tavrin::Characters {

/// An actor that walks, jumps and can go limp. It owns its locomotion (which moves the capsule controller on
/// its object every frame), finds its CharacterAnimator on the same object when it wakes, publishes a State
/// record each frame, raises bound events for jumps, landings, dashes, steps and changes of controllability,
/// pushes loose physics bodies it runs into, and saves its position and rotation as "character:{gid}" when
/// `save` is set.
///
/// For now ragdoll mode has no simulated body: switching to it turns off the capsule controller and the model's
/// animator and detaches the model, which is laid on its back about the character's feet in place of a fall;
/// switching back re-attaches it in the pose it had before.
class Character : public Tavrin::Variables::GlobalID, public Tavrin::Core::IGameSave, public eng::ControllerHooks {
public:
    /// Used by the player character when there is no main camera.
    static constexpr const char* ERR_NOCAM = "No Main Camera found.";

    /// The movement state of the last frame, written by the locomotion, read by the animator, conditions and
    /// actions. The flags are floats so an animator can damp them as blend values.
    struct State {
        /// The body's velocity in its own axes (x right, y up, z forward), metres per second.
        eng::Vector3 forwardSpeed;
        /// atan2(local x, local z) of that velocity, radians.
        float sidesSpeed = 0.0f;
        /// The active locomotion system's turn value.
        float pivotSpeed = 0.0f;
        /// Written by nothing; kept with the record.
        bool targetLock = false;
        float isGrounded = 1.0f;
        float isSliding = 0.0f;
        float isDashing = 0.0f;
        /// World vertical velocity, metres per second.
        float verticalSpeed = 0.0f;
        /// The ground normal last touched.
        eng::Vector3 normal;
    };

    /// The saved record: world position and rotation.
    struct SaveData {
        static constexpr std::string_view RECORD_NAME = "Character.SaveData";

        eng::Vector3 position;
        eng::Quaternion rotation = eng::Quaternion::identity;

        template <class V> void Fields(V& v) {
            v("position", position);
            v("rotation", rotation);
        }
    };

    /// A position carried across a scene load (by the player character).
    struct OnLoadSceneData {
        bool active = false;
        eng::Vector3 position;
        eng::Quaternion rotation = eng::Quaternion::identity;

        OnLoadSceneData() = default;
        OnLoadSceneData(eng::Vector3 position_, eng::Quaternion rotation_)
            : active(true), position(position_), rotation(rotation_) {}
        void Consume() { active = false; }
    };

    /// Raised with the jump-chain index before it grows (0 for the first jump from the ground).
    class JumpEvent : public eng::BoundEvent<std::int32_t> {};
    /// Raised with the vertical speed at touch-down (negative when falling).
    class LandEvent : public eng::BoundEvent<float> {};
    /// Raised after a dash starts.
    class DashEvent : public eng::BoundEvent<> {};
    /// Raised by the animation's step events when a foot touches the ground.
    class StepEvent : public eng::BoundEvent<STEP> {};
    /// Raised when controllability changes.
    class IsControllableEvent : public eng::BoundEvent<bool> {};

    /// Movement settings and the commands that steer the character.
    CharacterLocomotion characterLocomotion;
    /// The last computed movement state.
    State characterState;
    /// Found on the same object when the character wakes; may be absent.
    eng::Ref<CharacterAnimator> animator;
    JumpEvent onJump;
    LandEvent onLand;
    DashEvent onDash;
    StepEvent onStep;
    IsControllableEvent onIsControllable;
    /// Whether the character registers with the save/load manager.
    bool save = false;
    /// Position and rotation when the character woke: what ResetData returns to.
    SaveData initSaveData;

    template <class V> void Fields(V& v) {
        v("characterLocomotion", characterLocomotion);
        v("onJump", onJump);
        v("onLand", onLand);
        v("onDash", onDash);
        v("onStep", onStep);
        v("onIsControllable", onIsControllable);
        v("save", save);
    }

    Character();
    ~Character() override;

    /// The last computed movement state.
    const State& GetCharacterState() const { return characterState; }
    /// The animator found when the character woke, or null.
    CharacterAnimator* GetCharacterAnimator() const { return animator.Get(); }
    /// Whether player input may steer the character.
    bool IsControllable() const { return characterLocomotion.isControllable; }
    /// Whether the character is in ragdoll mode.
    /// True from the fall until a ragdoll has stood up again (its state is Normal), so nothing steers a body
    /// that is still getting up.
    bool IsRagdoll() const;
    /// Whether the state reads grounded (isGrounded approximately 1).
    bool IsGrounded() const;
    /// 0 idle (no speed), 1 walking, 2 running (can run and faster than half the run speed).
    std::int32_t GetCharacterMotion() const;

    /// Jumps with the locomotion's jumpForce in the next frame.
    void Jump();
    /// Jumps with `force` in the next frame.
    void Jump(float force);
    /// A routine that waits `seconds` of game time, then jumps with `force` and tells the animator the new chain
    /// count when the jump is accepted. Jump starts it on the character's own object.
    eng::Routine DelayJump(float seconds, float force);
    /// Dashes unless the locomotion is busy; tells the animator and raises onDash. False when refused.
    bool Dash(eng::Vector3 direction, float impulse, float duration, float drag);
    /// The locomotion's curve-driven movement.
    void RootMovement(float impulse, float duration, float gravityInfluence, const eng::AnimationCurve& acForward,
                      const eng::AnimationCurve& acSides, const eng::AnimationCurve& acVertical);

    /// Switches ragdoll mode on (`active`) or off; nothing when already in the requested mode. Going limp turns
    /// off the capsule controller and the model's engine animator, marks the locomotion busy and detaches the
    /// model from the character, laid down; going back re-attaches the model where it hung, in its former local
    /// pose and turns them on again. `autoStand` (stand up once the body rests) has no effect while there is no
    /// simulated body.
    void SetRagdoll(bool active, bool autoStand);

    /// "character:{gid}".
    std::string GetUniqueName() override;
    /// The identifier the unique name is made of: `gid` (the player character has its own).
    virtual std::string GetUniqueCharacterID();
    /// The SaveData record type.
    const Tavrin::Core::SaveRecordType& GetSaveDataType() override;
    /// A SaveData of the current world position and rotation.
    std::any GetSaveData() override;
    /// Back to the position and rotation the character woke with.
    void ResetData() override;
    /// Takes a SaveData's position and rotation; anything else is ignored.
    void OnLoad(const std::any& generic) override;

    /// Wakes: identifier, animator, locomotion, the start record, and the save registration when `save` is set.
    void OnCreated() override;
    /// The locomotion's frame, unless the character lies as a ragdoll.
    void OnUpdate() override;
    /// The push rule: what the capsule runs into on walls and slopes (5 to 90 degrees from up) is pushed with
    /// pushForce × the controller's velocity / the fixed step; ground touched below 90 degrees becomes the
    /// terrain normal. The velocity is the one the character came into this frame's move with (its last move's):
    /// the move that meets a crate is cut short by it, and its own velocity would hardly push at all.
    void OnControllerHit(const eng::ControllerHit& hit) override;

private:
    /// Finds the animator and sets up the locomotion.
    void CharacterAwake();
    /// Puts the character's object at `position` and `rotation`.
    void Place(eng::Vector3 position, eng::Quaternion rotation);

    eng::Vector3 incomingVelocity_; // the controller's velocity before this frame's move
    bool ragdoll_ = false;
    eng::Ref<eng::Transform> detachedModel_; // the model taken off the character while it lies as a ragdoll
    eng::Ref<eng::Transform> modelParent_;   // where it hung, and its local pose there, to stand it up again
    eng::Vector3 modelPosition_;
    eng::Quaternion modelRotation_;
};

} // namespace Tavrin::Characters
