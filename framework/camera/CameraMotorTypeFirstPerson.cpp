/*
 * Places the camera at the player's head and aims it by angles that input drives. EnableMotor
 * copies the player's yaw and pitch into both the current and the target angles and alters the
 * model; DisableMotor must follow to undo that. GetPosition is worked out afresh from the player's
 * transform and the head bob. GetDirection normally advances state: it eases the current angles
 * towards their targets and then reads input into the targets, so an extra call in a frame moves
 * the view further.
 */
#include "framework/camera/CameraMotorTypeFirstPerson.h"

#include "framework/camera/CameraController.h"
#include "framework/camera/PlayerLink.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SmoothDamp.h"

#include <cmath>

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::CameraMotorTypeFirstPerson::RotateInput>() {
    static const EnumInfo info{"CameraMotorTypeFirstPerson.RotateInput",
                               {{"MouseMove", 0}, {"HoldLeftMouse", 1}, {"HoldRightMouse", 2}, {"HoldMiddleMouse", 3}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::CameraMotorTypeFirstPerson::ModelManipulator>() {
    static const EnumInfo info{"CameraMotorTypeFirstPerson.ModelManipulator",
                               {{"None", 0}, {"Hide3DModel", 1}, {"StiffSpineAnimation", 2}}};
    return info;
}

namespace Tavrin::Camera {

// With a period of 0.25 the x part swings at 8 radians per second, y and z at 4. The period must
// not be zero; Headbob checks that before calling.
eng::Vector3 CameraMotorTypeFirstPerson::HeadbobOffset(float speed, float runSpeed, float period, eng::Vector3 amount,
                                                       float time) {
    const float half = runSpeed / 2.0f;
    float f = 0.0f;
    // A run speed of zero makes both equal; skipping the division leaves the bob at zero.
    if (half != runSpeed) {
        // With a run speed of 4, a speed of 3 gives (3 - 2) / (4 - 2) = 0.5, half the amplitude.
        const float q = (speed - half) / (runSpeed - half);
        f = q < 0.0f ? 0.0f : eng::math::Min(q, 1.0f);
    }
    // Radians with no factor of 2π; the doubled rate is the sideways sway's.
    return {f * amount.x * std::sin(time * 2.0f / period), f * amount.y * std::sin(time / period),
            f * amount.z * std::sin(time / period)};
}

eng::Vector3 CameraMotorTypeFirstPerson::Headbob() const {
    const PlayerLink player = PlayerLink::Find();
    if (!player.present || eng::math::Approximately(headbobPeriod, 0.0f) || !player.grounded) return eng::Vector3::zero;
    return HeadbobOffset(player.forwardSpeed.Magnitude(), player.runSpeed, headbobPeriod, headbobAmount, Now());
}

void CameraMotorTypeFirstPerson::AddRotation(float pitch, float yaw, float roll) {
    targetRotationX += pitch;
    targetRotationY += yaw;
    targetRotationZ += roll;
}

void CameraMotorTypeFirstPerson::EnableMotor() {
    if (const eng::Transform* target = PlayerLink::Target()) {
        const eng::Vector3 euler = target->EulerAngles();
        // Current and target angles start equal, so the view does not swing in when the motor is
        // enabled.
        targetRotationX = rotationX = euler.y;
        // The Euler x angle taken as the pitch as it reads, in [0, 360): a player looking 10 degrees up reads 350,
        // which the pitch clamp then turns into the steepest look up. Kept as the framework has always done it.
        targetRotationY = rotationY = euler.x;
    }
    // Remembered separately because modelManipulator may change while the motor is active, and
    // DisableMotor must undo what was really applied.
    applied_ = modelManipulator;
    Manipulate(applied_, true);
    cursorLock = MotorInput::CursorLock(GetWorld());
}

void CameraMotorTypeFirstPerson::DisableMotor() {
    Manipulate(applied_, false);
    // Cleared so that a second DisableMotor leaves the model alone.
    applied_ = ModelManipulator::None;
}

void CameraMotorTypeFirstPerson::Manipulate(ModelManipulator manipulator, bool apply) {
    if (manipulator == ModelManipulator::StiffSpineAnimation) PlayerLink::SetStiffBody(apply);
    // The flag is inverted: applying hides the model, undoing shows it.
    if (manipulator == ModelManipulator::Hide3DModel) PlayerLink::SetModelVisible(!apply);
}

eng::Vector3 CameraMotorTypeFirstPerson::GetPosition(CameraController& camera, bool withoutSmoothing) {
    const eng::Transform* target = PlayerLink::Target();
    if (target == nullptr) return ICameraMotorType::GetPosition(camera, withoutSmoothing);
    const eng::Quaternion turn = target->Rotation();
    // Offset and bob are both turned with the player, so the head point follows when the player
    // turns or tilts.
    return target->Position() + turn * positionOffset + turn * Headbob();
}

eng::Vector3 CameraMotorTypeFirstPerson::GetDirection(CameraController& camera, bool withoutSmoothing) {
    const PlayerLink player = PlayerLink::Find();
    // Returning before the smoothing and the input read leaves the targets untouched, so mouse
    // movement during this time does not pile up.
    if (player.present && !player.controllable) return camera.GetTransform().Forward();
    const eng::Transform* target = PlayerLink::Target();
    // Takes the player's own facing without roll, and neither reads input nor moves the smoothed
    // angles.
    if (withoutSmoothing && target != nullptr) {
        const eng::Vector3 euler = target->EulerAngles();
        return eng::Quaternion::Euler(euler.x, euler.y, 0.0f) * eng::Vector3::forward;
    }
    const float dt = GetWorld().GetTime().deltaTime;
    constexpr float UNLIMITED = eng::math::INFINITY_F;
    rotationX =
        eng::math::SmoothDampAngle(rotationX, targetRotationX, rotationXVelocity, smoothRotation, UNLIMITED, dt);
    rotationY =
        eng::math::SmoothDampAngle(rotationY, targetRotationY, rotationYVelocity, smoothRotation, UNLIMITED, dt);
    rotationZ =
        eng::math::SmoothDampAngle(rotationZ, targetRotationZ, rotationZVelocity, smoothRotation, UNLIMITED, dt);
    // Read after the smoothing, so this turn reaches the view on the next call.
    ReadRotationInput();
    // Each angle feeds the next smoothing step, so a NaN is replaced by the target instead of
    // reaching the view.
    if (std::isnan(rotationX)) rotationX = targetRotationX;
    if (std::isnan(rotationY)) rotationY = targetRotationY;
    if (std::isnan(rotationZ)) rotationZ = targetRotationZ;
    // Turning about the left axis makes positive pitch look up. Pitch comes first and yaw about
    // the world's up second, so yaw never changes the height of the view. Roll is left out, as it
    // would not alter a direction.
    const eng::Vector3 pitched = eng::Quaternion::AngleAxis(rotationY, eng::Vector3::left) * eng::Vector3::forward;
    return eng::Quaternion::AngleAxis(rotationX, eng::Vector3::up) * pitched;
}

void CameraMotorTypeFirstPerson::ReadRotationInput() {
    const int button = static_cast<int>(rotateInput) - 1;
    const eng::Vector2 turn = MotorInput::Read(GetWorld(), button, sensitivity.GetValue(&Object()), cursorLock);
    targetRotationX += turn.x;
    targetRotationY += turn.y;
    targetRotationX = std::fmod(targetRotationX, 360.0f);
    // Wrapped first, then limited: with maxPitch 120, a pitch of 50 plus a turn of 20 stops at 60.
    targetRotationY = eng::math::Clamp(std::fmod(targetRotationY, 360.0f), -maxPitch / 2.0f, maxPitch / 2.0f);
}

} // namespace Tavrin::Camera
