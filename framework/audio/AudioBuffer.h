#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tavrin::Audio {

/// One pooled source of the AudioManager: the engine source that plays, which global volume scales it, and the
/// fade state of the clip it plays now. Owned by the manager.
class AudioBuffer {
public:
    /// A fade of this many seconds or less counts as no fade.
    static constexpr float ZERO = 0.001f;

    /// Wraps `audio`, scaled by `GLOBAL_VOLUMES[indexVolume]` (1, 2 or 3) and the master volume.
    AudioBuffer(eng::AudioSource* audio, std::int32_t indexVolume);

    /// Moves the fade on by the frame's scaled time and sets the source's volume; stops the source when a
    /// fade-out has reached silence. Nothing while the source has no clip or does not play.
    void Update();
    /// Plays `audioClip` from its start at `clipVolume`, fading in over `fadeDuration` seconds (none at or below
    /// ZERO), on the output group named `mixer` (empty: the default output). A null clip stops the source and
    /// leaves it without a clip.
    void Play(const std::shared_ptr<eng::AudioClip>& audioClip, float fadeDuration = 0.0f, float clipVolume = 1.0f,
              std::string_view mixer = {});
    /// Fades out over `fadeDuration` seconds; at or below ZERO the source stops at once and loses its clip.
    void Stop(float fadeDuration = 0.0f);
    /// The source's current clip, or null.
    std::shared_ptr<eng::AudioClip> GetAudioClip() const;
    /// Moves the source's object to `position` (world units).
    void SetPosition(eng::Vector3 position);
    /// The source's playback rate.
    void SetPitch(float pitch);
    /// How positioned the source plays: 0 flat to 1 fully positioned.
    void SetSpatialBlend(float spatialBlend);

    /// Name of the output group of the current play. The engine mixes every source into one output, so the
    /// name is kept for inspection and has no audible effect.
    const std::string& Mixer() const { return mixer; }

    /// The source that plays; a child object of the manager.
    eng::Ref<eng::AudioSource> audio;
    /// Which global volume scales it: 1 music, 2 sound, 3 voice.
    std::int32_t indexVolume = 0;
    /// The volume the caller of the current play asked for.
    float clipVolume = 1.0f;
    /// Seconds of the current fade.
    float smoothTime = 1.0f;
    /// Current fade level, 0 silent to 1 full.
    float opacityValue = 1.0f;
    /// The level the fade moves towards.
    float opacityTarget = 1.0f;
    /// Velocity state of the fade's smoothing.
    float opacityVelocity = 0.0f;

private:
    void StopAndClear();

    std::string mixer;
};

} // namespace Tavrin::Audio
