#include "framework/variables/SceneHookLookup.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tavrin::Variables {

eng::SceneObject* SceneHookLookup::HookPlayer() {
    return nullptr;
}

eng::SceneObject* SceneHookLookup::HookCamera() {
    eng::World* world = eng::World::Current();
    if (world == nullptr) return nullptr;
    eng::Camera* camera = eng::Camera::Main(*world);
    return camera != nullptr ? &camera->Object() : nullptr;
}

} // namespace Tavrin::Variables
