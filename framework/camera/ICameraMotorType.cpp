/*
 * Supplies the defaults of a motor type: its pose is its own object's transform, and enabling or
 * disabling it joins or leaves the World's per-frame list, from which UpdateMotor is called.
 */
#include "framework/camera/ICameraMotorType.h"

#include "framework/camera/CameraMotor.h"
#include "framework/camera/CameraUpdates.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

// The names and numbers here must be kept in step with the Projection enum by hand.
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::ICameraMotorType::Projection>() {
    static const EnumInfo info{"ICameraMotorType.Projection", {{"Orthographic", 0}, {"Perspective", 1}}};
    return info;
}

namespace Tavrin::Camera {

void ICameraMotorType::Initialize(CameraMotor& motor) {
    cameraMotor = eng::Ref<CameraMotor>(motor);
}

eng::Vector3 ICameraMotorType::GetPosition(CameraController&, bool) {
    return GetTransform().Position();
}

eng::Vector3 ICameraMotorType::GetDirection(CameraController&, bool) {
    return GetTransform().Forward();
}

void ICameraMotorType::OnEnabled() {
    CameraUpdates::Of(GetWorld()).AddMotorType(*this);
}

void ICameraMotorType::OnDisabled() {
    // Find rather than Of: leaving must not create a list and its hook in a World that has none.
    if (CameraUpdates* updates = CameraUpdates::Find(GetWorld())) updates->RemoveMotorType(*this);
}

float ICameraMotorType::Now() const {
    return static_cast<float>(GetWorld().GetTime().time);
}

} // namespace Tavrin::Camera
