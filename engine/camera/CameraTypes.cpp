/*
 * Registers Camera with the shared TypeRegistry instance, naming Behavior alongside it.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void RegisterCameraTypes() {
    TypeRegistry::Instance().Register<Camera, Behavior>("Camera", "");
}

} // namespace eng
