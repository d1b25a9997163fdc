/*
 * Aims a fixed camera by resolving lookAt on every call.
 */
#include "framework/camera/CameraMotorTypeFixed.h"

namespace Tavrin::Camera {

eng::Vector3 CameraMotorTypeFixed::GetDirection(CameraController&, bool) {
    return lookAt.GetDirection(&Object());
}

} // namespace Tavrin::Camera
