#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace eng {

/// One voice as the mixer needs it: copied off the engine's voice list, so mixing never touches a source.
struct MixVoice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool paused = false;
    double time = 0.0; ///< seconds into the clip, as the engine has it
    float volume = 1.0f;
    float pitch = 1.0f;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Vector3 position;
};

/// What plays as of one frame: the voices and where they are heard from.
struct MixSnapshot {
    std::vector<MixVoice> voices;
    ListenerPose listener;

    /// Copies `source`'s voices (reusing this snapshot's storage) and the listener.
    void Assign(std::span<const Voice> source, const ListenerPose& pose);
};

/// How loud one voice goes into the left and right output channels. The flat (2D) part plays the clip's own
/// channels (a mono clip on both); the positioned (3D) part plays the clip's mono mix, panned and attenuated.
struct VoiceGains {
    float flatLeft = 0.0f;
    float flatRight = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

/// Mixes voices into interleaved stereo float samples at a fixed output rate, with no device and no thread of
/// its own (the SDL back-end calls it from the device's callback; tests call it directly).
///
/// - Volume is the voice's linear gain. Pitch resamples: the clip is read at pitch × its rate, with linear
///   interpolation between its samples; a pitch of 0 or less (or NaN) stands still and is silent.
/// - Loops wrap at the clip's end; a voice that is not looping falls silent there. Paused voices hold their place.
/// - spatialBlend b mixes (1 − b) of the flat voice with b of the positioned one. Positioned: the stereo pan is
///   the direction to the source along the listener's right vector (p in [-1, 1]; a source at the listener is
///   centred) with a balance law — the far channel gets 1 − |p|, the near one stays at 1 — so a source straight
///   ahead plays at full level on both. Distance attenuation is linear: 1 up to minDistance, falling straight to
///   0 at maxDistance, silent beyond (and silent beyond minDistance when maxDistance is not above it). Without a
///   listener, voices are heard from the origin facing +z.
/// - Each voice keeps its own playback cursor between snapshots, so playback is smooth whatever the frame rate;
///   when the engine's time differs from it by more than RESYNC_SECONDS (the clip was moved, or frames stalled)
///   the cursor jumps to the engine's. Gain changes between snapshots ramp over RAMP_FRAMES to avoid clicks.
/// - The sum is clamped to [-1, 1].
class SoftwareMixer {
public:
    static constexpr int CHANNELS = 2;
    static constexpr double RESYNC_SECONDS = 0.25;
    static constexpr int RAMP_FRAMES = 256;

    /// Mixes at `outputRate` frames per second (at least 1).
    explicit SoftwareMixer(int outputRate);

    int OutputRate() const { return outputRate_; }

    /// Plays `snapshot`'s voices from now on: known voices (by id) keep their cursor, new ones start at their
    /// time, voices missing from it stop.
    void SetSnapshot(const MixSnapshot& snapshot);

    /// Writes `out.size() / 2` stereo frames (left, right interleaved) and moves the voices on by as much.
    void Mix(std::span<float> out);

    /// Voices known from the last snapshot that have not run off the end of their clip.
    std::size_t SoundingVoices() const;
    /// Where the mixer is in voice `id`'s clip, in seconds; none for a voice not in the last snapshot.
    std::optional<double> CursorSeconds(std::uint64_t id) const;

    /// The gains of `voice` heard from `listener`.
    static VoiceGains Gains(const MixVoice& voice, const ListenerPose& listener);
    /// The linear distance attenuation described above.
    static float DistanceAttenuation(float distance, float minDistance, float maxDistance);

private:
    struct State {
        MixVoice voice;
        double cursor = 0.0; // in clip frames
        bool finished = false;
        VoiceGains gains;  // applied at the start of the next mix
        VoiceGains target; // reached RAMP_FRAMES into it
    };

    static void JumpToEngineTime(State& state);
    static void Resync(State& state);
    void MixVoiceInto(State& state, std::span<float> out) const;

    int outputRate_;
    ListenerPose listener_;
    std::vector<State> states_;
    std::vector<State> next_;
};

} // namespace eng
