#pragma once

#include "engine/core/Component.h"

namespace eng {

/// A body of the physics world. The colliders on its object, and on the objects below it that have no body of
/// their own, are its parts: they move with its transform and never make contacts with each other.
///
/// A body is what makes contacts (see PhysicsWorld): a trigger volume reports what enters it only when one of the
/// two has a body. Nothing is simulated yet: every body stays where its transform puts it, as a kinematic one.
class RigidBody : public Component {
public:
    /// Moved only through its transform (by scripts and animation), never by forces or collisions.
    bool isKinematic = false;

    template <class V> void Fields(V& v) { v("isKinematic", isKinematic); }

    /// Tells the physics world that the colliders below now belong to this body.
    void OnCreated() override;
    /// Tells the physics world that the colliders below no longer belong to it.
    void OnDestroyed() override;
};

} // namespace eng
