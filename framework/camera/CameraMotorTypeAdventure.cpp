/*
 * Turns orbit input, the subject's movement and wall hits into the place and direction of an
 * orbiting camera. EnableMotor seeds the angles and zoom; UpdateMotor then eases the motor towards
 * the subject, turns it and slides the pivot child along its forward axis; GetPosition and
 * GetDirection read the resulting transforms. OnFixedStep and UpdateMotor share wallConstrainZoom:
 * the physics step rewrites the limit and the update caps the zoom with it. OnCreated has to run
 * first, since the zoom only shows through the pivot.
 */
#include "framework/camera/CameraMotorTypeAdventure.h"

#include "framework/camera/CameraController.h"
#include "framework/camera/MotorHead.h"

#include "framework/core/HookCamera.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SmoothDamp.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCastAll.h"

#include <cmath>
#include <string>

// The numbers repeat those of the enum, so a new enumerator needs an entry here too.
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::CameraMotorTypeAdventure::InitDirection>() {
    static const EnumInfo info{"CameraMotorTypeAdventure.InitDirection",
                               {{"TargetDirection", 0}, {"MotorDirection", 1}, {"CameraDirection", 2}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Camera::CameraMotorTypeAdventure::OrbitInput>() {
    static const EnumInfo info{"CameraMotorTypeAdventure.OrbitInput",
                               {{"MouseMove", 0}, {"HoldLeftMouse", 1}, {"HoldRightMouse", 2}, {"HoldMiddleMouse", 3}}};
    return info;
}

namespace Tavrin::Camera {

namespace {
// Used when there is no camera hook or it carries no CameraController.
constexpr float DEFAULT_SMOOTH_TIME = 0.1f;

// The main camera's position smoothing, which the motor follows its subject with.
float PositionSmoothTime() {
    Core::HookCamera* hook = Core::HookCamera::Instance();
    const CameraController* controller = hook != nullptr ? hook->Get<CameraController>() : nullptr;
    return controller != nullptr ? controller->cameraSmoothTime.positionDuration : DEFAULT_SMOOTH_TIME;
}
} // namespace

float CameraMotorTypeAdventure::ZoomPercentage() const {
    const float range = MaxZoom() - MinZoom();
    // Equal limits would divide by zero below.
    if (range == 0.0f) return 0.0f;
    // With limits 1 and 10, a zoom of 5.5 gives 4.5 / 9 = 0.5. An initialZoom below the near limit
    // reads 0 rather than negative.
    return eng::math::Max((currentZoom - MinZoom()) / range, 0.0f);
}

void CameraMotorTypeAdventure::SetZoomPercentage(float percentage) {
    // Only the request changes; the pivot eases there over later updates. A percentage above 1
    // asks past the far limit, and UpdateMotor cuts it back through wallConstrainZoom even with
    // allowZoom off.
    desiredZoom = MinZoom() + eng::math::Max(percentage, 0.0f) * (MaxZoom() - MinZoom());
}

// The sums are left unbounded here; the next UpdateMotor wraps yaw and pitch and clamps the pitch.
void CameraMotorTypeAdventure::AddRotation(float pitch, float yaw, float roll) {
    targetRotationX += pitch;
    targetRotationY += yaw;
    targetRotationZ += roll;
}

void CameraMotorTypeAdventure::OnCreated() {
    eng::Transform& made = MotorChild(Object(), Name() + " Pivot").GetTransform();
    made.SetLocalRotation(eng::Quaternion::identity);
    made.SetLocalPosition(pivotOffset + eng::Vector3::forward * initialZoom);
    pivot = eng::Ref<eng::Transform>(made);
    wallConstrainZoom = MaxZoom();
    desiredZoom = currentZoom = targetZoom = initialZoom;
}

void CameraMotorTypeAdventure::EnableMotor() {
    if (eng::SceneObject* subject = target.GetSceneObject(&Object())) {
        const eng::Transform* from = &subject->GetTransform();
        if (initialDirection == InitDirection::MotorDirection) from = &GetTransform();
        if (initialDirection == InitDirection::CameraDirection) {
            Core::HookCamera* hook = Core::HookCamera::Instance();
            from = hook != nullptr ? &hook->GetTransform() : &GetTransform();
        }
        const eng::Vector3 euler = from->EulerAngles();
        // The motor's forward points from the subject to the camera, hence the half turn: a
        // subject facing yaw 90 gives 270, and the camera, looking against that forward, faces 90
        // again.
        targetRotationX = 180.0f + euler.y;
        // The Euler x angle as it reads, in [0, 360): 10 degrees up reads 350, which the pitch clamp of the next
        // update turns into the steepest angle. Kept as the framework has always done it.
        targetRotationY = euler.x;
        // Jumps straight to the start pose, so the first update does not sweep in from where the
        // motor was left.
        GetTransform().SetPositionAndRotation(
            subject->GetTransform().Position() + targetOffset,
            eng::Quaternion::Euler(targetRotationY, targetRotationX, targetRotationZ));
    }
    motorEnabled = true;
    wallConstrainZoom = MaxZoom();
    desiredZoom = currentZoom = initialZoom;
    cursorLock = MotorInput::CursorLock(GetWorld());
}

void CameraMotorTypeAdventure::DisableMotor() {
    // From the next physics step on, OnFixedStep skips the cast and leaves the zoom limit at its
    // farthest.
    motorEnabled = false;
}

void CameraMotorTypeAdventure::UpdateMotor() {
    const float now = Now();
    const float dt = GetWorld().GetTime().deltaTime;
    constexpr float UNLIMITED = eng::math::INFINITY_F;
    eng::SceneObject* subject = target.GetSceneObject(&Object());

    if (allowOrbitInput) {
        // MouseMove becomes -1, which is no button's index; the hold modes become 0, 1 and 2.
        const int button = static_cast<int>(orbitInput) - 1;
        const eng::Vector2 turn = MotorInput::Read(GetWorld(), button, sensitivity.GetValue(&Object()), cursorLock);
        targetRotationX += turn.x;
        targetRotationY += turn.y;
        if (turn.x != 0.0f || turn.y != 0.0f) orbitInputTime = now;
    }
    // Input at 10 s with a timeout of 1.5 lets the swing start after 11.5 s. With allowOrbitInput
    // off the time is never renewed here, so the camera keeps returning behind the subject.
    if (autoRepositionBehind && now > orbitInputTime + autoRepositionTimeout && subject != nullptr) {
        const eng::Vector3 euler = subject->GetTransform().EulerAngles();
        targetRotationX = eng::math::SmoothDampAngle(targetRotationX, euler.y + 180.0f, recoverSpeedX,
                                                     autoRepositionSpeed, UNLIMITED, dt);
        targetRotationY =
            eng::math::SmoothDampAngle(targetRotationY, euler.x, recoverSpeedY, autoRepositionSpeed, UNLIMITED, dt);
    }
    // fmod keeps the sign: 370 becomes 10 and -370 becomes -10.
    targetRotationX = std::fmod(targetRotationX, 360.0f);
    // Wrapping comes before the clamp, so 370 counts as 10 instead of hitting the limit. A
    // maxPitch of 120 allows -60 to 60.
    targetRotationY = eng::math::Clamp(std::fmod(targetRotationY, 360.0f), -maxPitch / 2.0f, maxPitch / 2.0f);

    eng::Transform& self = GetTransform();
    if (subject != nullptr) {
        const eng::Vector3 goal = subject->GetTransform().TransformPoint(targetOffset);
        self.SetPosition(
            eng::math::SmoothDamp(self.Position(), goal, velocityPosition_, PositionSmoothTime(), UNLIMITED, dt));
    }
    // At orbitSpeed 25 and a frame of 0.02 s the factor is 0.5, half of the remaining turn.
    self.SetRotation(eng::Quaternion::Lerp(
        self.Rotation(), eng::Quaternion::Euler(targetRotationY, targetRotationX, targetRotationZ), dt * orbitSpeed));

    if (allowZoom) {
        const eng::Input* input = GetWorld().GetService<eng::Input>();
        const float wheel = input != nullptr ? input->GetAxis(INPUT_MOUSE_W) : 0.0f;
        // A positive wheel value moves the camera closer: 0.1 at sensitivity 5 takes the zoom from
        // 3 to 2.5.
        desiredZoom = eng::math::Clamp(desiredZoom - wheel * zoomSensitivity, MinZoom(), MaxZoom());
    }
    // The wall limit is applied last so that it wins: a request of 6 with a wall at 2 gives 2.
    // desiredZoom stays 6, so the camera moves back out once the wall is gone.
    currentZoom = eng::math::Min(eng::math::Max(desiredZoom, MinZoom()), wallConstrainZoom);
    // The clamp stops the zoom from overshooting on long frames; at zoomSpeed 25 it takes hold
    // above 0.04 s.
    targetZoom += (currentZoom - targetZoom) * eng::math::Clamp01(dt * zoomSpeed);
    if (eng::Transform* p = pivot.Get()) p->SetLocalPosition(eng::Vector3::forward * targetZoom + pivotOffset);
}

void CameraMotorTypeAdventure::OnFixedStep() {
    // Reset before the early returns, so that a limit from an earlier step cannot linger when no
    // cast is made.
    wallConstrainZoom = MaxZoom();
    if (!motorEnabled || !avoidWallClip || Core::HookCamera::Instance() == nullptr) return;
    eng::PhysicsWorld* physics = GetWorld().GetService<eng::PhysicsWorld>();
    const eng::Transform* p = pivot.Get();
    if (physics == nullptr || p == nullptr) return;
    const eng::Vector3 d = p->Forward();
    // The sphere starts one radius along the ray, and that radius is added back to each hit: with
    // radius 0.4, a hit at distance 2 puts the sphere's centre 2.4 from the motor.
    const eng::Vector3 origin = GetTransform().Position() + d * wallClipRadius;
    hitsBuffer = eng::SphereCastAll(*physics, origin, wallClipRadius, d, MaxZoom(), wallClipLayerMask,
                                    eng::QueryTriggers::Ignore, eng::SPHERE_CAST_ALL_MAX_HITS);
    const eng::Transform* subject = target.GetTransform(&Object());
    float nearest = eng::math::INFINITY_F;
    for (const eng::RaycastHit& hit : hitsBuffer) {
        // The subject's own colliders never push the camera in.
        if (subject != nullptr && hit.transform()->IsChildOf(*subject)) continue;
        const float h = hit.distance + wallClipRadius;
        // The nearest hit is tracked by hand, so the order of the hits does not matter.
        if (h < nearest) {
            nearest = h;
            // A wall closer than the near limit still leaves MinZoom().
            wallConstrainZoom = eng::math::Clamp(h, MinZoom(), MaxZoom());
        }
    }
}

eng::Vector3 CameraMotorTypeAdventure::GetPosition(CameraController& camera, bool withoutSmoothing) {
    const eng::Transform* p = pivot.Get();
    return p != nullptr ? p->Position() : ICameraMotorType::GetPosition(camera, withoutSmoothing);
}

eng::Vector3 CameraMotorTypeAdventure::GetDirection(CameraController&, bool) {
    // The pivot lies along the motor's forward, so the opposite direction looks back past the
    // subject.
    return -GetTransform().Forward();
}

} // namespace Tavrin::Camera
