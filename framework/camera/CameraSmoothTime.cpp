/*
 * Steps the camera's position and view direction separately towards their targets. Each method
 * carries its own velocity member from call to call, so an extra call in a frame moves that
 * smoothing further on.
 */
#include "framework/camera/CameraSmoothTime.h"

#include "engine/math/Mathf.h"
#include "engine/math/SmoothDamp.h"

namespace Tavrin::Camera {

eng::Vector3 CameraSmoothTime::GetNextPosition(eng::Vector3 current, eng::Vector3 target, float deltaTime) {
    return eng::math::SmoothDamp(current, target, positionVelocity, positionDuration, eng::math::INFINITY_F, deltaTime);
}

eng::Vector3 CameraSmoothTime::GetNextDirection(eng::Vector3 current, eng::Vector3 target, float deltaTime) {
    return eng::math::SmoothDamp(current, target, rotationVelocity, rotationDuration, eng::math::INFINITY_F, deltaTime);
}

} // namespace Tavrin::Camera
