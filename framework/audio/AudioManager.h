#pragma once

#include "framework/audio/AudioBuffer.h"
#include "framework/core/IGameSave.h"
#include "framework/core/Singleton.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/StaticReset.h"
#include "engine/math/Vector3.h"

#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Tavrin::Audio {

/// A clip argument of the AudioManager: a clip, an asset field naming one, or none.
struct ClipArg {
    // Implicit on purpose: callers pass whichever they hold.
    ClipArg(std::nullptr_t) {}                                                 // NOLINT(google-explicit-constructor)
    ClipArg(std::shared_ptr<eng::AudioClip> c) : clip(std::move(c)) {}         // NOLINT(google-explicit-constructor)
    ClipArg(const eng::AssetRef<eng::AudioClip>& field) : clip(field.asset) {} // NOLINT(google-explicit-constructor)
    std::shared_ptr<eng::AudioClip> clip;
};

/// The one manager all game and framework sound goes through. It owns a pool of engine sources per channel
/// (music, flat sound, positioned sound, voice), hands them out in turn (the oldest is reused when all are
/// busy, playing or not), fades clips in and out on game time and scales every source by its channel's volume
/// and the master volume. Kept across scene loads; the four volumes are saved as "volume".
class AudioManager : public Core::Singleton<AudioManager>, public Core::IGameSave {
public:
    /// Indices of the global volumes: master, music, sound (flat and positioned), voice.
    static constexpr std::int32_t INDEX_VOLUME_MASTR = 0;
    static constexpr std::int32_t INDEX_VOLUME_MUSIC = 1;
    static constexpr std::int32_t INDEX_VOLUME_SOUND = 2;
    static constexpr std::int32_t INDEX_VOLUME_VOICE = 3;
    /// Pool sizes: music, each of the two sound pools, voice.
    static constexpr std::int32_t MAX_MUSIC_SOURCES = 10;
    static constexpr std::int32_t MAX_SOUND_SOURCES = 50;
    static constexpr std::int32_t MAX_VOICE_SOURCES = 10;

    /// The saved record: the four volumes, in this order.
    struct Volume {
        static constexpr std::string_view RECORD_NAME = "AudioManager.Volume";

        float mastr = 1.0f;
        float music = 1.0f;
        float sound = 1.0f;
        float voice = 1.0f;

        Volume() = default;
        Volume(float mastrVolume, float musicVolume, float soundVolume, float voiceVolume)
            : mastr(mastrVolume), music(musicVolume), sound(soundVolume), voice(voiceVolume) {}

        template <class V> void Fields(V& v) {
            v("mastr", mastr);
            v("music", music);
            v("sound", sound);
            v("voice", voice);
        }
        bool operator==(const Volume&) const = default;
    };

    /// Plays `audioClip` looping on the next music source, fading in over `fadeIn` seconds at `volume`, on the
    /// output group named `mixer` (empty: the default output). A null clip still takes a source, silencing it.
    void PlayMusic(const ClipArg& audioClip, float fadeIn = 0.0f, float volume = 1.0f, std::string_view mixer = {});
    /// Fades out every music source that plays this very clip (the same clip object, not only the same name).
    void StopMusic(const ClipArg& audioClip, float fadeOut = 0.0f);
    /// Fades out every music source, playing or not.
    void StopAllMusic(float fadeOut = 0.0f);

    /// Plays `audioClip` once, flat, on the next flat source; otherwise as PlayMusic.
    void PlaySound2D(const ClipArg& audioClip, float fadeIn = 0.0f, float volume = 1.0f, std::string_view mixer = {});
    /// Fades out every flat source whose clip has `audioClip`'s name; a null clip stops nothing.
    void StopSound2D(const ClipArg& audioClip, float fadeOut = 0.0f);

    /// Plays `audioClip` once at `position` on the next positioned source, with its blend (0 flat to 1
    /// positioned) and pitch; otherwise as PlayMusic.
    void PlaySound3D(const ClipArg& audioClip, float fadeIn, eng::Vector3 position, float spatialBlend, float pitch,
                     float volume = 1.0f, std::string_view mixer = {});
    /// Fades out every positioned source whose clip has `audioClip`'s name; a null clip stops nothing.
    void StopSound3D(const ClipArg& audioClip, float fadeOut = 0.0f);

    /// StopSound2D, then StopSound3D.
    void StopSound(const ClipArg& audioClip, float fadeOut = 0.0f);
    /// Fades out every flat source, then every positioned one.
    void StopAllSounds(float fadeOut = 0.0f);

