/*
 * Finds a character, then its audio source, and pauses or resumes that source; a failed lookup
 * ends the action quietly.
 */
#include "game/levels/StopPlayAudioSourceOfCharacter.h"

#include "framework/characters/Character.h"

#include "engine/audio/AudioSource.h"

namespace Tavrin::Core {

bool StopPlayAudioSourceOfCharacter::InstantExecute(eng::SceneObject* target, ActionArray&, int) {
    Characters::Character* resolved = character.GetCharacter(target);
    // Only the character's own object is searched, not its children.
    eng::AudioSource* source = resolved != nullptr ? resolved->Object().GetComponent<eng::AudioSource>() : nullptr;
    if (source == nullptr) return true;
    if (stopOrPlay)
        source->UnPause();
    else
        source->Pause();
    return true;
}

} // namespace Tavrin::Core
