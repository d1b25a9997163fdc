#include "framework/core/TouchStickManager.h"

#include "framework/core/DatabaseGeneral.h"
#include "framework/core/HookPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/SceneManager.h"

#include <memory>
#include <string>

namespace Tavrin::Core {

void TouchStickManager::OnCreated() {
    Singleton::OnCreated();
    // Made on first use, the manager is the stored instance when it wakes; placed in a scene, it becomes the
    // instance here unless another manager was there first, which it then leaves in charge.
    if (Instance() == this) SetUp();
}

void TouchStickManager::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    eng::World& world = GetWorld();
    world.KeepAcrossLoads(Object());

    if (const std::shared_ptr<DatabaseGeneral> general = DatabaseGeneral::Load()) {
        std::shared_ptr<eng::SceneObject> prototype = general->templateTouchstick.prototype;
        eng::ResourceLoader* resources = world.GetService<eng::ResourceLoader>();
        if (!prototype && resources != nullptr) prototype = resources->LoadTemplate(RESOURCE_PATH, world);
        if (prototype) {
            if (eng::SceneObject* stick = eng::Instantiate(*prototype, {}, {}, &GetTransform(), false))
                touchStick = eng::Ref<TouchStick>(stick->GetComponentInChildren<TouchStick>(true));
        }
    }

    if (eng::SceneManager* scenes = world.GetService<eng::SceneManager>()) {
        scenes_ = scenes;
        sceneLoadedId_ = scenes->sceneLoaded.Add([this](eng::Scene& s, eng::LoadSceneMode m) { OnSceneLoaded(s, m); });
    }
    if (HookPlayer::Instance() != nullptr) UpdatePlayerEvents();
}

void TouchStickManager::OnDestroyed() {
    // The scene manager goes before the World; once it is gone there is nothing to leave.
    if (scenes_ != nullptr && GetWorld().GetService<eng::SceneManager>() == scenes_)
        scenes_->sceneLoaded.Remove(sceneLoadedId_);
    scenes_ = nullptr;
    Singleton::OnDestroyed();
}

void TouchStickManager::OnSceneLoaded(eng::Scene&, eng::LoadSceneMode) {
    if (IsDestroyed()) return;
    SetVisibility(HookPlayer::Instance() != nullptr);
    UpdatePlayerEvents();
}

void TouchStickManager::UpdatePlayerEvents() {
    // The controllability event belongs to the player character, which this library cannot see; its handler
    // does nothing, and GetDirection shows or hides the stick by the player's controllability.
}

eng::Vector2 TouchStickManager::GetDirection(bool playerIsControllable) {
    TouchStick* stick = touchStick.Get();
    if (stick == nullptr) return eng::Vector2::zero;
    SetVisibility(playerIsControllable);
    return playerIsControllable ? stick->GetDirection() : eng::Vector2::zero;
}

void TouchStickManager::SetVisibility(bool visible) {
    if (TouchStick* stick = touchStick.Get(); stick != nullptr && stick->Object().ActiveSelf() != visible)
        stick->Object().SetActive(visible);
}

} // namespace Tavrin::Core
