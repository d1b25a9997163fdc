/*
 * Replaces the event system and input module found at creation with ones on the manager's own
 * object, then sees to it at every scene load that a hooked camera carries both pointer
 * raycasters. OnCreate subscribes to the scene manager's load event, whose handler runs
 * RequireInit, and OnDestroyed gives the subscription back by its stored id. Pointer queries go
 * straight to the input module.
 */
#include "framework/core/EventSystemManager.h"

#include "framework/core/HookCamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/pointer/EventSystem.h"
#include "engine/pointer/Physics2DPointerRaycaster.h"
#include "engine/pointer/PhysicsPointerRaycaster.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace Tavrin::Core {

void EventSystemManager::OnCreate() {
    Singleton::OnCreate();
    eng::World& world = GetWorld();
    eng::EventSystem* eventSystem = world.FindFirst<eng::EventSystem>();
    eng::StandaloneInputModule* module = world.FindFirst<eng::StandaloneInputModule>();
    // Taken before the old event system is destroyed, because the new one starts with this
    // selection; it stays empty when there was no old one.
    const eng::Ref<eng::SceneObject> firstSelected =
        eventSystem ? eventSystem->firstSelected : eng::Ref<eng::SceneObject>();
    if (module != nullptr) world.Destroy(*module);
    if (eventSystem != nullptr) world.Destroy(*eventSystem);

    Object().AddComponent<eng::EventSystem>().firstSelected = firstSelected;
    inputModule = eng::Ref<TavrinStandaloneInputModule>(&Object().AddComponent<TavrinStandaloneInputModule>());

    if (eng::SceneManager* scenes = world.GetService<eng::SceneManager>()) {
        scenes_ = scenes;
        // The callback holds a bare this, so the id is kept for OnDestroyed to remove it before
        // the manager's memory goes.
        sceneLoadedId_ = scenes->sceneLoaded.Add([this](eng::Scene& s, eng::LoadSceneMode m) { OnSceneLoaded(s, m); });
    }
}

void EventSystemManager::OnDestroyed() {
    // The scene manager goes before the World; once it is gone there is nothing to leave.
    if (scenes_ != nullptr && GetWorld().GetService<eng::SceneManager>() == scenes_)
        scenes_->sceneLoaded.Remove(sceneLoadedId_);
    scenes_ = nullptr;
    Singleton::OnDestroyed();
}

void EventSystemManager::OnSceneLoaded(eng::Scene&, eng::LoadSceneMode) {
    if (!IsDestroyed()) RequireInit();
}

void EventSystemManager::RequireInit() {
    if (HookCamera::Instance() == nullptr) RequireCamera();
    // Read again because RequireCamera adds no hook when the loaded scenes have no camera; the
    // next scene load then tries again.
    HookCamera* hook = HookCamera::Instance();
    if (hook == nullptr) return;
    // Both raycasters are looked up first, so a hook that lives through several loads does not
    // collect duplicates.
    if (hook->Get<eng::PhysicsPointerRaycaster>() == nullptr)
        hook->Object().AddComponent<eng::PhysicsPointerRaycaster>();
    if (hook->Get<eng::Physics2DPointerRaycaster>() == nullptr)
        hook->Object().AddComponent<eng::Physics2DPointerRaycaster>();
}

void EventSystemManager::RequireCamera() {
    eng::World& world = GetWorld();
    eng::SceneObject* camera = nullptr;
    const std::vector<eng::SceneObject*> tagged = world.FindObjectsWithTag("MainCamera");
    if (!tagged.empty())
        camera = tagged.front();
    else if (eng::Camera* found = world.FindFirst<eng::Camera>())
        camera = &found->Object();
    if (camera != nullptr) camera->AddComponent<HookCamera>();
}

eng::SceneObject* EventSystemManager::GetPointerObject(int pointerID) const {
    // Null once the module is destroyed; the answer is then no object, which IsPointerOverUI
    // reports as false.
    const TavrinStandaloneInputModule* module = inputModule.Get();
    return module != nullptr ? module->ObjectUnderPointer(pointerID) : nullptr;
}

bool EventSystemManager::IsPointerOverUI(int pointerID) const {
    const eng::SceneObject* object = GetPointerObject(pointerID);
    return object != nullptr && object->GetComponent<eng::UiRect>() != nullptr;
}

} // namespace Tavrin::Core
