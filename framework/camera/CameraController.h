#pragma once

#include "framework/camera/CameraMotor.h"
#include "framework/camera/CameraShake.h"
#include "framework/camera/CameraSmoothTime.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <vector>

namespace eng {
class Camera;
} // namespace eng

namespace Tavrin::Camera {

/// Sits on the scene's main camera and, every frame after all late updates (see CameraUpdates), moves and turns it
/// towards what the active motor's type asks for: at once (a cut), linearly over a transition from the previous
/// shot, or smoothed (CameraSmoothTime) when the type allows it; then it gives the camera the type's lens when asked
/// to, and adds the shakes on top. Game time throughout, so transitions and shakes slow down with the time scale and
/// stand still at 0 (where no shake is applied).
///
/// While it follows a motor, the World's CameraRegistry is told the motor's object as the view of its camera (see
/// CameraRegistry::SetControlledViewSource), so the trace names the shot; a camera rig's shot takes precedence.
class CameraController : public eng::Behavior {
public:
    /// The active motor; may be none, and then the controller leaves the camera alone.
    eng::Ref<CameraMotor> currentCameraMotor;
    /// Game time at which the last motor change began (-1000 until one does).
    float transitionTime = -1000.0f;
    /// Seconds the last change blends over; 0 is a cut.
    float transitionDuration = 0.0f;
    /// The camera's position and forward when the last change began.
    eng::Vector3 transitionInitPosition;
    eng::Vector3 transitionInitDirection;
    /// The smoothing used outside transitions.
    CameraSmoothTime cameraSmoothTime;
    /// The shake that lasts until stopped, if any.
    std::optional<CameraShake> sustainShake;
    /// Timed shakes, each removed once over.
    std::vector<CameraShake> shakes;

    template <class V> void Fields(V& v) {
        v("currentCameraMotor", currentCameraMotor);
        v("cameraSmoothTime", cameraSmoothTime);
    }

    /// Switches to `motor` (null: none) over `transitionDuration` seconds: nothing when it is the active motor
    /// already; otherwise the old type is disabled and the new one enabled, and a duration of (about) 0 cuts to the
    /// new view at once.
    void ChangeCameraMotor(CameraMotor* motor, float transitionDuration);
    /// Adds a timed shake.
    void AddShake(const CameraShake& shake);
    /// Replaces the sustained shake; the previous one stops at once.
    void SetSustainShake(const CameraShake& shake);
    /// Fades the sustained shake out over `fadeTime` seconds, with the same noise, and clears it; nothing without one.
    void StopSustainShake(float fadeTime);

    /// The per-frame step: position, rotation, camera properties, shakes. CameraUpdates calls it.
    void FollowMotor();

    /// Enables the starting motor's type and puts the camera at its settled view.
    void OnFirstFrame() override;
    /// Joins the World's per-frame camera step.
    void OnEnabled() override;
    /// Leaves it; the camera shows its own view again.
    void OnDisabled() override;

private:
    struct LocalPose {
        eng::Vector3 position;
        eng::Quaternion rotation;
    };

    ICameraMotorType* ActiveType() const;
    float Now() const;
    void UpdatePosition(ICameraMotorType& type);
    void UpdateRotation(ICameraMotorType& type);
    void UpdateProperties(const ICameraMotorType& type) const;
    void UpdateShake();
    void TakeBackShake();
    void ReportView(const CameraMotor* motor);

    // The shake is put on top of the motor-driven pose and taken back off before the next step, so smoothing never
    // starts from a shaken pose and the offsets never add up. Taken back only while the camera still stands where
    // the last shake left it: a rig that posed the camera meanwhile keeps its pose.
    bool shaken_ = false;
    LocalPose unshaken_;
    LocalPose shakenPose_;
};

} // namespace Tavrin::Camera
