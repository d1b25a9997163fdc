#pragma once

#include "framework/audio/AudioBuffer.h"
#include "framework/core/Singleton.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Tavrin::Audio {

/// The one manager all game and framework sound goes through. It owns pooled engine sources, hands them out in
/// turn (the oldest is reused when all are busy), fades clips and scales them by a per-channel and a master
/// volume. Kept across scene loads.
///
/// For now it has the flat-sound channel only; music, positioned sounds and voices join it with their pools.
class AudioManager : public Core::Singleton<AudioManager> {
public:
    /// Indices of the global volumes: master, music, sound (flat and positioned), voice.
    static constexpr std::int32_t INDEX_VOLUME_MASTR = 0;
    static constexpr std::int32_t INDEX_VOLUME_MUSIC = 1;
    static constexpr std::int32_t INDEX_VOLUME_SOUND = 2;
    static constexpr std::int32_t INDEX_VOLUME_VOICE = 3;
    /// Size of the flat-sound pool.
    static constexpr std::int32_t MAX_SOUND_SOURCES = 50;

    /// Plays `audioClip` once, not positioned in space, on the next flat source of the pool, fading in over
    /// `fadeIn` seconds at `volume`, on the output group named `mixer` (empty: the default output). A null clip
    /// still takes a source, silencing whatever it played.
    void PlaySound2D(const std::shared_ptr<eng::AudioClip>& audioClip, float fadeIn = 0.0f, float volume = 1.0f,
                     std::string_view mixer = {});
    void PlaySound2D(const eng::AssetRef<eng::AudioClip>& audioClip, float fadeIn = 0.0f, float volume = 1.0f,
                     std::string_view mixer = {}) {
        PlaySound2D(audioClip.asset, fadeIn, volume, mixer);
    }

    /// Stores a global volume (0 master, 1 music, 2 sound, 3 voice), unclamped; playing sources follow at the
    /// next frame. Other indices are ignored.
    static void SetGlobalVolume(std::int32_t index, float volume);
    /// A global volume; 0 for an index outside 0 to 3.
    static float GetGlobalVolume(std::int32_t index);

    /// The flat-sound pool in source order, for inspection.
    const std::vector<AudioBuffer>& Sound2DSources() const { return sound2DSources; }
    /// Index of the flat source used last.
    std::int32_t Sound2DIndex() const { return sound2DIndex; }

    /// Builds the pool: children "sound2D_0" to "sound2D_49" of the manager's object, each with a source that
    /// neither plays on its own nor loops.
    void OnCreate() override;
    /// Fades every pooled source on by the frame's time.
    void OnUpdate() override;

private:
    static void ResetVolumes();

    // Shared by the whole program and part of the saved games; put back to 1 with every new World.
    static inline std::array<float, 4> GLOBAL_VOLUMES{1.0f, 1.0f, 1.0f, 1.0f};
    static inline eng::StaticReset RESET_VOLUMES{&AudioManager::ResetVolumes};

    std::int32_t sound2DIndex = 0;
    std::vector<AudioBuffer> sound2DSources;
};

} // namespace Tavrin::Audio
