#pragma once

#include "framework/camera/ICameraMotorType.h"
#include "framework/camera/MotorInput.h"

#include "framework/variables/Vector2Property.h"

#include "engine/input/CursorLockMode.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <string_view>

namespace eng {
class Transform;
} // namespace eng

namespace Tavrin::Camera {

/// A head camera on the player: the camera sits at the player's position plus `positionOffset` (in the player's
/// axes) with a head bob while running, and looks where the mouse or a finger on the right half of a handset's
/// screen turns it, smoothed. The player is the player hook's object; while the Character there may not be steered
/// the view holds still.
class CameraMotorTypeFirstPerson : public ICameraMotorType {
public:
    static constexpr std::string_view NAME = "First Person Camera";
    static constexpr eng::Rect MOBILE_RECT = MotorInput::MOBILE_RECT;
    static constexpr std::string_view INPUT_MOUSE_X = MotorInput::INPUT_MOUSE_X;
    static constexpr std::string_view INPUT_MOUSE_Y = MotorInput::INPUT_MOUSE_Y;
    static constexpr std::string_view INPUT_MOUSE_W = MotorInput::INPUT_MOUSE_W;

    /// When the mouse turns the view: always, or while a button is held.
    enum class RotateInput : std::int32_t { MouseMove = 0, HoldLeftMouse = 1, HoldRightMouse = 2, HoldMiddleMouse = 3 };
    /// What becomes of the player's own model while the camera is in its head.
    enum class ModelManipulator : std::int32_t { None = 0, Hide3DModel = 1, StiffSpineAnimation = 2 };

    eng::Vector3 positionOffset{0.0f, 2.0f, 0.0f};
    /// The view's yaw, pitch (positive up) and roll in degrees, and where each is heading.
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationZ = 0.0f;
    float targetRotationX = 0.0f;
    float targetRotationY = 0.0f;
    float targetRotationZ = 0.0f;
    /// Velocity states of the three angle smoothings.
    float rotationXVelocity = 0.0f;
    float rotationYVelocity = 0.0f;
    float rotationZVelocity = 0.0f;
    /// The cursor's lock mode last seen.
    eng::CursorLockMode cursorLock = eng::CursorLockMode::None;
    RotateInput rotateInput = RotateInput::MouseMove;
    /// Degrees per pixel of mouse movement (per tenth of the screen on a handset), yaw and pitch.
    Variables::Vector2Property sensitivity{eng::Vector2{2.0f, 2.0f}};
    /// The whole range of pitch in degrees, half of it up and half down.
    float maxPitch = 120.0f;
    /// Smoothing time of the view's angles in seconds.
    float smoothRotation = 0.1f;
    /// Seconds; the bob's sines run at 1 / period radians per second (twice that sideways).
    float headbobPeriod = 0.25f;
    /// The bob's amplitude in the player's axes at run speed.
    eng::Vector3 headbobAmount{0.1f, 0.05f, 0.01f};
    ModelManipulator modelManipulator = ModelManipulator::Hide3DModel;

    template <class V> void Fields(V& v) {
        v("positionOffset", positionOffset);
        v("rotateInput", rotateInput);
        v("sensitivity", sensitivity);
        v("maxPitch", maxPitch);
        v("smoothRotation", smoothRotation);
        v("headbobPeriod", headbobPeriod);
        v("headbobAmount", headbobAmount);
        v("modelManipulator", modelManipulator);
    }

    /// The head bob of a grounded body moving at `speed` (units per second) with top speed `runSpeed`, at game time
    /// `time`: none up to half the run speed, full `amount` from the run speed on.
    static eng::Vector3 HeadbobOffset(float speed, float runSpeed, float period, eng::Vector3 amount, float time);
    /// This frame's bob in the player's axes; zero unless the player's character stands on the ground.
    eng::Vector3 Headbob() const;

    /// Adds to the yaw, pitch and roll targets in that order (so `pitch` turns the yaw).
    void AddRotation(float pitch, float yaw, float roll);

    /// Takes the player's yaw and pitch as the view's and hides or stiffens the player's model.
    void EnableMotor() override;
    /// Undoes what EnableMotor did to the model.
    void DisableMotor() override;
    eng::Vector3 GetPosition(CameraController& camera, bool withoutSmoothing) override;
    eng::Vector3 GetDirection(CameraController& camera, bool withoutSmoothing) override;
    bool UseSmoothPosition() override { return false; }
    bool UseSmoothRotation() override { return false; }

private:
    void ReadRotationInput();
    void Manipulate(ModelManipulator manipulator, bool apply);

    ModelManipulator applied_ = ModelManipulator::None; // what EnableMotor did, for DisableMotor to undo
};

} // namespace Tavrin::Camera

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::CameraMotorTypeFirstPerson::RotateInput>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::CameraMotorTypeFirstPerson::ModelManipulator>();
