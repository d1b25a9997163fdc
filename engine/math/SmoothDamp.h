#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

/// Critically damped smoothing towards a moving goal. The caller owns the velocity and passes it back in on
/// every call; deltaTime is the step in seconds (no clock is read). smoothTime is roughly the time to reach
/// the goal and is floored at 0.0001; maxSpeed caps the distance the goal is taken to be away at
/// maxSpeed * smoothTime (pass math::INFINITY_F for no cap). The result never overshoots the goal: when it
/// would, it is the goal and the velocity becomes 0. Float arithmetic in a fixed order, so results repeat
/// bit for bit.
namespace eng::math {

/// Scalar form; velocity in units per second.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
/// Degrees, going the shorter way round; the result is not wrapped into [0, 360).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
/// Vector form: the offset to the goal is shortened as a whole (not per component) when longer than
/// maxSpeed * smoothTime.
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
/// Vector form, as for Vector2.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);

} // namespace eng::math
