/*
 * Integrates joystick deflection into a stored yaw and pitch, then writes each to its own
 * transform as a local rotation. Each update reads the scope's zoom before the stick, so a turn
 * uses the zoom of that moment. The stored angles are the running state, not the transforms: code
 * that turns the rig must update them too, or the next deflection overwrites its turn.
 */
#include "game/shooting/PlayerMovementController.h"

#include "game/common/ConfigurationError.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"

namespace {
constexpr std::string_view TYPE = "PlayerMovementController";
constexpr float PITCH_LIMIT = 90.0f;
} // namespace

void PlayerMovementController::OnCreated() {
    rb = eng::Ref<eng::RigidBody>(Object().GetComponent<eng::RigidBody>());
}

void PlayerMovementController::OnFirstFrame() {
    mouseSensivity = maxMouseSensivity;
    const eng::Vector3 euler = GetTransform().EulerAngles();
    currentRotationY = euler.y;
    currentRotationX = euler.x;
}

void PlayerMovementController::OnUpdate() {
    GetInput();
}

void PlayerMovementController::GetInput() {
    const float zoom = Require(scope.Get(), *this, TYPE, "no scope").GetZoomPrc();
    // The floor keeps the aim movable at full zoom: a fraction of 0.05 gives 6 x 0.1 = 0.6, while
    // 0.5 gives 3.
    mouseSensivity = SENSITIVITY_PER_ZOOM * (zoom > MIN_ZOOM_FRACTION ? zoom : MIN_ZOOM_FRACTION);
    const eng::Joystick& stick = Require(Joystick.Get(), *this, TYPE, "no Joystick");
    const float v = stick.Vertical();
    const float h = stick.Horizontal();
    if (v != 0.0f || h != 0.0f) HandleRotation(v, h);
}

void PlayerMovementController::HandleRotation(float v, float h) {
    eng::Transform& pitch = Require(rifleTransformParent.Get(), *this, TYPE, "no rifleTransformParent");
    const float dt = GetWorld().GetTime().deltaTime;
    // At the settings' defaults both factors are exact (x 1, no sign change): the turn is the stick's alone.
    const float sensitivity = mouseSensivity * aimSensitivity;
    const float up = invertVertical ? -v : v;
    currentRotationY = currentRotationY + dt * h * sensitivity;
    const float x = currentRotationX - dt * up * sensitivity;
    // The limited value is what is stored, so pushing on at the limit builds up no excess to undo.
    currentRotationX = x < -PITCH_LIMIT ? -PITCH_LIMIT : (x > PITCH_LIMIT ? PITCH_LIMIT : x);
    pitch.SetLocalRotation(eng::Quaternion::Euler(currentRotationX, 0.0f, 0.0f));
    GetTransform().SetLocalRotation(eng::Quaternion::Euler(0.0f, currentRotationY, 0.0f));
}
