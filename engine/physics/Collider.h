#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace eng {

class FieldRanges;
class PhysicsWorld;
class RigidBody;
struct ColliderShape;

/// Base of the collider components: a shape the physics queries find, placed at `center` in the object's
/// local space and scaled with the object. It takes part while it is enabled on an object active in the
/// hierarchy; its layer (its object's) and `isTrigger` are read when a query runs. With a body (RigidBody) on
/// its object or an ancestor it also makes contacts: see PhysicsWorld.
///
/// Moving the object or any ancestor shows in the next query without any call, and so do shape fields set
/// through the setters. The fields may also be written directly, as loaders and clones do: written before the
/// collider's first query they simply are its shape; written later, they are picked up by the first query or
/// contact step of the next frame (or at once by PhysicsWorld::SyncTransforms), because looking at every
/// collider's fields on every query would cost more than the query itself.
class Collider : public Behavior {
public:
    /// A trigger volume: found by queries unless they ignore triggers.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space (scaled and turned with the object).
    Vector3 center{0.0f, 0.0f, 0.0f};

    template <class V> void Fields(V& v) {
        v("isTrigger", isTrigger);
        v("center", center);
    }
    static void Ranges(FieldRanges& r);

    ~Collider() override;
    /// Joins the World's PhysicsWorld, when there is one.
    void OnEnabled() override;
    /// Leaves its PhysicsWorld.
    void OnDisabled() override;

    /// Sets `center`; the next query sees it.
    void SetCenter(Vector3 value);

    /// The physics world this collider is in, or null (disabled, or no PhysicsWorld beside its World).
    PhysicsWorld* Physics() const { return physics_; }
    /// The body it is a part of: the RigidBody on its object or the nearest active ancestor that has one; null
    /// for none.
    RigidBody* AttachedBody() const;

protected:
    /// Has the shape rebuilt at the next query; the setters of the shape fields call it.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    /// The shape's kind and size in world units for an object whose lossy scale has the absolute values
    /// `scale`; sets `kind` and the size members of `shape`, not its pose.
    virtual void ScaledShape(Vector3 scale, ColliderShape& shape) const = 0;
    /// The type's own shape fields; a change of any of them (bit for bit) rebuilds the shape.
    virtual std::array<float, 3> ShapeFields() const = 0;
    /// What is wrong with the fields, for a one-line warning; empty when they are fine.
    virtual std::string_view FieldFault() const { return {}; }
    /// Whether it counts as a body of its own for contacts (a character controller).
    virtual bool ActsAsBody() const { return false; }
    /// Whether its shape stays upright in the world, whatever its object's rotation.
    virtual bool Upright() const { return false; }

    PhysicsWorld* physics_ = nullptr;
    std::int32_t physicsSlot_ = -1; // index in the physics world's table
};

} // namespace eng
