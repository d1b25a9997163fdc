/*
 * Turns a scene's solid, unmoving colliders into triangles and its links into link records for a
 * mesh build. A walk from each root visits the active objects and drops disabled colliders,
 * triggers, layers outside the mask and colliders carried by a RigidBody. AddCollider places what
 * remains in the world and hands it to the box or the round tessellation. Each triangle goes out
 * with a direction pointing away from its shape, and everything is appended to one BuildInput.
 */
#include "engine/nav/StaticGeometry.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <typeinfo>
#include <vector>

namespace eng::nav {

namespace {

// Round shapes are cut into this many bands from pole to pole and slices around: enough for walls and obstacles
// at the cell sizes meshes are built with.
constexpr int BANDS = 8;
constexpr int SLICES = 12;

Vector3 AbsOf(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Largest(float a, float b) {
    return a > b ? a : b;
}

// `half` holds half extents. The normals are rotated unit vectors, not the scaled axes, so a box
// of zero thickness still has a direction for its flat faces.
void AddBox(Vector3 center, Quaternion rotation, Vector3 half, BuildInput& out) {
    const Vector3 axes[3] = {rotation * Vector3{half.x, 0, 0}, rotation * Vector3{0, half.y, 0},
                             rotation * Vector3{0, 0, half.z}};
    const Vector3 normals[3] = {rotation * Vector3::right, rotation * Vector3::up, rotation * Vector3::forward};
    for (int axis = 0; axis < 3; ++axis) {
        // The two other axes span the face: for axis 1 (y), u runs along z and v along x.
        const Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 face = center + axes[axis] * side;
            const Vector3 outward = normals[axis] * side;
            // The corners run around the face, so a to c is the diagonal both triangles share.
            const Vector3 a = face - u - v, b = face + u - v, c = face + u + v, d = face - u + v;
            out.AddTriangle(a, b, c, outward);
            out.AddTriangle(a, c, d, outward);
        }
    }
}

/// A sphere (halfSegment 0) or a capsule along local `axis` (0 x, 1 y, 2 z): the two hemispheres drawn apart by
/// halfSegment, joined by the wall between their equators.
void AddRound(Vector3 center, Quaternion rotation, float radius, float halfSegment, int axis, BuildInput& out) {
    // Rings from the top pole to the bottom one; the equator twice when there is a wall.
    struct Ring {
        // `along` and `across` are the ring's height and radius on the plain sphere; `lift` shifts
        // it with its hemisphere.
        float along, across, lift;
    };
    std::vector<Ring> rings;
    for (int i = 0; i <= BANDS; ++i) {
        const float theta = math::PI * static_cast<float>(i) / BANDS;
        // With 8 bands, rings 0 to 3 move by +halfSegment, 5 to 8 by -halfSegment, and ring 4 is
        // the equator at 90 degrees. BANDS must stay even for that ring to exist.
        const float lift = i < BANDS / 2 ? halfSegment : (i > BANDS / 2 ? -halfSegment : 0.0f);
        if (i == BANDS / 2 && halfSegment > 0.0f) {
            rings.push_back({std::cos(theta) * radius, std::sin(theta) * radius, halfSegment});
            rings.push_back({std::cos(theta) * radius, std::sin(theta) * radius, -halfSegment});
        } else {
            rings.push_back({std::cos(theta) * radius, std::sin(theta) * radius, lift});
        }
    }
    auto point = [&](const Ring& r, int slice) {
        // The modulo sends slice 12 back to 0, so the last slice closes on exactly the first one's
        // points, without a rounding gap.
        const float phi = 2.0f * math::PI * static_cast<float>(slice % SLICES) / SLICES;
        const float along = r.along + r.lift, u = std::cos(phi) * r.across, w = std::sin(phi) * r.across;
        Vector3 local;
        if (axis == 0)
            local = {along, u, w};
        else if (axis == 2)
            local = {u, w, along};
        else
            local = {u, along, w};
        return center + rotation * local;
    };
    auto add = [&](Vector3 a, Vector3 b, Vector3 c) {
        // Convex around its centre: the centre lies behind every face.
        const Vector3 outward = (a + b + c) / 3.0f - center;
        // At the top pole `across` is 0, so a and b coincide and a, b, c has no area; only a, c, d
        // is kept there.
        if (Vector3::Cross(b - a, c - a).SqrMagnitude() > 0.0f) out.AddTriangle(a, b, c, outward);
    };
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < SLICES; ++s) {
            const Vector3 a = point(rings[r], s), b = point(rings[r], s + 1);
            const Vector3 c = point(rings[r + 1], s + 1), d = point(rings[r + 1], s);
            add(a, b, c);
            add(a, c, d);
        }
}

void AddCollider(const Collider& collider, BuildInput& out) {
    const Transform& t = collider.GetTransform();
    // A negative scale mirrors a shape without changing its size, so only magnitudes count.
    const Vector3 scale = AbsOf(t.LossyScale());
    const Vector3 center = t.TransformPoint(collider.center);
    const Quaternion rotation = t.Rotation();
    // The sizes derived below are tested again, since finite factors can still overflow when
    // multiplied.
    if (!Finite(center) || !Finite(scale)) return;

    // Exact types: a type derived from a collider (a character's capsule) is no static geometry.
    const std::type_info& type = typeid(collider);
    if (type == typeid(BoxCollider)) {
        const Vector3 size = AbsOf(static_cast<const BoxCollider&>(collider).size);
        const Vector3 half = Vector3::Scale(size, scale) * 0.5f;
        if (Finite(half)) AddBox(center, rotation, half, out);
    } else if (type == typeid(SphereCollider)) {
        // A sphere stays round under uneven scale by taking the largest: radius 0.5 at scale (1,
        // 2, 3) becomes 1.5.
        const float radius = std::fabs(static_cast<const SphereCollider&>(collider).radius) *
                             Largest(scale.x, Largest(scale.y, scale.z));
        if (std::isfinite(radius) && radius > 0.0f) AddRound(center, rotation, radius, 0.0f, 1, out);
    } else if (type == typeid(CapsuleCollider)) {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        // A direction outside 0 to 2 counts as y. The radius then follows the larger scale of the
        // two axes across it.
        const int axis = capsule.direction >= 0 && capsule.direction <= 2 ? capsule.direction : 1;
        const float radius = std::fabs(capsule.radius) * Largest(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a half segment
        // of 0.5. A height below the diameter gives a negative value, which becomes 0 below, so
        // the capsule turns into a sphere.
        const float half = std::fabs(capsule.height) * scale[axis] * 0.5f - radius;
        if (std::isfinite(radius) && std::isfinite(half) && radius > 0.0f)
            AddRound(center, rotation, radius, half > 0.0f ? half : 0.0f, axis, out);
    }
}

void GatherObject(const SceneObject& root, int layerMask, BuildInput& out) {
    // Explicit stack: the depth of a hierarchy comes from data.
    std::vector<const Transform*> stack{&root.GetTransform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const SceneObject& o = t->Object();
        // Its children are not pushed either, so the whole subtree is left out.
        if (!o.ActiveInHierarchy() || o.IsDestroyed()) continue;
        for (const auto& c : o.Components()) {
            if (c->IsDestroyed()) continue;
            if (const auto* link = dynamic_cast<const NavLink*>(c.get())) {
                // Links are handled before the layer and RigidBody tests, so neither of those
                // excludes a link.
                if (!link->Enabled()) continue;
                const Vector3 start = link->WorldStart(), end = link->WorldEnd();
                if (Finite(start) && Finite(end) && std::isfinite(link->radius))
                    out.links.push_back({start, end, std::fabs(link->radius), link->bidirectional});
                continue;
            }
            const auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || !collider->Enabled() || collider->isTrigger || !InLayerMask(layerMask, o.Layer()))
                continue;
            // A body can move the colliders it carries, so they must not be built in as fixed
            // ground.
            if (o.GetComponentInParent<RigidBody>(true)) continue;
            AddCollider(*collider, out);
        }
        const auto& children = t->Children();
        // Pushed in reverse so the first child is popped first, which keeps the output in
        // hierarchy order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

} // namespace

void GatherStaticGeometry(const Scene& scene, int layerMask, BuildInput& out) {
    for (const SceneObject* root : scene.Roots())
        GatherObject(*root, layerMask, out);
}

// Scenes share one input, so ground from several of them can end up in the same mesh.
void GatherStaticGeometry(const World& world, int layerMask, BuildInput& out) {
    for (const auto& scene : world.Scenes())
        GatherStaticGeometry(*scene, layerMask, out);
}

} // namespace eng::nav
