#pragma once

#include "engine/core/Component.h"

/// Turns its object by the mouse axes "Mouse X" (yaw) and "Mouse Y" (pitch, moving up tilts the view up), then
/// sets its world angles to the main camera's pitch and yaw with no roll: on the main camera itself that keeps the
/// turn and removes any roll; on another object it copies the camera's aim.
class RotateCamera : public eng::Behavior {
public:
    /// Degrees per second of game time per unit of mouse axis; fixed, not a scene setting.
    static constexpr float MouseRotateSpeed = 80.0f;

    /// Turns by this frame's mouse axes, then follows the main camera. No Input service or no main camera is a
    /// configuration error.
    void OnUpdate() override;
};
