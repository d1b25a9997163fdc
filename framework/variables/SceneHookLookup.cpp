/*
 * Looks up the player's and the camera's scene objects afresh on each call and keeps no pointer
 * between calls.
 */
#include "framework/variables/SceneHookLookup.h"

#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tavrin::Variables {

eng::SceneObject* SceneHookLookup::HookPlayer() {
    Tavrin::Core::HookPlayer* hook = Tavrin::Core::HookPlayer::Instance();
    return hook != nullptr ? &hook->Object() : nullptr;
}

eng::SceneObject* SceneHookLookup::HookCamera() {
    // An existing camera hook wins over the engine's main camera, even when they sit on different
    // objects. The World is consulted only without a hook.
    if (Tavrin::Core::HookCamera* hook = Tavrin::Core::HookCamera::Instance()) return &hook->Object();
    eng::World* world = eng::World::Current();
    if (world == nullptr) return nullptr;
    eng::Camera* camera = eng::Camera::Main(*world);
    return camera != nullptr ? &camera->Object() : nullptr;
}

} // namespace Tavrin::Variables
