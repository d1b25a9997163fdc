#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace eng::nav {

/// A way between two places of the walkable mesh that is not walked over it: a jump down, a gap, a ladder. Agents
/// whose path uses it cross it in a straight line (see NavAgent). Taken into the mesh when the mesh is built, in the
/// pose it has then.
class NavLink : public Behavior {
public:
    /// Where it starts and ends, in the object's local space.
    Vector3 startPoint{0.0f, 0.0f, 0.0f};
    Vector3 endPoint{0.0f, 0.0f, 1.0f};
    /// How far from each end the mesh may be for the end to attach to it, metres.
    float radius = 0.5f;
    /// Usable from the end to the start as well.
    bool bidirectional = true;

    template <class V> void Fields(V& v) {
        v("startPoint", startPoint);
        v("endPoint", endPoint);
        v("radius", radius);
        v("bidirectional", bidirectional);
    }

    Vector3 WorldStart() const;
    Vector3 WorldEnd() const;
};

} // namespace eng::nav
