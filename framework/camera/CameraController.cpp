/*
 * Drives the camera's transform and lens from the active motor's type. FollowMotor is the
 * per-frame path: it takes the last shake off, sets position and rotation, adjusts the lens and
 * adds the new shake. ChangeCameraMotor records a start time, duration and pose, and the position,
 * rotation and lens steps all work out their progress from that same record, which keeps them in
 * step.
 */
#include "framework/camera/CameraController.h"

#include "framework/camera/CameraUpdates.h"

#include "framework/core/HookCamera.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace Tavrin::Camera {

namespace {
// World up is the reference, so a view set from a direction alone carries no roll.
eng::Quaternion Look(eng::Vector3 direction) {
    return eng::Quaternion::LookRotation(direction, eng::Vector3::up);
}
} // namespace

ICameraMotorType* CameraController::ActiveType() const {
    CameraMotor* motor = currentCameraMotor.Get();
    return motor != nullptr ? motor->MotorType() : nullptr;
}

float CameraController::Now() const {
    return static_cast<float>(GetWorld().GetTime().time);
}

void CameraController::OnEnabled() {
    CameraUpdates::Of(GetWorld()).AddController(*this);
}

void CameraController::OnDisabled() {
    if (CameraUpdates* updates = CameraUpdates::Find(GetWorld())) updates->RemoveController(*this);
    ReportView(nullptr);
}

void CameraController::OnFirstFrame() {
    if (ICameraMotorType* type = ActiveType()) {
        type->EnableMotor();
        GetTransform().SetPosition(type->GetPosition(*this, true));
        GetTransform().SetRotation(Look(type->GetDirection(*this, true)));
    }
    // At game time 0 this makes the elapsed time 1000, so UpdateRotation does not take the first
    // frame for the frame of a motor change and skip it.
    transitionTime = -1000.0f;
    transitionDuration = 0.0f;
    transitionInitPosition = GetTransform().Position();
    transitionInitDirection = GetTransform().Forward();
}

void CameraController::ChangeCameraMotor(CameraMotor* motor, float duration) {
    CameraMotor* current = currentCameraMotor.Get();
    // Returning before anything is written lets a running transition go on when its motor is
    // requested again.
    if (current != nullptr && motor != nullptr && current == motor) return;
    // The old type must be disabled before the Ref is replaced, because ActiveType reads
    // currentCameraMotor.
    if (ICameraMotorType* old = ActiveType()) old->DisableMotor();
    currentCameraMotor = eng::Ref<CameraMotor>(motor);
    ICameraMotorType* type = ActiveType();
    if (type != nullptr) type->EnableMotor();
    // A cut moves the camera before the start pose is recorded below, so that pose is already the
    // new view.
    if (eng::math::Approximately(duration, 0.0f) && type != nullptr) {
        GetTransform().SetPosition(type->GetPosition(*this, false));
        GetTransform().SetRotation(Look(type->GetDirection(*this, false)));
    }
    transitionTime = Now();
    transitionDuration = duration;
    transitionInitPosition = GetTransform().Position();
    transitionInitDirection = GetTransform().Forward();
}

void CameraController::AddShake(const CameraShake& shake) {
    shakes.push_back(shake);
}

void CameraController::SetSustainShake(const CameraShake& shake) {
    sustainShake = shake;
}

void CameraController::StopSustainShake(float fadeTime) {
    if (!sustainShake) return;
    // The fading copy joins the timed list, where UpdateShake eases it and removes it, so a new
    // sustained shake can start while the old one fades.
    shakes.emplace_back(GetWorld(), fadeTime, *sustainShake);
    sustainShake.reset();
}

void CameraController::FollowMotor() {
    CameraMotor* motor = currentCameraMotor.Get();
    ICameraMotorType* type = ActiveType();
    // Reported before the early return, so losing the motor or its type also clears the view
    // source.
    ReportView(type != nullptr ? motor : nullptr);
    if (type == nullptr) return;
    TakeBackShake();
    UpdatePosition(*type);
    UpdateRotation(*type);
    UpdateProperties(*type);
    UpdateShake();
}

void CameraController::UpdatePosition(ICameraMotorType& type) {
    eng::Transform& self = GetTransform();
    const float elapsed = eng::math::Max(0.0f, Now() - transitionTime);
    // For example, 0.5 s into a 2 s change t is 0.25, a quarter of the way. The goal is asked for
    // anew each frame, so the blend still meets a moving motor; smoothing is left out until it
    // ends.
    if (transitionDuration > 0.0f && elapsed / transitionDuration < 1.0f) {
        const float t = eng::math::Clamp01(elapsed / transitionDuration);
        const eng::Vector3 to = type.GetPosition(*this, false);
        self.SetPosition(transitionInitPosition + (to - transitionInitPosition) * t);
        return;
    }
    eng::Vector3 p = type.GetPosition(*this, false);
    if (type.UseSmoothPosition())
        p = cameraSmoothTime.GetNextPosition(self.Position(), p, GetWorld().GetTime().deltaTime);
    self.SetPosition(p);
}

