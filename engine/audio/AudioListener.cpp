/*
 * Adds the listener to the world's audio system when enabled and removes it when disabled, doing
 * nothing if that service is absent.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace eng {

void AudioListener::OnEnabled() {
    if (AudioSystem* system = GetWorld().GetService<AudioSystem>()) system->AddListener(*this);
}

void AudioListener::OnDisabled() {
    if (AudioSystem* system = GetWorld().GetService<AudioSystem>()) system->RemoveListener(*this);
}

} // namespace eng
