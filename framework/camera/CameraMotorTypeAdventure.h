#pragma once

#include "framework/camera/ICameraMotorType.h"
#include "framework/camera/MotorInput.h"

#include "framework/scripting/TargetSceneObject.h"
#include "framework/variables/Vector2Property.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/CursorLockMode.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tavrin::Camera {

/// A third-person orbit camera: the motor follows the subject (`target`, at `targetOffset` in its axes) and turns
/// to the orbit's yaw and pitch; the camera sits on the motor's pivot, `targetZoom` along the motor's forward, and
/// looks back at the subject. The mouse or a finger orbits, the wheel zooms, the camera swings back behind the
/// subject after a while without input, and a sphere cast at every physics step pulls the zoom in so no wall comes
/// between the camera and the subject.
class CameraMotorTypeAdventure : public ICameraMotorType {
public:
    static constexpr std::string_view NAME = "Adventure Camera";
    static constexpr eng::Rect MOBILE_RECT = MotorInput::MOBILE_RECT;
    static constexpr std::string_view INPUT_MOUSE_X = MotorInput::INPUT_MOUSE_X;
    static constexpr std::string_view INPUT_MOUSE_Y = MotorInput::INPUT_MOUSE_Y;
    static constexpr std::string_view INPUT_MOUSE_W = MotorInput::INPUT_MOUSE_W;

    /// Whose direction the orbit starts from when the motor becomes active.
    enum class InitDirection : std::int32_t { TargetDirection = 0, MotorDirection = 1, CameraDirection = 2 };
    /// When the mouse orbits: always, or while a button is held.
    enum class OrbitInput : std::int32_t { MouseMove = 0, HoldLeftMouse = 1, HoldRightMouse = 2, HoldMiddleMouse = 3 };

    /// The child the camera sits on, named after the motor + " Pivot"; made when the component wakes.
    eng::Ref<eng::Transform> pivot;
    /// Whether the motor is the active one.
    bool motorEnabled = false;
    /// The orbit's yaw, pitch and roll in degrees.
    float targetRotationX = 0.0f;
    float targetRotationY = 0.0f;
    float targetRotationZ = 0.0f;
    Core::TargetSceneObject target{Core::TargetSceneObject::Target::Player};
    /// The point followed, in the subject's own space.
    eng::Vector3 targetOffset{0.0f, 1.0f, 0.0f};
    /// Added to the pivot's place along the motor's forward.
    eng::Vector3 pivotOffset;
    InitDirection initialDirection = InitDirection::TargetDirection;
    bool allowOrbitInput = true;
    OrbitInput orbitInput = OrbitInput::MouseMove;
    /// How fast the motor turns to the orbit's angles: the fraction of the way per second.
    float orbitSpeed = 25.0f;
    /// Game time of the last orbit input.
    float orbitInputTime = -1000.0f;
    /// The whole range of pitch in degrees, half of it either way.
    float maxPitch = 120.0f;
    /// Degrees per pixel of mouse movement (per tenth of the screen on a handset), yaw and pitch.
    Variables::Vector2Property sensitivity{eng::Vector2{10.0f, 10.0f}};
    bool allowZoom = true;
    /// How fast the zoom follows, the fraction of the way per second.
    float zoomSpeed = 25.0f;
    float initialZoom = 3.0f;
    /// Zoom units per wheel notch.
    float zoomSensitivity = 5.0f;
    /// The nearest and farthest zoom.
    eng::Vector2 zoomLimits{1.0f, 10.0f};
    /// The farthest the camera may be now without a wall in the way (the farthest zoom when none is).
    float wallConstrainZoom = 10.0f;
    /// The zoom asked for, the zoom allowed, and the zoom the pivot is at.
    float desiredZoom = 3.0f;
    float currentZoom = 3.0f;
    float targetZoom = 3.0f;
    bool avoidWallClip = true;
    float wallClipRadius = 0.4f;
    /// Layers the wall cast looks at: every layer but 2 ("Ignore Raycast").
    int wallClipLayerMask = ~(1 << 2);
    bool autoRepositionBehind = true;
    /// Seconds without orbit input before the camera swings back behind the subject.
    float autoRepositionTimeout = 1.5f;
    /// Smoothing time of that swing, seconds.
    float autoRepositionSpeed = 2.5f;
    /// Velocity states of the swing's yaw and pitch.
    float recoverSpeedX = 0.0f;
    float recoverSpeedY = 0.0f;
    /// The hits of the last wall cast, at most 50.
    std::vector<eng::RaycastHit> hitsBuffer;
    /// The cursor's lock mode last seen.
    eng::CursorLockMode cursorLock = eng::CursorLockMode::None;

    template <class V> void Fields(V& v) {
        v("target", target);
        v("targetOffset", targetOffset);
        v("pivotOffset", pivotOffset);
        v("initialDirection", initialDirection);
        v("allowOrbitInput", allowOrbitInput);
        v("orbitInput", orbitInput);
        v("orbitSpeed", orbitSpeed);
        v("maxPitch", maxPitch);
        v("sensitivity", sensitivity);
        v("allowZoom", allowZoom);
        v("zoomSpeed", zoomSpeed);
        v("initialZoom", initialZoom);
        v("zoomSensitivity", zoomSensitivity);
        v("zoomLimits", zoomLimits);
        v("avoidWallClip", avoidWallClip);
        v("wallClipRadius", wallClipRadius);
        v("wallClipLayerMask", wallClipLayerMask);
        v("autoRepositionBehind", autoRepositionBehind);
        v("autoRepositionTimeout", autoRepositionTimeout);
        v("autoRepositionSpeed", autoRepositionSpeed);
    }

    /// Where the allowed zoom lies between the limits, in [0, 1]; 0 when the limits are equal.
    float ZoomPercentage() const;
    /// Asks for the zoom at `percentage` (at least 0) of the way from the nearest to the farthest.
    void SetZoomPercentage(float percentage);
    /// Adds to the yaw, pitch and roll in that order (so `pitch` turns the yaw).
    void AddRotation(float pitch, float yaw, float roll);

    /// Makes the pivot.
    void OnCreated() override;
    /// Starts the orbit behind the subject (or as `initialDirection` says) at the initial zoom.
    void EnableMotor() override;
    void DisableMotor() override;
    void UpdateMotor() override;
    /// Keeps walls out from between the camera and the subject.
    void OnFixedStep() override;
    eng::Vector3 GetPosition(CameraController& camera, bool withoutSmoothing) override;
    eng::Vector3 GetDirection(CameraController& camera, bool withoutSmoothing) override;
    bool UseSmoothPosition() override { return false; }
    bool UseSmoothRotation() override { return false; }

private:
    float MinZoom() const { return zoomLimits.x; }
    float MaxZoom() const { return zoomLimits.y; }

    eng::Vector3 velocityPosition_; // the smoothing state of the motor's position
};

} // namespace Tavrin::Camera

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::CameraMotorTypeAdventure::InitDirection>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::CameraMotorTypeAdventure::OrbitInput>();
