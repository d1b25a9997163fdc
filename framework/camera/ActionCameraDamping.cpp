/*
 * Overwrites the two smoothing durations that CameraController uses outside transitions, so the
 * new values count from its next smoothed step.
 */
#include "framework/camera/ActionCameraDamping.h"

#include "framework/camera/CameraActionSupport.h"

namespace Tavrin::Camera {

bool ActionCameraDamping::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    if (CameraController* controller = MainCameraController()) {
        controller->cameraSmoothTime.positionDuration = dampingTranslation;
        controller->cameraSmoothTime.rotationDuration = dampingRotation;
    }
    return true;
}

} // namespace Tavrin::Camera
