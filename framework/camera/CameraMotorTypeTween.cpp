/*
 * Glides a child object from the motor to an end point by elapsed game time. EnableMotor restarts
 * the clock, UpdateMotor derives the head's position afresh from that clock, and the getters read
 * the head.
 */
#include "framework/camera/CameraMotorTypeTween.h"

#include "framework/camera/MotorHead.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace Tavrin::Camera {

void CameraMotorTypeTween::OnCreated() {
    cameraHead = eng::Ref<eng::SceneObject>(MotorChild(Object(), MOTOR_HEAD));
}

void CameraMotorTypeTween::EnableMotor() {
    beginTime = Now();
    // Puts the head back at the start at once; otherwise it would stay where the last glide left
    // it until the next update.
    UpdateMotor();
}

void CameraMotorTypeTween::UpdateMotor() {
    eng::SceneObject* head = cameraHead.Get();
    if (head == nullptr) return;
    // Unclamped: the easing pins the value to its ends outside [0, 1]. A glide of no duration is at its end at once,
    // rather than at 0 / 0.
    float t = (Now() - beginTime) / duration;
    // Only 0 / 0 gives NaN; in later frames a zero duration gives +infinity, which goes to the
    // easing as it is.
    if (std::isnan(t)) t = 1.0f;
    const eng::Vector3 from = GetTransform().Position();
    // With the defaults and a motor at the origin, 0.5 s in gives t = 0.25 and x = 1.25. The start
    // is read anew each time, so a motor that moves takes the glide's start with it.
    head->GetTransform().SetPosition({Core::Easing::GetEase(easing, from.x, cameraEndPoint.x, t),
                                      Core::Easing::GetEase(easing, from.y, cameraEndPoint.y, t),
                                      Core::Easing::GetEase(easing, from.z, cameraEndPoint.z, t)});
}

eng::Vector3 CameraMotorTypeTween::GetPosition(CameraController& camera, bool withoutSmoothing) {
    eng::SceneObject* head = cameraHead.Get();
    return head != nullptr ? head->GetTransform().Position() : ICameraMotorType::GetPosition(camera, withoutSmoothing);
}

eng::Vector3 CameraMotorTypeTween::GetDirection(CameraController&, bool) {
    eng::SceneObject* head = cameraHead.Get();
    return lookAt.GetDirection(head != nullptr ? head : &Object());
}

} // namespace Tavrin::Camera
