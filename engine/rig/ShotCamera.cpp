/*
 * Works out where a shot looks and keeps it listed in its World's ShotCameraSet while enabled.
 */
#include "engine/rig/ShotCamera.h"

#include "engine/core/World.h"
#include "engine/rig/ShotCameraSet.h"

namespace eng::rig {

Quaternion ShotCamera::ViewRotation() const {
    const Transform& self = GetTransform();
    if (const Transform* target = lookAt.Get()) {
        const Vector3 direction = target->Position() - self.Position();
        // The limit is on the squared length, so a target within 0.00001 units counts as
        // coincident.
        if (direction.SqrMagnitude() > 1e-10f) return Quaternion::LookRotation(direction, Vector3::up);
    }
    return self.Rotation();
}

void ShotCamera::OnEnabled() {
    ShotCameraSet::Of(GetWorld()).AddShot(*this);
}

void ShotCamera::OnDisabled() {
    // Find, not Of: disabling must not create a set and its hook.
    if (ShotCameraSet* set = ShotCameraSet::Find(GetWorld())) set->RemoveShot(*this);
}

} // namespace eng::rig
