/*
 * Builds a physics body over a humanoid model, lets it fall, and blends it back into the animation
 * when it stands up. Initialize clears and rebuilds the colliders, rigid bodies and joints;
 * Ragdoll switches them on or off and enters the falling or the recovering state; OnLateUpdate
 * then runs that state's step until things are normal again. The bones_ array serves the physics
 * side, while chunks_, chunkRest_ and chunkWritten_ share one index per model transform and serve
 * the recovery blend. The character is marked busy from the fall until the blend has ended.
 */
#include "framework/characters/CharacterRagdoll.h"

#include "framework/characters/Character.h"
#include "framework/characters/CharacterAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/SmoothDamp.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace Tavrin::Characters {

// Scaling a vector by this drops its height and leaves the ground direction.
const eng::Vector3 CharacterRagdoll::PLANE_XZ{1.0f, 0.0f, 1.0f};

namespace {

using eng::HumanBone;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;
using Bone = CharacterRagdoll::Bone;
using ColliderType = CharacterRagdoll::ColliderType;

/// Which way a bone's twist axis points.
enum class Twist {
    Right,       ///< the hips' right
    LegForward,  ///< across the limb and the hips' forward, so that a positive twist swings the limb forward
    ArmBackward, ///< the other way round: a negative twist swings it forward
};

// One row of the build table. The radiusScale matters only to capsules, as a fraction of their
// length; boxes and the sphere take their size from the distances between joints. The density is a
// share of ragdollMass.
struct BoneLayout {
    HumanBone human;
    Bone parent;
    Twist twist;
    float minLimit, maxLimit, swingLimit;
    ColliderType collider;
    float radiusScale;
    float density;
};

// In Bone order. A CharacterJoint's positive twist turns the limb by the left-hand rule about its axis, so the
// limbs' axes are chosen to make the negative limits bend the knees back and lift the arms and forearms forward,
// and the hips' positive limit swing the legs forward, whatever pose (arms down or out) the model stands in.
constexpr std::array<BoneLayout, CharacterRagdoll::BONE_COUNT> LAYOUT = {{
    {HumanBone::Hips, Bone::Character, Twist::Right, 0, 0, 0, ColliderType::Box, 0.0f, 0.1f},
    {HumanBone::LeftUpperLeg, Bone::Root, Twist::LegForward, -20, 70, 30, ColliderType::Capsule, 0.3f, 0.1f},
    {HumanBone::LeftLowerLeg, Bone::L_Hip, Twist::LegForward, -80, 0, 0, ColliderType::Capsule, 0.25f, 0.05f},
    {HumanBone::RightUpperLeg, Bone::Root, Twist::LegForward, -20, 70, 30, ColliderType::Capsule, 0.3f, 0.1f},
    {HumanBone::RightLowerLeg, Bone::R_Hip, Twist::LegForward, -80, 0, 0, ColliderType::Capsule, 0.25f, 0.05f},
    {HumanBone::Spine, Bone::Root, Twist::Right, -20, 20, 10, ColliderType::Box, 0.25f, 0.2f},
    {HumanBone::LeftUpperArm, Bone::Spine, Twist::ArmBackward, -70, 10, 50, ColliderType::Capsule, 0.25f, 0.075f},
    {HumanBone::LeftLowerArm, Bone::L_Arm, Twist::ArmBackward, -90, 0, 0, ColliderType::Capsule, 0.25f, 0.075f},
    {HumanBone::RightUpperArm, Bone::Spine, Twist::ArmBackward, -70, 10, 50, ColliderType::Capsule, 0.25f, 0.075f},
    {HumanBone::RightLowerArm, Bone::R_Arm, Twist::ArmBackward, -90, 0, 0, ColliderType::Capsule, 0.2f, 0.075f},
    {HumanBone::Head, Bone::Spine, Twist::Right, -20, 10, 0, ColliderType::Sphere, 1.0f, 0.1f},
}};

// Bone::Character stands for what lies above the hips and has no row in the table, so it must not
// be used as an index.
constexpr std::size_t Index(Bone bone) {
    return static_cast<std::size_t>(bone);
}

// Compares magnitudes, so (0.1, -0.8, 0.3) gives 1. Ties go to the earlier axis, and a zero vector
// gives 0.
int LargestAxis(Vector3 v) {
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    if (ax >= ay && ax >= az) return 0;
    return ay >= az ? 1 : 2;
}

Vector3 UnitAxis(int axis, float sign = 1.0f) {
    Vector3 v;
    v[axis] = sign < 0.0f ? -1.0f : 1.0f;
    return v;
}

/// The signed unit axis nearest to `v`.
Vector3 Snap(Vector3 v) {
    // For example (0.2, -0.9, 0.1) becomes (0, -1, 0); a zero vector becomes +x.
    const int axis = LargestAxis(v);
    return UnitAxis(axis, v[axis]);
}

/// Every transform below `root`, parents before children, in sibling order.
void Descendants(Transform& root, std::vector<Transform*>& out) {
    // Children are pushed in reverse so that the first sibling is on top of the stack. A root with
    // children A and B, where A has a child C, yields A, C, B.
    std::vector<Transform*> stack(root.Children().rbegin(), root.Children().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(t);
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

/// Removes what an earlier build (or the copy of a built model) left on a bone object.
void ClearBoneObject(eng::SceneObject& object) {
    eng::World& world = object.GetWorld();
    // Joints go before the bodies they connect. The collider search uses the base type, so boxes,
    // capsules and spheres are found alike, including ones the build did not add.
    for (auto* joint : object.GetComponents<eng::CharacterJoint>())
        world.Destroy(*joint);
    for (auto* collider : object.GetComponents<eng::Collider>())
        world.Destroy(*collider);
    for (auto* body : object.GetComponents<eng::RigidBody>())
        world.Destroy(*body);
}

} // namespace

CharacterRagdoll::HumanChunk::HumanChunk(eng::Transform& t) : transform(&t) {
    Snapshot();
}

// Keeps the pose in both spaces: RecoverStep compares local rotations but blends bones from their
// world pose. When the transform is gone, the old values stay.
void CharacterRagdoll::HumanChunk::Snapshot() {
    const Transform* t = transform.Get();
    if (!t) return;
    localPosition = t->LocalPosition();
    localRotation = t->LocalRotation();
    worldPosition = t->Position();
    worldRotation = t->Rotation();
}

void CharacterRagdoll::Ranges(eng::FieldRanges& r) {
    // Keeps the mass above zero, so the bodies get a positive mass from their share of it.
    r.AtLeast("ragdollMass", 0.001f);
}

void CharacterRagdoll::OnCreated() {
    character_ = Object().GetComponent<Character>();
    charAnimator_ = Object().GetComponent<CharacterAnimator>();
    // May fail when the model, its animator or its humanoid is not in place yet; OnFirstFrame then
    // tries once more.
    if (autoInitializeRagdoll) Initialize(false);
}

void CharacterRagdoll::OnFirstFrame() {
    if (autoInitializeRagdoll && !isInitialized_) Initialize(false);
}

void CharacterRagdoll::OnLateUpdate() {
    // Runs late in the frame because RecoverStep compares and blends with the pose the animation
    // has just written.
    if (state_ != State::Normal) Update();
}

Character* CharacterRagdoll::GetCharacter() const {
    return character_.Get();
}

double CharacterRagdoll::Now() const {
    return GetWorld().GetTime().time;
}

eng::Animator* CharacterRagdoll::ModelAnimator() const {
    const CharacterAnimator* animator = charAnimator_.Get();
    return animator ? animator->animator.Get() : nullptr;
}

bool CharacterRagdoll::Initialize(bool forceInitialize) {
    // An existing build counts as success. After a failed build the flag stays false, so Ragdoll
    // tries again on its next call.
    if (!forceInitialize && isInitialized_) return true;
    Clear();
    isInitialized_ = Build();
    return isInitialized_;
}

void CharacterRagdoll::Clear() {
    for (BoneData& bone : bones_) {
        // The parts are removed through the anchors, so this has to happen before the entry is
        // reset and the anchor forgotten.
        if (eng::SceneObject* object = bone.anchor ? &bone.anchor->Object() : nullptr) ClearBoneObject(*object);
        bone = BoneData{};
    }
    chunks_.clear();
    chunkRest_.clear();
    chunkWritten_.clear();
    rootChunk_ = HumanChunk{};
    isInitialized_ = false;
}

bool CharacterRagdoll::Build() {
    eng::Animator* animator = ModelAnimator();
    const eng::Humanoid* humanoid = animator ? animator->Object().GetComponent<eng::Humanoid>() : nullptr;
    if (!humanoid) return false;
    // The bones are checked before anything is changed, so a model that lacks one of them is left
    // without a half-built ragdoll.
    for (const BoneLayout& layout : LAYOUT)
        if (!humanoid->Bone(layout.human)) return false;

    // A pass of its own, because the shapes below measure distances to other bones and need the
    // anchors and child lists complete. The hips end up with both thighs and the spine as
    // children, the spine with both upper arms and the head.
    for (std::size_t i = 0; i < BONE_COUNT; ++i) {
        const BoneLayout& layout = LAYOUT[i];
        BoneData& bone = bones_[i];
        Transform& anchor = *humanoid->Bone(layout.human);
        // Clear reaches only bones this object has recorded; a copied model can carry parts it
        // knows nothing of.
        ClearBoneObject(anchor.Object());
        bone.name = anchor.Object().Name();
        bone.anchor = &anchor;
        bone.parent = layout.parent;
        bone.minLimit = layout.minLimit;
        bone.maxLimit = layout.maxLimit;
        bone.swingLimit = layout.swingLimit;
        bone.radiusScale = layout.radiusScale;
        bone.colliderType = layout.collider;
        bone.density = layout.density;
        if (layout.parent != Bone::Character) bones_[Index(layout.parent)].children.push_back(static_cast<Bone>(i));
    }

    const Transform& hips = *bones_[Index(Bone::Root)].anchor;
    const Vector3 right = hips.Right(), up = hips.Up(), forward = hips.Forward();
    auto at = [this](Bone b) { return bones_[Index(b)].anchor->Position(); };

    for (std::size_t i = 0; i < BONE_COUNT; ++i) {
        BoneData& bone = bones_[i];
        Transform& t = *bone.anchor;
        eng::SceneObject& object = t.Object();
        const auto self = static_cast<Bone>(i);
        Vector3 limb; // world direction the capsule runs along, for the limbs' twist axes

        switch (bone.colliderType) {
        case ColliderType::Capsule: {
            // A thigh or upper arm reaches to its one child. A shin or forearm has none, so its
            // parent's length is repeated beyond the joint: hip at height 0.9 and knee at 0.5 put
            // the first guess for the shin's end at 0.1.
            const Vector3 end =
                bone.children.size() == 1 ? at(bone.children[0]) : t.Position() + (t.Position() - at(bone.parent));
            const Vector3 local = t.InverseTransformPoint(end);
            // A capsule can lie only along one of the bone's own axes, so the one nearest to the
            // limb is taken.
            const int axis = LargestAxis(local);
            // The sign is kept, since the limb may run along the negative axis. With d = -0.4 and
            // a radiusScale of 0.25, the centre lies at -0.2, the height is 0.4 and the radius
            // 0.1.
            float d = local[axis];
            std::vector<Transform*> below;
            if (bone.children.size() != 1) Descendants(t, below);
            // A limb that ends the chain (a shin, a forearm) reaches as far as what hangs from it: foot, hand.
            if (below.size() >= 2) {
                // Starts at the first descendant and not at the bone's origin, so the box holds
                // only what hangs below the joint.
                eng::Bounds bounds(t.InverseTransformPoint(below[0]->Position()), Vector3::zero);
                for (const Transform* b : below)
                    bounds.Encapsulate(t.InverseTransformPoint(b->Position()));
                // The sign of the first guess picks the side: a guess of 0.4 with a foot at 0.42
                // and toes at 0.45 becomes 0.45.
                if (d > 0.0f) d = bounds.Max()[axis];
                if (d < 0.0f) d = bounds.Min()[axis];
            }
            auto& capsule = object.AddComponent<eng::CapsuleCollider>();
            capsule.direction = axis;
            capsule.center = UnitAxis(axis) * (d * 0.5f);
            capsule.height = std::fabs(d);
            capsule.radius = std::fabs(d * bone.radiusScale);
            bone.collider = &capsule;
            // Only capsules set this, and the rows with a limb twist are the capsule rows, so the
            // cross product further down has a direction to work with.
            limb = t.TransformDirection(UnitAxis(axis) * d).Normalized();
            break;
        }
        case ColliderType::Box: {
            // Hips and spine both start from the box around the four limb roots, measured in their
            // own space, and then keep different parts of it.
            const Bone corners[] = {Bone::L_Hip, Bone::R_Hip, Bone::L_Arm, Bone::R_Arm};
            eng::Bounds bounds(t.InverseTransformPoint(at(corners[0])), Vector3::zero);
            for (Bone c : corners)
                bounds.Encapsulate(t.InverseTransformPoint(at(c)));
            Vector3 size = bounds.Size();
            const float largest = eng::math::Max(size.x, eng::math::Max(size.y, size.z));
            const int smallest = size.x <= size.y && size.x <= size.z ? 0 : (size.y <= size.z ? 1 : 2);
            // The four joints lie nearly in one plane, so the thinnest side is set to half the
            // largest: 0.4 by 0.6 by 0.05 becomes 0.4 by 0.6 by 0.3.
            size[smallest] = largest * 0.5f;
            bounds.SetSize(size);
            // Cut where the spine starts: the hips keep the part below it, the spine the part above.
            const Vector3 upLocal = t.InverseTransformDirection(up);
            const int axis = LargestAxis(upLocal);
            const bool upIsPositive = upLocal[axis] >= 0.0f;
            // For the spine itself this is 0, as the cut runs through its own origin.
            const float cut = t.InverseTransformPoint(at(Bone::Spine))[axis];
            Vector3 min = bounds.Min(), max = bounds.Max();
            const bool keepBelow = self == Bone::Root;
            // If the bone's axis points up, the hips lose the upper end and the spine the lower
            // one; if the axis points down, the ends swap. With up positive and a cut at 0.12,
            // hips reaching from -0.1 to 0.5 keep -0.1 to 0.12.
            if (keepBelow == upIsPositive)
                max[axis] = eng::math::Min(max[axis], cut);
            else
                min[axis] = eng::math::Max(min[axis], cut);
            // A cut outside the box would turn it inside out; it becomes flat instead.
            if (max[axis] < min[axis]) max[axis] = min[axis];
            bounds.SetMinMax(min, max);
            auto& box = object.AddComponent<eng::BoxCollider>();
            box.center = bounds.center;
            box.size = bounds.Size();
            bone.collider = &box;
            break;
        }
        case ColliderType::Sphere: {
            // A quarter of the distance between the upper arms: 0.4 apart gives a radius of 0.1.
            const float radius = 0.25f * Vector3::Distance(at(Bone::L_Arm), at(Bone::R_Arm));
            const Vector3 toHips = t.InverseTransformPoint(hips.Position());
            const int axis = LargestAxis(toHips);
            auto& sphere = object.AddComponent<eng::SphereCollider>();
            sphere.radius = radius;
            // Moved by one radius away from the hips, so the sphere rests on the head joint
            // instead of being centred in the neck.
            sphere.center = UnitAxis(axis, -toHips[axis]) * radius;
            bone.collider = &sphere;
            break;
        }
        }
        // Off until Ragdoll switches it on, so the bones do not collide while the model is
        // animated.
        bone.collider->SetEnabled(false);

        Vector3 axis = right;
        // For a leg hanging down, limb (0, -1, 0) and forward (0, 0, 1) give the axis (-1, 0, 0),
        // the hips' left. An arm hanging the same way gets (1, 0, 0), so limits of the same sign
        // swing arms and legs in opposite directions.
        if (LAYOUT[i].twist != Twist::Right) {
            const Vector3 across =
                LAYOUT[i].twist == Twist::LegForward ? Vector3::Cross(limb, forward) : Vector3::Cross(forward, limb);
            // A limb along the forward axis has no across; the hips' right (or left) serves.
            axis = across.SqrMagnitude() > 1e-6f ? across.Normalized()
                                                 : (LAYOUT[i].twist == Twist::LegForward ? -right : right);
        }
        bone.axis = axis;
        bone.normalAxis = forward;

        auto& body = object.AddComponent<eng::RigidBody>();
        // The densities in the table add up to 1, so the bodies together weigh ragdollMass: at 80
        // the spine gets 16 and a shin 4.
        body.mass = bone.density * ragdollMass;
        // Kinematic bodies follow the animated bones; Ragdoll hands them over to the physics.
        body.isKinematic = true;
        body.interpolation = eng::RigidBodyInterpolation::Interpolate;
        bone.rigidbody = &body;
        object.SetLayer(eng::World::IGNORE_RAYCAST_LAYER);
    }

    // Starts after the hips, which have no joint and so carry the whole body freely.
    for (std::size_t i = 1; i < BONE_COUNT; ++i) {
        BoneData& bone = bones_[i];
        const Transform& t = *bone.anchor;
        auto& joint = bone.anchor->Object().AddComponent<eng::CharacterJoint>();
        joint.connectedBody = bones_[Index(bone.parent)].rigidbody;
        joint.anchor = Vector3::zero;
        // The world axes are turned into the bone's space and snapped to its nearest own axis:
        // (0.1, 0.05, -0.99) becomes (0, 0, -1).
        joint.axis = Snap(t.InverseTransformDirection(bone.axis));
        joint.swingAxis = Snap(t.InverseTransformDirection(bone.normalAxis));
        joint.lowTwistLimit = bone.minLimit;
        joint.highTwistLimit = bone.maxLimit;
        joint.swing1Limit = bone.swingLimit;
        // With the second swing shut, a bone whose swingLimit is 0 (shins, forearms, head) can
        // only twist, like a hinge.
        joint.swing2Limit = 0.0f;
        bone.joint = &joint;
    }

    Transform& model = animator->GetTransform();
    rootChunk_ = HumanChunk(model);
    // The pose at build time serves as the standing pose wherever the animation writes nothing
    // during recovery, so the model should not be lying down when it is built.
    rootRest_ = {rootChunk_.localPosition, rootChunk_.localRotation};
    std::vector<Transform*> below;
    Descendants(model, below);
    chunks_.reserve(below.size());
    for (Transform* t : below) {
        // The hips are the one transform whose position is blended in recovery, so their index is
        // remembered.
        if (t == bones_[Index(Bone::Root)].anchor.Get()) hipsChunk_ = chunks_.size();
        chunks_.emplace_back(*t);
        chunkRest_.push_back({t->LocalPosition(), t->LocalRotation()});
    }
    chunkWritten_ = chunkRest_;
    return true;
}

void CharacterRagdoll::Ragdoll(bool active, bool autoStandUp) {
    if (!Initialize(false)) return;
    autoStandUp_ = autoStandUp;
    // Two clocks start here: changeTime_ times the recovery blend, stableTime_ how long the body
    // has lain still.
    changeTime_ = stableTime_ = Now();
    for (BoneData& bone : bones_) {
        // Done before the state change: a kinematic body would ignore the push in ToRagdoll, and a
        // dynamic one would work against the poses that recovery writes.
        if (eng::RigidBody* body = bone.rigidbody.Get()) body->SetKinematic(!active);
        if (eng::Collider* collider = bone.collider.Get()) collider->SetEnabled(active);
    }
    if (active)
        ToRagdoll();
    else
        ToRecover();
}

void CharacterRagdoll::ToRagdoll() {
    // A repeated call while the body is already down must not push it again or overwrite the pose
    // saved for the model.
    if (state_ != State::Normal) return;
    StopGesture();
    // ToRecover takes new snapshots of chunks_ only, so this is the local pose from which
    // RecoverStep blends the model's own transform.
    rootChunk_.Snapshot();
    Character* character = character_.Get();
    // Jump refuses while this is set; the last RecoverStep releases it.
    if (character) character->characterLocomotion.isBusy = true;
    state_ = State::Ragdoll;
    // This is the velocity SmoothDamp carries from frame to frame; a leftover from an earlier fall
    // would jerk the character.
    interpolation_ = Vector3::zero;
    // The body keeps the walk's momentum.
    const eng::CharacterController* controller =
        character ? character->Object().GetComponent<eng::CharacterController>() : nullptr;
    // VelocityChange ignores mass, so light and heavy bones start equally fast: a walk at 3 metres
    // per second gives 3 to the shins and to the spine alike.
    const Vector3 velocity = controller ? controller->Velocity() : Vector3::zero;
    for (BoneData& bone : bones_)
        if (eng::RigidBody* body = bone.rigidbody.Get()) body->AddForce(velocity, eng::ForceMode::VelocityChange);
}

void CharacterRagdoll::ToRecover() {
    state_ = State::Recover;
    startRecover_ = true;
    // The fallen pose is saved before SnapToGround moves the character, which would carry a model
    // below it along.
    for (HumanChunk& chunk : chunks_)
        chunk.Snapshot();
    // Recording the present pose lets the first RecoverStep tell which transforms the animation
    // has written since.
    for (std::size_t i = 0; i < chunks_.size(); ++i)
        chunkWritten_[i] = {chunks_[i].localPosition, chunks_[i].localRotation};
    if (const Transform* model = rootChunk_.transform.Get())
        rootWritten_ = {model->LocalPosition(), model->LocalRotation()};

    SnapToGround();
    // The model came along with the character's root: it lies where it fell until the stand-up moves it.
    if (Transform* hips = chunks_.empty() ? nullptr : chunks_[hipsChunk_].transform.Get())
        hips->SetPosition(chunks_[hipsChunk_].worldPosition);

    const Transform* pelvis = bones_[Index(Bone::Root)].anchor.Get();
    // The body lies face down when the hips' forward points below the horizon, and that decides
    // which stand-up is played.
    const bool faceDown = pelvis && pelvis->Forward().y < 0.0f;
    const Vector3 direction = GetRagdollDirection();
    CrossFadeGesture(faceDown ? standFaceDown : standFaceUp);
    // The direction runs from the knees to the head. Someone lying on the front rises facing where
    // the head points, someone on the back facing where the feet point.
    startRecoverDirection_ = faceDown ? direction : -direction;
}

void CharacterRagdoll::SnapToGround() {
    Character* character = character_.Get();
    const Transform* hips = bones_[Index(Bone::Root)].anchor.Get();
    eng::PhysicsWorld* physics = GetWorld().GetService<eng::PhysicsWorld>();
    if (!character || !hips || !physics) return;
    const std::vector<eng::RaycastHit> hits = physics->RaycastAll(eng::Ray(hips->Position(), Vector3::down), 5.0f);
    // Hits beyond the buffer's size are dropped.
    const std::size_t count = hits.size() < hitBuffer_.size() ? hits.size() : hitBuffer_.size();
    for (std::size_t i = 0; i < count; ++i)
        hitBuffer_[i] = hits[i];
    Transform& self = character->GetTransform();
    const eng::CharacterController* controller = character->Object().GetComponent<eng::CharacterController>();
    const float skin = controller ? controller->skinWidth : 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const Transform& hit = *hitBuffer_[i].transform();
        // The hips are tested apart from the character, because the model may have been taken off
        // it during the fall.
        if (hit.IsChildOf(self) || hit.IsChildOf(*hips)) continue;
        // Lifted by the controller's skin so the capsule does not start inside the floor: ground
        // at 2 and a skin of 0.08 give 2.08. If nothing suitable is hit, the character stays where
        // it is.
        self.SetPosition(hitBuffer_[i].point + Vector3::up * skin);
        return;
    }
}

void CharacterRagdoll::Update() {
    if (state_ == State::Ragdoll)
        RagdollStep();
    else if (state_ == State::Recover)
        RecoverStep();
}

void CharacterRagdoll::RagdollStep() {
    Character* character = character_.Get();
    const Transform* hips = bones_[Index(Bone::Root)].anchor.Get();
    if (!hips) return;
    if (character) {
        Transform& self = character->GetTransform();
        // A model that could not be taken off the character would be dragged along by its own root.
        if (!hips->IsChildOf(self)) {
            // The character's object trails the hips, so whatever reads its position finds it near
            // the body.
            self.SetPosition(eng::math::SmoothDamp(self.Position(), hips->Position(), interpolation_,
                                                   SMOOTH_RAGDOLL_FOLLOW, eng::math::INFINITY_F,
                                                   GetWorld().GetTime().deltaTime));
            const Vector3 direction = GetRagdollDirection();
            // With the head right above the knees, or a bone missing, there is no direction to
            // look along, and the old rotation stays.
            if (direction.SqrMagnitude() > 1e-10f) self.SetRotation(Quaternion::LookRotation(direction, Vector3::up));
        }
    }
    if (!autoStandUp_) return;
    const eng::RigidBody* body = bones_[Index(Bone::Root)].rigidbody.Get();
    // Movement of the hips restarts the clock. If they last exceeded 0.1 at 12.0 s, the stand-up
    // begins just after 12.5 s.
    if (body && body->Velocity().Magnitude() > 0.1f) stableTime_ = Now();
    if (Now() - stableTime_ > 0.5) {
        if (character)
            character->SetRagdoll(false, false);
        else
            Ragdoll(false, false);
    }
}

void CharacterRagdoll::RecoverStep() {
    Character* character = character_.Get();
    if (startRecover_) {
        // The turn is made once. It also turns a model below the character, but the blend starts
        // from the saved world poses, so the bones stay where they lay.
        startRecover_ = false;
        if (character && startRecoverDirection_.SqrMagnitude() > 1e-10f)
            character->GetTransform().SetRotation(Quaternion::LookRotation(startRecoverDirection_, Vector3::up));
    }
    const double elapsed = (Now() - changeTime_) / static_cast<double>(SMOOTH_RAGDOLL_TRANSITION);
    const bool done = elapsed >= 1.0;
    // Goes from 0 for the fallen pose to 1 for the animated one, and is held inside that range.
    const float t = done ? 1.0f : static_cast<float>(elapsed < 0.0 ? 0.0 : elapsed);

    // The animated pose: what the animation wrote this frame, or the standing pose where nothing did (the bone
    // still holds what the last step left).
    auto animated = [](const Transform& tr, const RestPose& written, const RestPose& rest) {
        // Compared exactly, because the values were read back from the same transform: the
        // slightest difference means the animation wrote it. Without this test, a bone that is not
        // animated would feed its own blended pose into the next blend and never settle properly.
        const bool untouched = Vector3::ExactlyEqual(tr.LocalPosition(), written.localPosition) &&
                               Quaternion::ExactlyEqual(tr.LocalRotation(), written.localRotation);
        return untouched ? rest : RestPose{tr.LocalPosition(), tr.LocalRotation()};
    };
    Transform* model = rootChunk_.transform.Get();
    if (!model) return;
    const RestPose rootAnimated = animated(*model, rootWritten_, rootRest_);
    // The whole model is first put into the animated pose, so the world poses read below belong to
    // it and not to the previous step's mixture.
    model->SetLocalPosition(rootAnimated.localPosition);
    model->SetLocalRotation(rootAnimated.localRotation);
    std::vector<RestPose>& local = scratchLocal_;
    local.resize(chunks_.size());
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        Transform* tr = chunks_[i].transform.Get();
        if (!tr) continue;
        local[i] = animated(*tr, chunkWritten_[i], chunkRest_[i]);
        tr->SetLocalPosition(local[i].localPosition);
        tr->SetLocalRotation(local[i].localRotation);
    }
    std::vector<std::pair<Vector3, Quaternion>>& world = scratchWorld_;
    world.resize(chunks_.size());
    for (std::size_t i = 0; i < chunks_.size(); ++i)
        if (const Transform* tr = chunks_[i].transform.Get()) world[i] = {tr->Position(), tr->Rotation()};

