/*
 * Chooses which igniter may fire a trigger and runs the trigger's items when it is executed.
 * OnCreated enables one igniter: the one stored for the running platform, else the shared one,
 * else a start igniter it adds itself. Execute passes two gates, the enabled state and the player
 * distance, then raises onExecute and walks the items in order. Items that refer to a template run
 * on a fresh copy, so the prototype itself is not executed.
 */
#include "framework/scripting/Trigger.h"

#include "framework/core/Actions.h"
#include "framework/core/HookPlayer.h"
#include "framework/scripting/Conditions.h"
#include "framework/scripting/Igniter.h"
#include "framework/scripting/IgniterStart.h"

#include "engine/core/Guarded.h"
#include "engine/core/PlatformIdentity.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::Trigger::Platforms>() {
    static const EnumInfo info{"Trigger.Platforms",
                               {{"Editor", 0},
                                {"Mobile", 1},
                                {"tvOS", 2},
                                {"Desktop", 3},
                                {"PS4", 4},
                                {"XBoxOne", 5},
                                {"WiiU", 6},
                                {"Switch", 7}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::Trigger::ItemOpts>() {
    static const EnumInfo info{"Trigger.ItemOpts", {{"Conditions", 0}, {"Actions", 1}}};
    return info;
}

namespace Tavrin::Core {

namespace {

/// An object that lives in no loaded scene is a template's prototype.
bool IsTemplate(const eng::SceneObject& object) {
    // A scene with an empty name counts as no loaded scene, so objects in it are copied before use
    // as well.
    const eng::Scene* scene = object.GetScene();
    return scene == nullptr || scene->Name().empty();
}

/// A fresh copy of a template's component at `pose`: the same component, by position, on the copied object.
template <class C> C* CopyOfTemplate(C& original, const eng::Transform& pose) {
    // An object may carry several components of type C, and the copy's are different instances, so
    // the original is identified by its index. If it is the second of two, position is 1 and
    // copies[1] is returned. This relies on the copy listing its components in the same order.
    eng::SceneObject& object = original.Object();
    const std::vector<C*> all = object.GetComponents<C>();
    std::size_t position = 0;
    while (position < all.size() && all[position] != &original)
        ++position;
    eng::SceneObject* copy = eng::Instantiate(object, pose.Position(), pose.Rotation());
    if (copy == nullptr) return nullptr;
    const std::vector<C*> copies = copy->GetComponents<C>();
    // The bound check gives null when the copy has fewer such components than the original's
    // position needs.
    return position < copies.size() ? copies[position] : nullptr;
}

} // namespace

Trigger::Item::Item(Tavrin::Core::Actions& list) : option(ItemOpts::Actions), actions(&list) {}

Trigger::Item::Item(Tavrin::Core::Conditions& branch) : option(ItemOpts::Conditions), conditions(&branch) {}

// Only Mobile and Desktop are ever returned, so OnCreated looks up key 1 or 3 and igniters stored
// under the other platform keys are not chosen by it.
Trigger::Platforms Trigger::PlatformOf(const eng::World& world) {
    return eng::PlatformIdentity::Of(world).isMobile ? Platforms::Mobile : Platforms::Desktop;
}

void Trigger::OnCreated() {
    Igniter::TouchEventSystem();
    eng::Ref<Igniter> platform;
    // The entry must both exist and refer to a live igniter; an empty reference falls through to
    // the shared key.
    if (igniters.TryGetValue(static_cast<std::int32_t>(PlatformOf(GetWorld())), platform) && platform) {
        platform->SetEnabled(true);
        // Returning here keeps the shared igniter from being enabled as well, which would give the
        // trigger two ways to fire.
        return;
    }
    eng::Ref<Igniter> all;
    if (!igniters.TryGetValue(ALL_PLATFORMS_KEY, all) || !all) {
        // Setup ties the new igniter to this trigger before it is enabled below. Storing it under
        // the shared key makes later lookups find it.
        IgniterStart& start = Object().AddComponent<IgniterStart>();
        start.Setup(*this);
        all = eng::Ref<Igniter>(&start);
        igniters[ALL_PLATFORMS_KEY] = all;
    }
    if (all) all->SetEnabled(true);
}

void Trigger::OnDisabled() {
    // Execute compares this number with the current frame to let through a run that arrives in the
    // frame of the disabling.
    disableFrame = static_cast<std::int32_t>(GetWorld().GetTime().frameCount);
}

void Trigger::Execute() {
    // The trigger's own object stands in as invoker, so items that need one still get it.
    Execute(&Object(), Igniter::NO_OBJECT);
}

Trigger::PlayerDistance Trigger::CheckPlayerDistance(eng::Vector3 place) const {
    if (!minDistance) return PlayerDistance::RuleOff;
    const HookPlayer* player = HookPlayer::Instance();
    // Kept apart from TooFar so that each caller can decide; Execute goes ahead in this case.
    if (player == nullptr) return PlayerDistance::NoPlayer;
    return CheckPlayerDistance(place, player->GetTransform().Position());
}

Trigger::PlayerDistance Trigger::CheckPlayerDistance(eng::Vector3 place, std::optional<eng::Vector3> player) const {
    if (!minDistance) return PlayerDistance::RuleOff;
    if (!player) return PlayerDistance::NoPlayer;
    // With the default limit of 5, a distance of 5 is Within and 5.5 is TooFar.
    return eng::Vector3::Distance(*player, place) > minDistanceToPlayer ? PlayerDistance::TooFar
                                                                        : PlayerDistance::Within;
}

void Trigger::Execute(eng::SceneObject* target, const ActionParameters& parameters) {
    const auto frame = static_cast<std::int64_t>(GetWorld().GetTime().frameCount);
    // Disabled in frame 120, the trigger still runs in frame 120, since 120 < 120 is false, and
    // refuses from frame 121. The initial -1 is below any frame number, so a trigger that starts
    // out inactive refuses at once.
    if (!IsActiveAndEnabled() && disableFrame < frame) return;
    // Without a player the rule is not applied.
    if (CheckPlayerDistance(GetTransform().Position()) == PlayerDistance::TooFar) return;
    // Raised after both gates and before the first item, so handlers see the scene as it was
    // before the items act.
    eng::Guarded(GetWorld().GetLog(), "onExecute", *this, [&] { onExecute.Invoke(target); });
    // By index, the list read again each time: an item may change it.
    for (std::size_t i = 0; i < items.size(); ++i) {
        switch (items[i].option) {
        case ItemOpts::Actions:
            if (Actions* list = items[i].actions.Get()) {
                // The copy is made on each execution, so repeated runs of a template item do not
                // share one instance. A failed copy gives null and the item is skipped.
                if (IsTemplate(list->Object())) list = CopyOfTemplate(*list, GetTransform());
                if (list != nullptr) list->Execute(target, parameters);
            }
            break;
        case ItemOpts::Conditions:
            if (Conditions* branch = items[i].conditions.Get()) {
                if (IsTemplate(branch->Object())) branch = CopyOfTemplate(*branch, GetTransform());
                if (branch != nullptr) branch->Interact(target, parameters);
            }
            break;
        }
    }
}

} // namespace Tavrin::Core
