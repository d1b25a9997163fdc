/*
 * Ties a character's locomotion, animator, physics contacts, ragdoll mode and saved pose together.
 * On creation it finds the animator, sets up the locomotion and records the starting pose; after
 * that each update runs the locomotion unless the character is limp. Jumps and dashes go to the
 * locomotion first, and the animator hears of them only once they are accepted. SetRagdoll has two
 * routes, one driving an initialized CharacterRagdoll and one that lays the model down itself, and
 * both share the references used to re-attach the model.
 */
#include "framework/characters/Character.h"

#include "framework/characters/CharacterRagdoll.h"
#include "framework/core/SaveLoadManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <cmath>

namespace Tavrin::Characters {

Character::Character() = default;
Character::~Character() = default;

void Character::OnCreated() {
    GlobalID::OnCreated();
    CharacterAwake();
    const eng::Transform& self = GetTransform();
    // Recorded before the save registration, so a pose restored in the course of registering could
    // not become the one ResetData returns to.
    initSaveData.position = self.Position();
    initSaveData.rotation = self.Rotation();
    if (save)
        if (Tavrin::Core::SaveLoadManager* saves = Tavrin::Core::SaveLoadManager::Instance())
            saves->Initialize(this, static_cast<std::int32_t>(Tavrin::Core::SaveLoadManager::Priority::Normal), false);
}

void Character::CharacterAwake() {
    animator = eng::Ref<CharacterAnimator>(Object().GetComponent<CharacterAnimator>());
    characterLocomotion.Setup(*this);
}

void Character::OnUpdate() {
    if (IsRagdoll()) return;
    // Has to be read before Update moves the capsule, since OnControllerHit pushes with this
    // value.
    if (const eng::CharacterController* controller = characterLocomotion.characterController.Get())
        incomingVelocity_ = controller->Velocity();
    characterLocomotion.Update();
}

bool Character::IsGrounded() const {
    // The flag is a float that may be blended, so an in-between value such as 0.5 reads as not
    // grounded.
    return eng::math::Approximately(characterState.isGrounded, 1.0f);
}

std::int32_t Character::GetCharacterMotion() const {
    // The magnitude covers all three axes, so rising or falling on the spot also counts as motion.
    const float speed = characterState.forwardSpeed.Magnitude();
    if (eng::math::Approximately(speed, 0.0f)) return 0;
    // With a runSpeed of 4, a speed of 2.5 gives 2, while exactly 2 still gives 1.
    if (characterLocomotion.canRun && speed > characterLocomotion.runSpeed * 0.5f) return 2;
    return 1;
}

void Character::Jump() {
    Jump(characterLocomotion.jumpForce);
}

void Character::Jump(float force) {
    // Even an immediate jump goes through the routine, with a wait of 0 seconds, so the caller
    // cannot learn here whether it was accepted.
    StartRoutine(DelayJump(0.0f, force));
}

eng::Routine Character::DelayJump(float seconds, float force) {
    co_yield eng::WaitSeconds{static_cast<double>(seconds)};
    const std::int32_t chain = characterLocomotion.Jump(force);
    // A negative chain means the locomotion refused the jump, and the animator is then not told.
    if (chain >= 0)
        if (CharacterAnimator* characterAnimator = animator.Get()) characterAnimator->Jump(chain);
}

bool Character::Dash(eng::Vector3 direction, float impulse, float duration, float drag) {
    // A refused dash changes nothing: no movement, no animation, no event.
    if (characterLocomotion.isBusy) return false;
    characterLocomotion.Dash(direction, impulse, duration, drag);
    if (CharacterAnimator* characterAnimator = animator.Get()) characterAnimator->Dash();
    onDash.Invoke();
    return true;
}

void Character::RootMovement(float impulse, float duration, float gravityInfluence,
                             const eng::AnimationCurve& acForward, const eng::AnimationCurve& acSides,
                             const eng::AnimationCurve& acVertical) {
    characterLocomotion.RootMovement(impulse, duration, gravityInfluence, acForward, acSides, acVertical);
}

void Character::OnControllerHit(const eng::ControllerHit& hit) {
    const float pushForce = characterLocomotion.pushForce;
    if (pushForce < eng::math::EPSILON) return;
    // The angle is 0 on a flat floor, 90 at an upright wall and 180 under a ceiling. A wall at
    // exactly 90 can still be pushed but does not become the terrain normal.
    const float angle = eng::Vector3::Angle(hit.normal, eng::Vector3::up);
    if (angle < 90.0f) characterLocomotion.terrainNormal = hit.normal;
    // Walls and slopes only: what the character stands on squarely, and ceilings, are not pushed.
    if (angle < 5.0f || angle > 90.0f || hit.collider == nullptr) return;
    eng::RigidBody* body = hit.collider->AttachedBody();
    // Kinematic bodies do not respond to forces, and a collider without a body has nothing to
    // push.
    if (body == nullptr || body->isKinematic) return;
    const float step = GetWorld().GetTime().fixedDeltaTime;
    // Dividing by the step makes the push over one fixed step independent of its length: speed 3,
    // pushForce 2 and a step of 0.02 give a force of 300, an impulse of 6. Applied at the contact
    // point, it can also turn the body.
    body->AddForceAtPosition(incomingVelocity_ * pushForce / step, hit.point, eng::ForceMode::Force);
}

bool Character::IsRagdoll() const {
    // An initialized ragdoll component decides by its own state, because ragdoll_ already turns
    // false when standing up is requested, before the body is back to Normal.
    if (const CharacterRagdoll* ragdoll = Object().GetComponent<CharacterRagdoll>();
        ragdoll != nullptr && ragdoll->IsInitialized())
        return ragdoll->GetState() != CharacterRagdoll::State::Normal;
    return ragdoll_;
}

void Character::SetRagdoll(bool active, bool autoStand) {
    CharacterRagdoll* ragdoll = Object().GetComponent<CharacterRagdoll>();
    if (ragdoll && ragdoll->Initialize(false)) {
        // Compared with the component's state and not with ragdoll_, so going limp again is
        // ignored while the body is still getting up.
        if (active == (ragdoll->GetState() != CharacterRagdoll::State::Normal)) return;
        if (auto* capsule = characterLocomotion.characterController.Get()) capsule->SetEnabled(!active);
        eng::Animator* model = nullptr;
        if (CharacterAnimator* characterAnimator = animator.Get()) model = characterAnimator->animator.Get();
        if (model) model->SetEnabled(!active);
        eng::Transform& self = GetTransform();
        if (active) {
            ragdoll->Ragdoll(true, autoStand);
            // The bodies fall in the world: a model left below the character would be dragged by its root.
            if (model && &model->GetTransform() != &self && model->GetTransform().IsChildOf(self)) {
                eng::Transform& body = model->GetTransform();
                // The old parent is held as a Ref because it may be destroyed during the fall; the
                // character's own transform then takes its place.
                modelParent_ = eng::Ref<eng::Transform>(body.Parent());
                body.SetParent(nullptr, true);
                detachedModel_ = eng::Ref<eng::Transform>(&body);
            }
        } else {
            // The model goes back under the character before the ragdoll is told to stand up. No
            // local pose is restored on this route, unlike the one below.
            if (eng::Transform* detached = detachedModel_.Get()) {
                eng::Transform* parent = modelParent_.Get();
                detached->SetParent(parent ? parent : &self, true);
            }
            detachedModel_.Reset();
            modelParent_.Reset();
            ragdoll->Ragdoll(false, autoStand);
        }
        ragdoll_ = active;
        return;
    }

    // From here on there is no usable ragdoll component, and ragdoll_ alone holds the mode.
    if (active == ragdoll_) return;

    if (eng::CharacterController* capsule = characterLocomotion.characterController.Get()) capsule->SetEnabled(!active);
    eng::Animator* model = nullptr;
    if (CharacterAnimator* characterAnimator = animator.Get()) model = characterAnimator->animator.Get();
    if (model) model->SetEnabled(!active);

    eng::Transform& self = GetTransform();
    if (active) {
        ragdoll_ = true;
        // While this is set Dash is refused; the route through the component leaves it alone.
        characterLocomotion.isBusy = true;
        // Only a model below the character is taken off; one on the character's own object stays.
        if (model && &model->GetTransform() != &self && model->GetTransform().IsChildOf(self)) {
            eng::Transform& body = model->GetTransform();
            modelParent_ = eng::Ref<eng::Transform>(body.Parent());
            // The local pose must be read before the detach below, after which it would no longer
            // be relative to the old parent.
            modelPosition_ = body.LocalPosition();
            modelRotation_ = body.LocalRotation();
            body.SetParent(nullptr, true);
            // Without a simulated body, the fall is a quarter turn backwards about the feet.
            body.RotateAround(self.Position(), self.Right(), -90.0f);
            detachedModel_ = eng::Ref<eng::Transform>(&body);
        }
    } else {
        if (eng::Transform* detached = detachedModel_.Get()) {
            eng::Transform* parent = modelParent_.Get();
            // Here the attach passes false, as the saved local position and rotation are set
            // explicitly right after it.
            detached->SetParent(parent ? parent : &self, false);
            detached->SetLocalPosition(modelPosition_);
            detached->SetLocalRotation(modelRotation_);
        }
        detachedModel_.Reset();
        modelParent_.Reset();
        characterLocomotion.isBusy = false;
        ragdoll_ = false;
    }
}

std::string Character::GetUniqueName() {
    // The identifier comes from a virtual call, so a subclass changes only the part after the
    // prefix; a gid of "a1" gives "character:a1".
    return "character:" + GetUniqueCharacterID();
}

std::string Character::GetUniqueCharacterID() {
    return gid;
}

const Tavrin::Core::SaveRecordType& Character::GetSaveDataType() {
    return Tavrin::Core::SaveRecordType::Of<SaveData>();
}

std::any Character::GetSaveData() {
    const eng::Transform& self = GetTransform();
    // The any must hold exactly SaveData, the type GetSaveDataType reports and OnLoad casts to.
    return SaveData{self.Position(), self.Rotation()};
}

void Character::ResetData() {
    Place(initSaveData.position, initSaveData.rotation);
}

void Character::OnLoad(const std::any& generic) {
    // The pointer form of any_cast yields null for another type instead of throwing, so a foreign
    // record leaves the character where it is.
    if (const auto* data = std::any_cast<SaveData>(&generic)) Place(data->position, data->rotation);
}

void Character::Place(eng::Vector3 position, eng::Quaternion rotation) {
    // Writes the transform directly, without going through the locomotion.
    GetTransform().SetPositionAndRotation(position, rotation);
}

} // namespace Tavrin::Characters
