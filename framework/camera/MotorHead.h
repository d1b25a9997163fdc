#pragma once

#include <string_view>

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Camera {

/// The name of the child a railway or tween motor moves in its place.
inline constexpr std::string_view MOTOR_HEAD = "Motor Head";

/// The child of `motor` named `name`, made at the motor's pose when there is none (a copy of a motor brings its
/// own along).
eng::SceneObject& MotorChild(eng::SceneObject& motor, std::string_view name);

} // namespace Tavrin::Camera