    // On the last step nothing is mixed in, and the animated pose set above remains.
    if (!done) {
        model->SetLocalPosition(Vector3::Lerp(rootChunk_.localPosition, rootAnimated.localPosition, t));
        model->SetLocalRotation(Quaternion::Lerp(rootChunk_.localRotation, rootAnimated.localRotation, t));
        // Relies on parents coming before children in chunks_: setting a parent moves what hangs
        // below it, and the child's own world rotation is then written on top.
        for (std::size_t i = 0; i < chunks_.size(); ++i) {
            Transform* tr = chunks_[i].transform.Get();
            if (!tr) continue;
            const HumanChunk& fallen = chunks_[i];
            // Only the hips are moved; the other bones keep their animated local positions, so
            // limbs do not stretch. Lying at height 0.1 with a goal of 0.9, the hips are at 0.3
            // when t is 0.25.
            if (i == hipsChunk_) tr->SetPosition(Vector3::Lerp(fallen.worldPosition, world[i].first, t));
            // A bone whose local rotation already matches simply follows its parent.
            if (Quaternion::Dot(local[i].localRotation, fallen.localRotation) <= 0.999999f)
                tr->SetRotation(Quaternion::Lerp(fallen.worldRotation, world[i].second, t));
        }
    }
    // Stored after the blend, as this is what the next step compares with to see whether the
    // animation wrote anything.
    rootWritten_ = {model->LocalPosition(), model->LocalRotation()};
    for (std::size_t i = 0; i < chunks_.size(); ++i)
        if (const Transform* tr = chunks_[i].transform.Get())
            chunkWritten_[i] = {tr->LocalPosition(), tr->LocalRotation()};

