#pragma once

#include "framework/characters/Character.h"

#include "framework/scripting/TargetVariable.h"

#include "engine/core/BoundEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Characters {

/// A character selector embedded in actions, conditions and igniters, resolved against the run's invoker. It
/// lives beside the characters (the other selectors are in Tavrin::Core) because it names their component.
struct TargetCharacter : Tavrin::Core::TargetVariable {
    enum class Target : std::int32_t {
        Player = 0,
        Invoker = 1,
        Character = 2,
        LocalVariable = 3,
        GlobalVariable = 4,
        ListVariable = 5
    };

    Target target = Target::Character;
    /// The character of source Character.
    eng::Ref<Tavrin::Characters::Character> character;

    /// The last result, the identity of its object (0: none) and of the invoker it was found for.
    eng::Ref<Tavrin::Characters::Character> cacheCharacter;
    std::uint64_t cacheInstanceID = 0;
    std::uint64_t cacheCharacterID = 0;
    /// Raised when a watched variable changes (see StartListeningVariableChanges).
    eng::BoundEvent<> eventChangeVariable;

    TargetCharacter() = default;
    explicit TargetCharacter(Target source) : target(source) {}

    /// The selected character, or null. For Invoker, the Character on the invoker or below it, else on the
    /// invoker or above it; found once per invoker, then answered from the cache while it lives.
    /// For a variable source: the Character on the variable's object or below it, else above it; cached while
    /// the variable names the object that carries the last character found.
    Tavrin::Characters::Character* GetCharacter(eng::SceneObject* invoker);

    /// For a variable source, raises eventChangeVariable whenever that variable changes; nothing otherwise.
    void StartListeningVariableChanges(eng::SceneObject* invoker);
    /// Ends what StartListeningVariableChanges began.
    void StopListeningVariableChanges(eng::SceneObject* invoker);

    template <class V> void Fields(V& v) {
        v("target", target);
        v("character", character);
        v("local", local);
        v("global", global);
        v("list", list);
        v("eventChangeVariable", eventChangeVariable);
    }
};

} // namespace Tavrin::Characters

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Characters::TargetCharacter::Target>();
