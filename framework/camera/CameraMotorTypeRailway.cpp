/*
 * Slides a child object along a straight rail in step with a subject's progress along another
 * line. OnCreated binds the child, UpdateMotor places it, and the two getters read it afterwards,
 * falling back to the motor's own object without it.
 */
#include "framework/camera/CameraMotorTypeRailway.h"

#include "framework/camera/MotorHead.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Tavrin::Camera {

void CameraMotorTypeRailway::OnCreated() {
    cameraHead = eng::Ref<eng::SceneObject>(MotorChild(Object(), MOTOR_HEAD));
}

float CameraMotorTypeRailway::Progress() const {
    if (targetPoints.size() < 2) return 0.0f;
    const eng::Vector3 p = target.GetPosition(&Object());
    const eng::Vector3 a = targetPoints[0];
    const eng::Vector3 ab = targetPoints[1] - a;
    const float lengthSquared = ab.SqrMagnitude();
    // A line of no length has no progress along it (and no 0 / 0).
    if (lengthSquared < eng::math::EPSILON) return 0.0f;
    // Projects the subject onto the line, so sideways distance does not count: with the default
    // points and a subject at (2, -5, 3), q is (2, 0, 0) and the progress 2 / 5 = 0.4.
    const eng::Vector3 q = ab * (eng::Vector3::Dot(p - a, ab) / lengthSquared);
    // A ratio of lengths has no sign; Sign makes it negative for a subject behind the first point,
    // which Clamp01 then turns into 0.
    return eng::math::Clamp01(q.Magnitude() / ab.Magnitude() * eng::math::Sign(eng::Vector3::Dot(ab, q)));
}

void CameraMotorTypeRailway::UpdateMotor() {
    eng::SceneObject* head = cameraHead.Get();
    if (head == nullptr) return;
    const eng::Vector3 m = GetTransform().Position();
    head->GetTransform().SetPosition(m + (cameraEndPoint - m) * Progress());
}

eng::Vector3 CameraMotorTypeRailway::GetPosition(CameraController& camera, bool withoutSmoothing) {
    eng::SceneObject* head = cameraHead.Get();
    return head != nullptr ? head->GetTransform().Position() : ICameraMotorType::GetPosition(camera, withoutSmoothing);
}

eng::Vector3 CameraMotorTypeRailway::GetDirection(CameraController&, bool) {
    eng::SceneObject* head = cameraHead.Get();
    return lookAt.GetDirection(head != nullptr ? head : &Object());
}

} // namespace Tavrin::Camera
