/*
 * Carries a link's two local end points through the object's transform afresh at each call.
 */
#include "engine/nav/NavLink.h"

#include "engine/core/Transform.h"

namespace eng::nav {

Vector3 NavLink::WorldStart() const {
    return GetTransform().TransformPoint(startPoint);
}

Vector3 NavLink::WorldEnd() const {
    return GetTransform().TransformPoint(endPoint);
}

} // namespace eng::nav
