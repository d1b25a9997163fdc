/*
 * Drives the fade and volume of one engine source. Play and Stop only set up the fade, that is its
 * start, target and duration; Update then has to run each frame to move the level and write the
 * source's volume. The source is held through a Ref, and each method looks it up again and tests
 * it for null before use.
 */
#include "framework/audio/AudioBuffer.h"

#include "framework/audio/AudioManager.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/SmoothDamp.h"

namespace Tavrin::Audio {

AudioBuffer::AudioBuffer(eng::AudioSource* source, std::int32_t index) : audio(source), indexVolume(index) {}

void AudioBuffer::Update() {
    eng::AudioSource* source = audio.Get();
    // A source that is not playing keeps its fade state as it is, and its clip too, so
    // GetAudioClip can still return a clip that has ended.
    if (source == nullptr || !source->clip || !source->IsPlaying()) return;

    // Scaled time: fades slow down with slow motion and stand still while the game is stopped.
    const float dt = source->GetWorld().GetTime().deltaTime;
    opacityValue =
        eng::math::SmoothDamp(opacityValue, opacityTarget, opacityVelocity, smoothTime, eng::math::INFINITY_F, dt);
    // The level is rebuilt from its factors each time, so volume changes never accumulate: fade
    // 0.5, clip 0.8, channel 0.5 and master 1 give 0.2.
    source->volume = opacityValue * clipVolume * AudioManager::GetGlobalVolume(indexVolume) *
                     AudioManager::GetGlobalVolume(AudioManager::INDEX_VOLUME_MASTR);
    // The sum is near 0 only when both level and target are. The first step of a fade-in has level
    // 0 but target 1, so it is not taken for a finished fade-out.
    if (eng::math::Approximately(opacityValue + opacityTarget, 0.0f)) StopAndClear();
}

void AudioBuffer::Play(const std::shared_ptr<eng::AudioClip>& audioClip, float fadeDuration, float volume,
                       std::string_view mixerName) {
    clipVolume = volume;
    smoothTime = fadeDuration;
    mixer = std::string(mixerName);
    if (eng::AudioSource* source = audio.Get()) {
        if (audioClip) {
            source->clip.asset = audioClip;
            source->clip.path = audioClip->path;
            source->Play();
        } else {
            StopAndClear();
        }
    }
    // A fade-in starts from silence even if the source was audible before. The test is strict:
    // 0.001 seconds starts at full level, 0.5 seconds at 0.
    opacityValue = fadeDuration > ZERO ? 0.0f : 1.0f;
    opacityTarget = 1.0f;
    opacityVelocity = 0.0f;
}

// The level is left alone, so a fade-in interrupted at 0.4 fades out from 0.4 rather than jumping
// to 1 first.
void AudioBuffer::Stop(float fadeDuration) {
    smoothTime = fadeDuration;
    opacityTarget = 0.0f;
    opacityVelocity = 0.0f;
    if (fadeDuration <= ZERO) StopAndClear();
}

std::shared_ptr<eng::AudioClip> AudioBuffer::GetAudioClip() const {
    eng::AudioSource* source = audio.Get();
    return source ? source->clip.asset : nullptr;
}

void AudioBuffer::SetPosition(eng::Vector3 position) {
    if (eng::AudioSource* source = audio.Get()) source->GetTransform().SetPosition(position);
}

void AudioBuffer::SetPitch(float pitch) {
    if (eng::AudioSource* source = audio.Get()) source->pitch = pitch;
}

void AudioBuffer::SetSpatialBlend(float spatialBlend) {
    // The engine has no separate switch for spatialisation: a blend of 0 plays flat.
    if (eng::AudioSource* source = audio.Get())
        source->spatialBlend = eng::math::Approximately(spatialBlend, 0.0f) ? 0.0f : spatialBlend;
}

void AudioBuffer::StopAndClear() {
    if (eng::AudioSource* source = audio.Get()) {
        source->Stop();
        source->clip = {};
    }
}

} // namespace Tavrin::Audio
