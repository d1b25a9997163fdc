#pragma once

#include "framework/core/IAction.h"
#include "framework/core/SerializableDictionaryBase.h"

#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {
class SceneObject;
class World;
} // namespace eng

namespace Tavrin::Core {

class Actions;
class Conditions;
class Igniter;

/// Starts level scripts: when one of its igniters fires, it runs its items (Actions and Conditions components)
/// in order with the igniter's invoker as target.
class Trigger : public eng::Behavior {
public:
    /// Platform classes an igniter can be stored for.
    enum class Platforms : std::int32_t {
        Editor = 0,
        Mobile = 1,
        tvOS = 2,
        Desktop = 3,
        PS4 = 4,
        XBoxOne = 5,
        WiiU = 6,
        Switch = 7
    };
    /// What an item names.
    enum class ItemOpts : std::int32_t { Conditions = 0, Actions = 1 };
    /// What the player-distance rule says of a place.
    enum class PlayerDistance {
        RuleOff,  ///< `minDistance` is off
        NoPlayer, ///< the rule is on but there is no player to measure
        Within,   ///< the player is at most minDistanceToPlayer away
        TooFar    ///< the player is farther
    };

    /// One entry of the trigger's list.
    struct Item {
        ItemOpts option = ItemOpts::Conditions;
        eng::Ref<Tavrin::Core::Conditions> conditions;
        eng::Ref<Tavrin::Core::Actions> actions;

        Item() = default;
        /// An item of option Actions.
        explicit Item(Tavrin::Core::Actions& list);
        /// An item of option Conditions.
        explicit Item(Tavrin::Core::Conditions& branch);

        template <class V> void Fields(V& v) {
            v("option", option);
            v("conditions", conditions);
            v("actions", actions);
        }
    };

    /// Igniters by platform key (a Platforms value, or ALL_PLATFORMS_KEY).
    using PlatformIgniters = SerializableDictionaryBase<std::int32_t, eng::Ref<Igniter>>;
    static constexpr std::int32_t ALL_PLATFORMS_KEY = -1;
    /// The platform class `world` runs as: Mobile on a handset, Desktop otherwise.
    static Platforms PlatformOf(const eng::World& world);

    PlatformIgniters igniters;
    std::vector<Item> items;
    /// Frame number of the last disabling; -1 before.
    std::int32_t disableFrame = -1;
    /// Execute only while the player is within minDistanceToPlayer.
    bool minDistance = false;
    /// World units.
    float minDistanceToPlayer = 5.0f;
    /// Raised with the invoker on every execution; scene files bind it.
    eng::BoundEvent<eng::SceneObject*> onExecute;

    /// Runs the items for invoker `target`: each Actions item is executed and each Conditions item interacted
    /// with (a template is copied first, at the trigger's pose). Ignored while switched off, except in the frame it was
    /// switched off in.
    void Execute(eng::SceneObject* target, const ActionParameters& parameters);
    /// `Execute(own object, {})`.
    void Execute();

    /// The player-distance rule at `place` with the player found through HookPlayer, shared by the trigger and
    /// the hotspot behaviours: each decides what NoPlayer means for it.
    PlayerDistance CheckPlayerDistance(eng::Vector3 place) const;
    /// The rule with the player at `player` (none: no player); a distance equal to minDistanceToPlayer is
    /// within.
    PlayerDistance CheckPlayerDistance(eng::Vector3 place, std::optional<eng::Vector3> player) const;

    /// Picks and enables the igniter for this platform, adding a start igniter when there is none.
    void OnCreated() override;
    void OnDisabled() override;

    template <class V> void Fields(V& v) {
        v("igniters", igniters);
        v("items", items);
        v("minDistance", minDistance);
        v("minDistanceToPlayer", minDistanceToPlayer);
        v("onExecute", onExecute);
    }

    static void Operations(eng::BindableOperations& ops) {
        ops("Execute", static_cast<void (Trigger::*)()>(&Trigger::Execute));
    }
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::Trigger::Platforms>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::Trigger::ItemOpts>();
