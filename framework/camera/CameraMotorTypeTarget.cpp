/*
 * Poses the motor's own object behind an anchor point, facing a target; the inherited getters then
 * report that object's position and forward.
 */
#include "framework/camera/CameraMotorTypeTarget.h"

#include "engine/core/Transform.h"

namespace Tavrin::Camera {

void CameraMotorTypeTarget::UpdateMotor() {
    const eng::SceneObject* subject = anchor.GetSceneObject(&Object());
    if (subject == nullptr) return;
    const eng::Transform& from = subject->GetTransform();
    const eng::Vector3 a = from.Position() + from.Rotation() * anchorOffset;
    const eng::Vector3 p = target.GetPosition(&Object());
    eng::Transform& self = GetTransform();
    // Turn at the anchor point first: Right() below needs the new rotation, and the sideways step
    // must not change the view direction.
    self.SetPosition(a);
    self.LookAt(p);
    const eng::Vector3 back = (a - p).Normalized();
    self.SetPosition(a + back * anchorDistance + self.Right() * horizontalOffset);
}

} // namespace Tavrin::Camera
