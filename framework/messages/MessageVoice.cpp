/*
 * Starts and stops the voice clip of a message through the audio manager. The clip itself tells
 * which voice to stop, so both calls need the same one; without a manager neither does anything.
 */
#include "framework/messages/MessageVoice.h"

#include "framework/audio/AudioManager.h"
#include "framework/core/DatabaseGeneral.h"

namespace Tavrin::Messages {

void PlayMessageVoice(const eng::AssetRef<eng::AudioClip>& clip) {
    if (!clip) return;
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance())
        audio->PlayVoice(clip, 0.0f, 1.0f, Core::DatabaseGeneral::Load()->voiceAudioMixer);
}

void StopMessageVoice(const eng::AssetRef<eng::AudioClip>& clip) {
    if (!clip) return;
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->StopVoice(clip, 0.0f);
}

} // namespace Tavrin::Messages
