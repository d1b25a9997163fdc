#pragma once

#include "engine/math/Vector3.h"

namespace Tavrin::Camera {

/// How a CameraController follows its motor outside transitions: critically damped smoothing of the camera's
/// position and forward towards the motor's, with the velocity state kept here between frames.
struct CameraSmoothTime {
    /// Smoothing time of the position in seconds (about the time to catch up).
    float positionDuration = 0.1f;
    /// Smoothing time of the view direction in seconds.
    float rotationDuration = 0.1f;
    /// Velocity states of the two smoothings, in units per second.
    eng::Vector3 positionVelocity;
    eng::Vector3 rotationVelocity;

    /// The position one frame of `deltaTime` seconds on from `current` towards `target` (unlimited speed).
    eng::Vector3 GetNextPosition(eng::Vector3 current, eng::Vector3 target, float deltaTime);
    /// The same for the view direction (the smoothed vector, not normalised).
    eng::Vector3 GetNextDirection(eng::Vector3 current, eng::Vector3 target, float deltaTime);

    template <class V> void Fields(V& v) {
        v("positionDuration", positionDuration);
        v("rotationDuration", rotationDuration);
    }
};

} // namespace Tavrin::Camera
