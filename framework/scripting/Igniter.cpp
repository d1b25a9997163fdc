/*
 * Funnels the ExecuteTrigger overloads into the last one, which fills in a missing invoker and
 * calls the bound trigger; Setup must have bound one for that to have an effect.
 */
#include "framework/scripting/Igniter.h"

#include "framework/core/EventSystemManager.h"

#include "framework/core/HookPlayer.h"
#include "framework/scripting/Trigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Tavrin::Core {

void Igniter::TouchEventSystem() {
    if (EventSystemManager* manager = EventSystemManager::Instance()) manager->Wakeup();
}

void Igniter::Setup(Trigger& owner) {
    trigger = eng::Ref<Trigger>(&owner);
}

bool Igniter::IsColliderPlayer(const eng::Collider& collider) const {
    const HookPlayer* player = HookPlayer::Instance();
    // Compares object addresses, so a collider on a child of the player's object does not count.
    return player != nullptr && &collider.Object() == &player->Object();
}

void Igniter::ExecuteTrigger() {
    ExecuteTrigger(nullptr);
}

void Igniter::ExecuteTrigger(eng::SceneObject* target) {
    ExecuteTrigger(target, NO_OBJECT);
}

void Igniter::ExecuteTrigger(eng::SceneObject* target, const ActionParameters& parameters) {
    // Done before the call, so the trigger receives an invoker even from the overload without
    // arguments.
    if (target == nullptr) target = &Object();
    if (Trigger* owner = trigger.Get()) owner->Execute(target, parameters);
}

} // namespace Tavrin::Core