    /// Plays `audioClip` once on the next voice source; otherwise as PlayMusic.
    void PlayVoice(const ClipArg& audioClip, float fadeIn = 0.0f, float volume = 1.0f, std::string_view mixer = {});
    /// Fades out every voice source whose clip has `audioClip`'s name; a null clip stops nothing.
    void StopVoice(const ClipArg& audioClip, float fadeOut = 0.0f);
    /// Fades out every voice source.
    void StopAllVoices(float fadeOut = 0.0f);

    /// StopAllMusic, StopAllSounds, StopAllVoices.
    void StopAllAudios(float fadeOut = 0.0f);

    /// Stores a global volume (0 master, 1 music, 2 sound, 3 voice), unclamped; playing sources follow at the
    /// next frame. Other indices are ignored.
    static void SetGlobalVolume(std::int32_t index, float volume);
    /// A global volume; 0 for an index outside 0 to 3.
    static float GetGlobalVolume(std::int32_t index);
    static void SetGlobalMastrVolume(float volume) { SetGlobalVolume(INDEX_VOLUME_MASTR, volume); }
    static void SetGlobalMusicVolume(float volume) { SetGlobalVolume(INDEX_VOLUME_MUSIC, volume); }
    static void SetGlobalSoundVolume(float volume) { SetGlobalVolume(INDEX_VOLUME_SOUND, volume); }
    static void SetGlobalVoiceVolume(float volume) { SetGlobalVolume(INDEX_VOLUME_VOICE, volume); }
    static float GetGlobalMastrVolume() { return GetGlobalVolume(INDEX_VOLUME_MASTR); }
    static float GetGlobalMusicVolume() { return GetGlobalVolume(INDEX_VOLUME_MUSIC); }
    static float GetGlobalSoundVolume() { return GetGlobalVolume(INDEX_VOLUME_SOUND); }
    static float GetGlobalVoiceVolume() { return GetGlobalVolume(INDEX_VOLUME_VOICE); }

    /// The pools in source order, for inspection.
    const std::vector<AudioBuffer>& MusicSources() const { return musicSources; }
    const std::vector<AudioBuffer>& Sound2DSources() const { return sound2DSources; }
    const std::vector<AudioBuffer>& Sound3DSources() const { return sound3DSources; }
    const std::vector<AudioBuffer>& VoiceSources() const { return voiceSources; }
    /// Index of the source used last in each pool.
    std::int32_t MusicIndex() const { return musicIndex; }
    std::int32_t Sound2DIndex() const { return sound2DIndex; }
    std::int32_t Sound3DIndex() const { return sound3DIndex; }
    std::int32_t VoiceIndex() const { return voiceIndex; }

    /// Builds the pools as children of the manager's object ("music_0".."music_9", "sound2D_0".."sound2D_49",
    /// "sound3D_0".."sound3D_49", "voice_0".."voice_9"; only music loops, none plays on its own) and registers
    /// with the save/load manager.
    void OnCreate() override;
    /// Fades every pooled source on by the frame's game time: music, flat, positioned, voice.
    void OnUpdate() override;

    std::string GetUniqueName() override { return "volume"; }
    const Core::SaveRecordType& GetSaveDataType() override { return Core::SaveRecordType::Of<Volume>(); }
    /// A Volume of the four current volumes.
    std::any GetSaveData() override;
    /// All four volumes back to 1.
    void ResetData() override;
    /// Takes the four volumes of a Volume record; any other record is ignored.
    void OnLoad(const std::any& generic) override;

private:
    static void ResetVolumes();
    /// Moves the pool's index on (wrapping to 0) and returns that source; null for a pool never built.
    static AudioBuffer* Next(std::vector<AudioBuffer>& pool, std::int32_t& index);
    static void StopByName(std::vector<AudioBuffer>& pool, const ClipArg& audioClip, float fadeOut);
    static void StopAll(std::vector<AudioBuffer>& pool, float fadeOut);
    void BuildPool(std::vector<AudioBuffer>& pool, std::string_view prefix, std::int32_t size, std::int32_t indexVolume,
                   bool loop);

    // Shared by the whole program and part of the saved games; put back to 1 with every new World.
    static inline std::array<float, 4> GLOBAL_VOLUMES{1.0f, 1.0f, 1.0f, 1.0f};
    static inline eng::StaticReset RESET_VOLUMES{&AudioManager::ResetVolumes};

    std::int32_t musicIndex = 0;
    std::int32_t sound2DIndex = 0;
    std::int32_t sound3DIndex = 0;
    std::int32_t voiceIndex = 0;
    std::vector<AudioBuffer> musicSources;
    std::vector<AudioBuffer> sound2DSources;
    std::vector<AudioBuffer> sound3DSources;
    std::vector<AudioBuffer> voiceSources;
};

} // namespace Tavrin::Audio
