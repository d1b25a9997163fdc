/*
 * Turns the mouse position into a world ray and stores what the ray hits. The camera comes from
 * the hook, the input and physics from the World's services, and all three must be present before
 * the ray is built. Without a hit the two variables keep their earlier values.
 */
#include "framework/scripting/ActionStoreRaycastMouse.h"

#include "framework/core/HookCamera.h"

#include "engine/camera/Camera.h"
#include "engine/camera/ScreenSpace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

#include <limits>

namespace Tavrin::Core {

bool ActionStoreRaycastMouse::InstantExecute(eng::SceneObject* target, ActionArray&, int) {
    eng::World& world = GetWorld();
    HookCamera* hook = HookCamera::Instance();
    const eng::Camera* camera = hook != nullptr ? hook->Get<eng::Camera>() : nullptr;
    const eng::Input* input = world.GetService<eng::Input>();
    eng::PhysicsWorld* physics = world.GetService<eng::PhysicsWorld>();
    if (camera == nullptr || input == nullptr || physics == nullptr) return true;

    // The ray is built from a screen point, so the mouse position is converted first, using the
    // screen's height.
    const eng::Vector2 screen = eng::InputToScreenPoint(input->MousePosition(), eng::ScreenSize(world).y);
    const eng::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0.0f});
    const auto hit = physics->Raycast(ray, std::numeric_limits<float>::infinity(), eng::DEFAULT_RAYCAST_LAYERS);
    if (!hit) return true;
    storePoint.Set(Variables::Boxed(hit->point), target);
    storeSceneObject.Set(Variables::Boxed(hit->object()), target);
    return true;
}

} // namespace Tavrin::Core
