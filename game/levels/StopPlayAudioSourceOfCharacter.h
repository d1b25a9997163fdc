#pragma once

#include "framework/characters/TargetCharacter.h"
#include "framework/core/IAction.h"

namespace Tavrin::Core {

/// Pauses (stopOrPlay false) or resumes (true) the audio source on the character's object; nothing without a
/// character or a source.
class StopPlayAudioSourceOfCharacter : public IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    Characters::TargetCharacter character{Characters::TargetCharacter::Target::Player};
    bool stopOrPlay = false;

    bool InstantExecute(eng::SceneObject* target, ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) {
        v("character", character);
        v("stopOrPlay", stopOrPlay);
    }
};

} // namespace Tavrin::Core
