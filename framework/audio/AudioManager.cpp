/*
 * Sends each play request to the next source of its channel's pool, and each stop request to the
 * buffers of the pool that match. OnCreate fills the four pools; while a pool is empty, Next
 * returns null and play calls on it do nothing. OnUpdate drives the fades of all buffers. The
 * buffers read the static global volumes back from here at every step, so a volume change needs no
 * push to the sources. The same four volumes make up the save record.
 */
#include "framework/audio/AudioManager.h"

#include "framework/core/SaveLoadManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace Tavrin::Audio {

// The rotation does not look at whether a source is busy. With 10 sources the clips go to 1, 2, up
// to 9, then 0, and the eleventh clip takes source 1 again, replacing whatever it still holds.
AudioBuffer* AudioManager::Next(std::vector<AudioBuffer>& pool, std::int32_t& index) {
    if (pool.empty()) return nullptr; // an adopted manager that never built its pools
    // The index starts at 0 and moves before use, so the first clip of a channel goes to source 1.
    ++index;
    if (index >= static_cast<std::int32_t>(pool.size())) index = 0;
    return &pool[static_cast<std::size_t>(index)];
}

void AudioManager::StopByName(std::vector<AudioBuffer>& pool, const ClipArg& audioClip, float fadeOut) {
    if (!audioClip.clip) return;
    // By name on purpose: two different clips of the same name stop each other.
    for (AudioBuffer& buffer : pool) {
        const std::shared_ptr<eng::AudioClip> playing = buffer.GetAudioClip();
        // A buffer that is already fading out matches too: it goes on from its current level, now
        // with the new duration.
        if (playing && playing->Name() == audioClip.clip->Name()) buffer.Stop(fadeOut);
    }
}

// Idle buffers are told to stop as well; their target of 0 does not linger, because the next Play
// sets it back to 1.
void AudioManager::StopAll(std::vector<AudioBuffer>& pool, float fadeOut) {
    for (AudioBuffer& buffer : pool)
        buffer.Stop(fadeOut);
}

void AudioManager::PlayMusic(const ClipArg& audioClip, float fadeIn, float volume, std::string_view mixer) {
    if (AudioBuffer* buffer = Next(musicSources, musicIndex)) buffer->Play(audioClip.clip, fadeIn, volume, mixer);
}

void AudioManager::StopMusic(const ClipArg& audioClip, float fadeOut) {
    // Compares the clip pointers, not the names. The second test keeps a null argument from
    // matching every buffer that has no clip.
    for (AudioBuffer& buffer : musicSources)
        if (buffer.GetAudioClip() == audioClip.clip && audioClip.clip) buffer.Stop(fadeOut);
}

void AudioManager::StopAllMusic(float fadeOut) {
    StopAll(musicSources, fadeOut);
}

void AudioManager::PlaySound2D(const ClipArg& audioClip, float fadeIn, float volume, std::string_view mixer) {
    if (AudioBuffer* buffer = Next(sound2DSources, sound2DIndex)) buffer->Play(audioClip.clip, fadeIn, volume, mixer);
}

void AudioManager::StopSound2D(const ClipArg& audioClip, float fadeOut) {
    StopByName(sound2DSources, audioClip, fadeOut);
}

void AudioManager::PlaySound3D(const ClipArg& audioClip, float fadeIn, eng::Vector3 position, float spatialBlend,
                               float pitch, float volume, std::string_view mixer) {
    AudioBuffer* buffer = Next(sound3DSources, sound3DIndex);
    if (buffer == nullptr) return;
    // Blend, pitch and position are set before Play, so the clip does not start with the values
    // left over from the source's previous sound.
    buffer->SetSpatialBlend(spatialBlend);
    buffer->SetPitch(pitch);
    buffer->SetPosition(position);
    buffer->Play(audioClip.clip, fadeIn, volume, mixer);
}

void AudioManager::StopSound3D(const ClipArg& audioClip, float fadeOut) {
    StopByName(sound3DSources, audioClip, fadeOut);
}

void AudioManager::StopSound(const ClipArg& audioClip, float fadeOut) {
    StopSound2D(audioClip, fadeOut);
    StopSound3D(audioClip, fadeOut);
}

void AudioManager::StopAllSounds(float fadeOut) {
    StopAll(sound2DSources, fadeOut);
    StopAll(sound3DSources, fadeOut);
}

