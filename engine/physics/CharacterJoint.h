#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {

class FieldRanges;
class PhysicsWorld;
class RigidBody;
struct JointRecord;

/// A ball joint with limits, for limbs: it holds the RigidBody on its own object to `connectedBody` at `anchor`,
/// and lets it turn about `axis` (the twist) between `lowTwistLimit` and `highTwistLimit`, and about `swingAxis`
/// and the axis across both (the swings) up to `swing1Limit` and `swing2Limit` either way. A limit of 0 locks that
/// turn. The pose the two bodies have when the joint first takes hold is its rest pose, where every angle is 0.
///
/// It holds while both bodies take part in the simulation (between two kinematic ones it has nothing to do).
/// Without a body on its object, or without a connected body (none, destroyed, switched off), it is inert, and it
/// takes hold again when both are back. The two bodies never collide with each other.
///
/// Fields may be written directly; each fixed step reads them.
class CharacterJoint : public Component {
public:
    /// The other body; the joint is inert without one.
    Ref<RigidBody> connectedBody;
    /// Where the bodies are held together, in this object's local space (scaled with it).
    Vector3 anchor{0.0f, 0.0f, 0.0f};
    /// The twist axis, in this object's local space.
    Vector3 axis{1.0f, 0.0f, 0.0f};
    /// The first swing axis, in this object's local space; only its part across `axis` counts.
    Vector3 swingAxis{0.0f, 1.0f, 0.0f};
    /// Degrees of twist allowed below and above the rest pose (-180 to 180; the lower of the two is the low one).
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    /// Degrees of swing allowed either way about `swingAxis`, and about the axis across both (0 to 180; the first
    /// swing holds at most 89, short of the right angle where its angles cannot be told apart).
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

    template <class V> void Fields(V& v) {
        v("connectedBody", connectedBody);
        v("anchor", anchor);
        v("axis", axis);
        v("swingAxis", swingAxis);
        v("lowTwistLimit", lowTwistLimit);
        v("highTwistLimit", highTwistLimit);
        v("swing1Limit", swing1Limit);
        v("swing2Limit", swing2Limit);
    }
    static void Ranges(FieldRanges& r);

    ~CharacterJoint() override;
    /// Joins the physics world.
    void OnCreated() override;
    /// Leaves it.
    void OnDestroyed() override;

    /// Whether the joint holds its bodies now (as of the last fixed step).
    bool IsHolding() const;

private:
    friend class PhysicsWorld;
    friend class BodySimulation;

    PhysicsWorld* physics_ = nullptr;
    JointRecord* record_ = nullptr;
};

} // namespace eng