    if (done) {
        // Stops the stepping in OnLateUpdate and lets a later Ragdoll call start a new fall.
        state_ = State::Normal;
        if (character) character->characterLocomotion.isBusy = false;
    }
}

eng::Vector3 CharacterRagdoll::GetRagdollDirection() const {
    const Transform* head = bones_[Index(Bone::Head)].anchor.Get();
    const Transform* leftKnee = bones_[Index(Bone::L_Knee)].anchor.Get();
    const Transform* rightKnee = bones_[Index(Bone::R_Knee)].anchor.Get();
    if (!head || !leftKnee || !rightKnee) return Vector3::zero;
    const Vector3 knees = (leftKnee->Position() + rightKnee->Position()) * 0.5f;
    // The result is not normalised, so callers check its length before using it. Knees centred at
    // (0, 0.1, 0) and a head at (1, 0.2, 0) give (1, 0, 0).
    return Vector3::Scale(head->Position() - knees, PLANE_XZ);
}

void CharacterRagdoll::CrossFadeGesture(const std::string& gesture) {
    eng::Animator* animator = ModelAnimator();
    // An empty name plays no stand-up, but the recovery blend still runs.
    if (animator && !gesture.empty()) animator->SetTrigger(gesture);
}

void CharacterRagdoll::StopGesture() {
    eng::Animator* animator = ModelAnimator();
    if (!animator) return;
    // A stand-up trigger still waiting from an earlier recovery could start the gesture during the
    // new fall. Names the animator does not know are passed over.
    for (const std::string* gesture : {&standFaceDown, &standFaceUp})
        if (!gesture->empty() && animator->HasParameter(*gesture)) animator->ResetTrigger(*gesture);
}

} // namespace Tavrin::Characters