void AudioManager::PlayVoice(const ClipArg& audioClip, float fadeIn, float volume, std::string_view mixer) {
    if (AudioBuffer* buffer = Next(voiceSources, voiceIndex)) buffer->Play(audioClip.clip, fadeIn, volume, mixer);
}

void AudioManager::StopVoice(const ClipArg& audioClip, float fadeOut) {
    StopByName(voiceSources, audioClip, fadeOut);
}

void AudioManager::StopAllVoices(float fadeOut) {
    StopAll(voiceSources, fadeOut);
}

void AudioManager::StopAllAudios(float fadeOut) {
    StopAllMusic(fadeOut);
    StopAllSounds(fadeOut);
    StopAllVoices(fadeOut);
}

void AudioManager::SetGlobalVolume(std::int32_t index, float volume) {
    // The range is checked before the cast, as a negative index would turn into a huge unsigned
    // one.
    if (index >= 0 && index < static_cast<std::int32_t>(GLOBAL_VOLUMES.size()))
        GLOBAL_VOLUMES[static_cast<std::size_t>(index)] = volume;
}

float AudioManager::GetGlobalVolume(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(GLOBAL_VOLUMES.size())) return 0.0f;
    return GLOBAL_VOLUMES[static_cast<std::size_t>(index)];
}

// Child i becomes pool[i], so the number in an object's name is also its index in the pool. The
// buffers are rebuilt from empty, and each starts out with no clip.
void AudioManager::BuildPool(std::vector<AudioBuffer>& pool, std::string_view prefix, std::int32_t size,
                             std::int32_t indexVolume, bool loop) {
    eng::World& world = GetWorld();
    pool.clear();
    pool.reserve(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i) {
        eng::SceneObject& child = world.CreateObject(fmt::format("{}_{}", prefix, i), Object().GetScene());
        child.GetTransform().SetParent(&GetTransform(), false);
        auto& source = child.AddComponent<eng::AudioSource>();
        source.playOnAwake = false;
        source.loop = loop;
        pool.emplace_back(&source, indexVolume);
    }
}

void AudioManager::OnCreate() {
    Singleton::OnCreate();
    eng::World& world = GetWorld();
    {
        // Built with activation held, so the pools are not reported object by object, then switched on whole.
        eng::ActivationHold hold(world);
        BuildPool(musicSources, "music", MAX_MUSIC_SOURCES, INDEX_VOLUME_MUSIC, true);
        BuildPool(sound2DSources, "sound2D", MAX_SOUND_SOURCES, INDEX_VOLUME_SOUND, false);
        BuildPool(sound3DSources, "sound3D", MAX_SOUND_SOURCES, INDEX_VOLUME_SOUND, false);
        BuildPool(voiceSources, "voice", MAX_VOICE_SOURCES, INDEX_VOLUME_VOICE, false);
        hold.Release();
    }
    world.Activate(Object());
    // Without a save/load manager the sound still works; the volumes are just not registered for
    // saving.
    if (Core::SaveLoadManager* saves = Core::SaveLoadManager::Instance())
        saves->Initialize(this, static_cast<std::int32_t>(Core::SaveLoadManager::Priority::Normal), false);
}

void AudioManager::OnUpdate() {
    // The list holds pointers to the pools, so Update changes the real buffers and not copies of
    // them.
    for (std::vector<AudioBuffer>* pool : {&musicSources, &sound2DSources, &sound3DSources, &voiceSources})
        for (AudioBuffer& buffer : *pool)
            buffer.Update();
}

std::any AudioManager::GetSaveData() {
    // The order must follow the INDEX_VOLUME constants and Volume's constructor: master, music,
    // sound, voice. All four are floats, so a swap would compile unnoticed.
    return Volume(GLOBAL_VOLUMES[0], GLOBAL_VOLUMES[1], GLOBAL_VOLUMES[2], GLOBAL_VOLUMES[3]);
}

void AudioManager::ResetData() {
    ResetVolumes();
}

void AudioManager::OnLoad(const std::any& generic) {
    // The pointer form of any_cast gives null for another type instead of throwing, so the current
    // volumes survive a record that is not a Volume.
    const auto* volume = std::any_cast<Volume>(&generic);
    if (volume == nullptr) return;
    SetGlobalMastrVolume(volume->mastr);
    SetGlobalMusicVolume(volume->music);
    SetGlobalSoundVolume(volume->sound);
    SetGlobalVoiceVolume(volume->voice);
}

void AudioManager::ResetVolumes() {
    GLOBAL_VOLUMES = {1.0f, 1.0f, 1.0f, 1.0f};
}

} // namespace Tavrin::Audio
