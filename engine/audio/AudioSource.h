#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class AudioSystem;

/// Plays clips from its object's position. A main voice plays `clip` (Play, Stop, Pause), and any number of
/// one-shots overlap it without touching `clip` or the main voice. Time runs in real seconds times `pitch`, so
/// the game's time scale never slows sound. The World's AudioSystem advances it; without one, states change but
/// time stands still and nothing is heard.
///
/// Choices kept from game engines: IsPlaying() is true while the main voice or any one-shot plays and the source
/// is not paused; a non-looping clip stops at its end and keeps `clip`; `playOnAwake` plays each time the source
/// is enabled (its first enable included), which is what a pooled object switched back on expects; disabling
/// the source or switching off its object stops every voice.
///
/// Every voice's start and stop is also raised through the World's RunEvents (soundStarted, soundStopped), with or
/// without an AudioSystem.
class AudioSource final : public Behavior {
public:
    /// The main voice's clip; changing it while playing stops the main voice at the next advance.
    AssetRef<AudioClip> clip;
    /// Whether the main voice wraps at the clip's end.
    bool loop = false;
    /// Linear gain, used clamped to [0, 1].
    float volume = 1.0f;
    /// Playback rate for every voice of the source: time advances by real seconds × pitch (a negative pitch stands
    /// still).
    float pitch = 1.0f;
    /// 0 plays flat (2D), 1 fully positioned (3D); used clamped to [0, 1].
    float spatialBlend = 0.0f;
    /// Plays `clip` whenever the source is enabled.
    bool playOnAwake = true;
    /// Silences every voice without stopping time.
    bool mute = false;
    /// Distances (world units) over which a positioned voice fades.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    template <class V> void Fields(V& v) {
        v("clip", clip);
        v("loop", loop);
        v("volume", volume);
        v("pitch", pitch);
        v("spatialBlend", spatialBlend);
        v("playOnAwake", playOnAwake);
        v("mute", mute);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
    }

    /// Plays `clip` from the start (or from SetTime's position when stopped); restarts it when already playing or
    /// paused, and unpauses. A warning when the source is disabled or has no clip.
    void Play();
    /// Pauses every voice of the source; time stands still until UnPause. Nothing when nothing plays.
    void Pause();
    /// Resumes what Pause paused.
    void UnPause();
    /// Stops every voice; time goes back to 0. `clip` stays.
    void Stop();
    /// Plays `oneShot` once over whatever plays, at volume × `volumeScale` (at least 0). On a paused source it
    /// starts paused and goes on with UnPause. A warning when the source is disabled or the clip is null.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1.0f) {
        PlayOneShot(oneShot.asset, volumeScale);
    }

    /// True while the main voice or a one-shot plays and the source is not paused.
    bool IsPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }
    bool IsPaused() const { return paused_; }
    /// Seconds into the main voice's clip (0 when stopped, unless SetTime moved it).
    float Time() const { return static_cast<float>(time_); }
    /// Moves the main voice to `seconds`, clamped to the clip (0 for NaN); when stopped, the next Play starts there.
    void SetTime(float seconds);
    /// One-shots playing now.
    std::size_t OneShotCount() const { return oneShots_.size(); }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AudioSystem;

    struct OneShotVoice {
        std::uint64_t id;
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double time;
    };

    /// Moves every voice on by `seconds` of real time: ends and wraps clips, reporting stops.
    void Advance(double seconds);
    bool HasVoices() const { return playing_ || !oneShots_.empty(); }
    /// Appends the source's voices with their current parameters.
    void CollectVoices(std::vector<Voice>& out);
    /// Reports every voice as started to a newly installed back-end.
    void ReplayVoices(AudioBackend& backend);

    Voice MainVoice();
    Voice OneShotVoiceOf(const OneShotVoice& shot);
    void Notify(AudioEventKind kind, const Voice& voice);
    void StopMain();
    /// Playback rate: pitch, or 0 for a negative or NaN pitch.
    double Rate() const { return pitch > 0.0f ? static_cast<double>(pitch) : 0.0; }
    std::uint64_t NewVoiceId();
    /// Whether the source may start a voice; warns naming the operation when not.
    bool CanPlay(const char* operation, const AudioClip* what);
    /// Puts the source on the AudioSystem's list of sources to advance.
    void Listen();

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    std::uint64_t mainId_ = 0;
    std::shared_ptr<AudioClip> mainClip_; // what the main voice plays, to notice `clip` changing under it
    std::vector<OneShotVoice> oneShots_;
};

} // namespace eng
