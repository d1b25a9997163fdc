/*
 * Applies the mouse turn to this object first and reads the main camera's world angles second, so
 * when both are the same object the copied aim already includes the turn.
 */
#include "game/shooting/RotateCamera.h"

#include "game/common/ConfigurationError.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {
constexpr std::string_view TYPE = "RotateCamera";
} // namespace

void RotateCamera::OnUpdate() {
    eng::World& world = GetWorld();
    const eng::Input& input = Require(world.GetService<eng::Input>(), *this, TYPE, "no Input service");
    const float mx = input.GetAxis(eng::Input::MOUSE_X);
    const float my = input.GetAxis(eng::Input::MOUSE_Y);
    const float dt = world.GetTime().deltaTime;
    eng::Transform& transform = GetTransform();
    transform.Rotate(eng::Vector3{-my * MouseRotateSpeed * dt, mx * MouseRotateSpeed * dt, 0.0f}, eng::Space::Self);
    const eng::Camera& camera = Require(eng::Camera::Main(world), *this, TYPE, "no main camera");
    const eng::Vector3 aim = camera.GetTransform().EulerAngles();
    // Yaw about the object's own tilted axis builds up roll; writing zero here drops it in each
    // update.
    transform.SetEulerAngles({aim.x, aim.y, 0.0f});
}
