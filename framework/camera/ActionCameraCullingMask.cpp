/*
 * Writes the layer mask straight into the hook's camera; CameraController's lens update leaves
 * that field alone, so no blend is involved.
 */
#include "framework/camera/ActionCameraCullingMask.h"

#include "framework/camera/CameraActionSupport.h"

#include "framework/core/HookCamera.h"

#include "engine/camera/Camera.h"

namespace Tavrin::Camera {

bool ActionCameraCullingMask::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    Core::HookCamera* hook = Core::HookCamera::Instance();
    if (eng::Camera* camera = hook != nullptr ? hook->Get<eng::Camera>() : nullptr) camera->cullingMask = cullingMask;
    return true;
}

} // namespace Tavrin::Camera
