#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

namespace Tavrin::Messages {

/// Plays a message's voice clip through the audio manager (no fade, full volume, on the general settings' voice
/// group); nothing for an empty clip.
void PlayMessageVoice(const eng::AssetRef<eng::AudioClip>& clip);
/// Stops that voice at once; nothing for an empty clip.
void StopMessageVoice(const eng::AssetRef<eng::AudioClip>& clip);

} // namespace Tavrin::Messages
