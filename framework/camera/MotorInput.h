#pragma once

#include "engine/input/CursorLockMode.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <string_view>

namespace eng {
class World;
} // namespace eng

namespace Tavrin::Camera {

/// The view turning input of the first-person and adventure motors.
struct MotorInput {
    /// Where a finger turns the view on a handset: the right half of the screen, in normalised units.
    static constexpr eng::Rect MOBILE_RECT{0.5f, 0.0f, 0.5f, 1.0f};
    static constexpr std::string_view INPUT_MOUSE_X = "Mouse X";
    static constexpr std::string_view INPUT_MOUSE_Y = "Mouse Y";
    static constexpr std::string_view INPUT_MOUSE_W = "Mouse ScrollWheel";

    /// The turn asked for this frame as (yaw, pitch) degrees, pitch positive upwards. On a handset: the first
    /// finger moving inside MOBILE_RECT, its movement as a fraction of the screen × `sensitivity` × 10. Elsewhere,
    /// while `mouseButton` is held (-1: always): the mouse axes × `sensitivity`, except in a frame in which the
    /// cursor's lock mode changed, whose jump is dropped while `lastMode` takes the new mode. Both scale with the
    /// time scale. Zero without the World's Input.
    static eng::Vector2 Read(eng::World& world, int mouseButton, eng::Vector2 sensitivity,
                             eng::CursorLockMode& lastMode);
    /// The input's cursor lock mode now; None without the World's Input.
    static eng::CursorLockMode CursorLock(const eng::World& world);
};

} // namespace Tavrin::Camera
