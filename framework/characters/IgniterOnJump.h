#pragma once

#include "framework/characters/TargetCharacter.h"

#include "framework/scripting/Igniter.h"

#include "engine/core/Ref.h"

#include <cstdint>

namespace Tavrin::Characters {

class Character;

/// Executes its trigger, with the character's object as invoker, when the character jumps: on every jump when
/// `jumpChain` is negative, otherwise on the jump of that index in a chain (0: the first jump from the ground).
class IgniterOnJump : public Tavrin::Core::Igniter {
public:
    TargetCharacter character{TargetCharacter::Target::Player};
    std::int32_t jumpChain = 0;

    template <class V> void Fields(V& v) {
        v("character", character);
        v("jumpChain", jumpChain);
    }

    /// Listens to the character's onJump (the character is found now, with this object as invoker).
    void OnFirstFrame() override;
    /// Stops listening, unless the application is quitting.
    void OnDestroyed() override;

    /// The character jumped with chain index `chain`.
    void OnJump(std::int32_t chain);

private:
    eng::Ref<Character> listened_;
    int listener_ = 0;
};

} // namespace Tavrin::Characters
