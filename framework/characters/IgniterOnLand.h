#pragma once

#include "framework/characters/TargetCharacter.h"

#include "framework/scripting/Igniter.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Ref.h"

namespace Tavrin::Characters {

class Character;

/// Executes its trigger, with the character's object as invoker, when the character lands after a flight,
/// once it has written the vertical speed of the landing (negative when falling) into `storeVerticalSpeed`.
class IgniterOnLand : public Tavrin::Core::Igniter {
public:
    TargetCharacter character{TargetCharacter::Target::Player};
    /// Receives the vertical speed, a number, written with the character's object as invoker.
    Tavrin::Variables::VariableProperty storeVerticalSpeed;

    template <class V> void Fields(V& v) {
        v("character", character);
        v("storeVerticalSpeed", storeVerticalSpeed);
    }

    /// Listens to the character's onLand (the character is found now, with this object as invoker).
    void OnFirstFrame() override;
    /// Stops listening, unless the application is quitting.
    void OnDestroyed() override;

    /// The character landed with vertical speed `verticalSpeed`.
    void OnLand(float verticalSpeed);

private:
    eng::Ref<Character> listened_;
    int listener_ = 0;
};

} // namespace Tavrin::Characters