void CameraController::UpdateRotation(ICameraMotorType& type) {
    eng::Transform& self = GetTransform();
    const float elapsed = eng::math::Max(0.0f, Now() - transitionTime);
    // The frame of the change keeps the rotation the camera had (a cut has set its own already).
    if (eng::math::Approximately(elapsed, 0.0f)) return;
    if (transitionDuration > 0.0f && elapsed / transitionDuration < 1.0f) {
        const eng::Vector3 to = type.GetDirection(*this, false);
        // The ratio needs no clamp: elapsed is at least 0, and the test above keeps it below 1.
        self.SetRotation(Look(eng::Vector3::Slerp(transitionInitDirection, to, elapsed / transitionDuration)));
        return;
    }
    eng::Vector3 d = type.GetDirection(*this, false);
    if (type.UseSmoothRotation())
        d = cameraSmoothTime.GetNextDirection(self.Forward(), d, GetWorld().GetTime().deltaTime);
    self.SetRotation(Look(d));
}

void CameraController::UpdateProperties(const ICameraMotorType& type) const {
    if (!type.setCameraProperties) return;
    Core::HookCamera* hook = Core::HookCamera::Instance();
    eng::Camera* camera = hook != nullptr ? hook->Get<eng::Camera>() : nullptr;
    if (camera == nullptr) return;
    const bool orthographic = type.projection == ICameraMotorType::Projection::Orthographic;
    // A duration of 0 gives t = 1 without dividing by it, so the lens is set at once.
    const float t =
        transitionDuration > 0.0f ? eng::math::Max(0.0f, Now() - transitionTime) / transitionDuration : 1.0f;
    // Size and field of view cannot be blended into each other, so a change of projection skips
    // the blend and switches straight away.
    if (t < 1.0f && camera->orthographic == orthographic) {
        // From the current value each frame: the change speeds up towards the goal and lands on it at t = 1.
        const float k = eng::math::Clamp01(t);
        // For example, a field of view going from 60 to 40 with frames at t = 0.5 and 0.75 becomes
        // 50, then 42.5; the first frame at t = 1 or later sets 40 below.
        if (orthographic)
            camera->orthographicSize += k * (type.cameraSize - camera->orthographicSize);
        else
            camera->fieldOfView += k * (type.fieldOfView - camera->fieldOfView);
        return;
    }
    if (orthographic)
        camera->orthographicSize = type.cameraSize;
    else
        camera->fieldOfView = type.fieldOfView;
    camera->orthographic = orthographic;
}

void CameraController::UpdateShake() {
    // Game time stands still at time scale 0: a shake would only push the camera aside without moving it.
    if (!(GetWorld().GetTime().deltaTime > 0.0f)) return;
    eng::Vector3 position;
    eng::Vector3 rotation;
    if (sustainShake) {
        const eng::Vector3 n = sustainShake->Update(*this);
        position += eng::Vector3::Scale(n, sustainShake->GetInfluencePosition());
        rotation += eng::Vector3::Scale(n, sustainShake->GetInfluenceRotation());
    }
    // Runs backwards so that erasing entry i shifts only shakes already handled. A shake that
    // completes now still adds its last offset.
    for (std::size_t i = shakes.size(); i-- > 0;) {
        CameraShake& shake = shakes[i];
        const eng::Vector3 n = shake.Update(*this) * shake.GetEasing();
        position += eng::Vector3::Scale(n, shake.GetInfluencePosition());
        rotation += eng::Vector3::Scale(n, shake.GetInfluenceRotation());
        if (shake.IsComplete()) shakes.erase(shakes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    eng::Transform& self = GetTransform();
    // Saved before the offsets go on, as this is the pose TakeBackShake restores.
    unshaken_ = {self.LocalPosition(), self.LocalRotation()};
    self.SetLocalPosition(self.LocalPosition() + position * CameraShake::COEF_SHAKE_POSITION);
    self.SetLocalRotation(
        eng::Quaternion::Euler(self.LocalEulerAngles() + rotation * CameraShake::COEF_SHAKE_ROTATION));
    // Read back from the transform so that the exact comparison in TakeBackShake is made against
    // what the transform returns, rounding included.
    shakenPose_ = {self.LocalPosition(), self.LocalRotation()};
    shaken_ = true;
}

void CameraController::TakeBackShake() {
    if (!shaken_) return;
    // Cleared even if the pose turns out to have been changed, so an outdated pose is not restored
    // in a later frame.
    shaken_ = false;
    eng::Transform& self = GetTransform();
    if (!eng::Vector3::ExactlyEqual(self.LocalPosition(), shakenPose_.position) ||
        !eng::Quaternion::ExactlyEqual(self.LocalRotation(), shakenPose_.rotation))
        return;
    self.SetLocalPosition(unshaken_.position);
    self.SetLocalRotation(unshaken_.rotation);
}

void CameraController::ReportView(const CameraMotor* motor) {
    eng::Camera* camera = Object().GetComponent<eng::Camera>();
    if (camera == nullptr) return;
    if (eng::CameraRegistry* registry = GetWorld().GetService<eng::CameraRegistry>())
        registry->SetControlledViewSource(*camera, motor != nullptr ? &motor->Object() : nullptr);
}

} // namespace Tavrin::Camera
