/*
 * Turns the engine's voices into clamped stereo samples. MixSnapshot::Assign copies the voices,
 * SetSnapshot matches them to the playback states kept from the snapshot before and works out
 * target gains, and Mix then reads each clip from its cursor and adds it to the output. The cursor
 * and the gains in each state are what carry playback smoothly from one call to the next.
 * SetSnapshot and Mix both change the same states without locking, so the caller must keep them
 * from overlapping.
 */
#include "engine/platform/SoftwareMixer.h"

#include "engine/math/Quaternion.h"

#include <cmath>

namespace eng {

namespace {

float Clamp01(float v) {
    // Written out so a NaN falls to 0.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

VoiceGains LerpGains(const VoiceGains& a, const VoiceGains& b, float t) {
    return {Lerp(a.flatLeft, b.flatLeft, t), Lerp(a.flatRight, b.flatRight, t), Lerp(a.left, b.left, t),
            Lerp(a.right, b.right, t)};
}

/// Distance in seconds between two places in a clip; around the loop when it loops.
double Gap(double a, double b, double length, bool loop) {
    // In a 10 s loop, 9.9 and 0.1 are 9.8 apart directly but only 0.2 around the loop, so an
    // ordinary wrap does not count as a jump.
    double d = std::fabs(a - b);
    if (loop && length > 0.0) {
        d = std::fmod(d, length);
        d = d < length - d ? d : length - d;
    }
    return d;
}

} // namespace

void MixSnapshot::Assign(std::span<const Voice> source, const ListenerPose& pose) {
    // Reused entries still hold an earlier voice's values, so every field of MixVoice has to be
    // assigned below.
    voices.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Voice& v = source[i];
        MixVoice& m = voices[i];
        m.id = v.id;
        m.clip = v.clip;
        m.loop = v.loop;
        m.paused = v.paused;
        m.time = v.time;
        m.volume = v.volume;
        m.pitch = v.pitch;
        m.spatialBlend = v.spatialBlend;
        m.minDistance = v.minDistance;
        m.maxDistance = v.maxDistance;
        m.position = v.position;
    }
    listener = pose;
}

// The rate divides the cursor step in MixVoiceInto, so it must not be 0.
SoftwareMixer::SoftwareMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 1) {}

float SoftwareMixer::DistanceAttenuation(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1.0f;
    // The negated test also turns a NaN distance into silence. Past it, maxDistance is above
    // minDistance, so the division below has a positive divisor; with 1 and 5, a distance of 2
    // gives 3 / 4 = 0.75.
    if (!(distance < maxDistance)) return 0.0f;
    return Clamp01((maxDistance - distance) / (maxDistance - minDistance));
}

VoiceGains SoftwareMixer::Gains(const MixVoice& voice, const ListenerPose& listener) {
    const float blend = Clamp01(voice.spatialBlend);
    const float volume = voice.volume > 0.0f ? voice.volume : 0.0f;
    VoiceGains g;
    g.flatLeft = g.flatRight = (1.0f - blend) * volume;
    // A purely flat voice leaves the positioned gains at 0 and needs no listener.
    if (!(blend > 0.0f)) return g;

    const Vector3 from = listener.present ? listener.position : Vector3::zero;
    const Quaternion facing = listener.present ? listener.rotation : Quaternion::identity;
    const Vector3 offset = voice.position - from;
    const float distance = offset.Magnitude();
    float pan = 0.0f;
    // Pan is the share of the distance lying along the listener's right: 3 out of 5 gives 0.6, so
    // the left channel gets 0.4 of the level and the right all of it. Very near the listener the
    // division is skipped and the pan stays centred.
    if (distance > 1e-5f) pan = Vector3::Dot(offset, facing * Vector3::right) / distance;
    pan = pan > -1.0f ? (pan < 1.0f ? pan : 1.0f) : -1.0f;
    const float level = blend * volume * DistanceAttenuation(distance, voice.minDistance, voice.maxDistance);
    g.left = level * (pan > 0.0f ? 1.0f - pan : 1.0f);
    g.right = level * (pan < 0.0f ? 1.0f + pan : 1.0f);
    return g;
}

void SoftwareMixer::JumpToEngineTime(State& s) {
    const AudioClip& clip = *s.voice.clip;
    const double length = clip.LengthSeconds();
    double t = s.voice.time > 0.0 && std::isfinite(s.voice.time) ? s.voice.time : 0.0;
    if (s.voice.loop && length > 0.0) t = std::fmod(t, length);
    s.cursor = t * static_cast<double>(clip.Frequency());
    // A start at or past the end of a clip that does not loop finishes the voice at once, which
    // keeps MixVoiceInto from reading beyond the data.
    s.finished = !(s.cursor < static_cast<double>(clip.Samples()));
}

// Small drift is left alone, since moving the cursor is audible. A jump also recomputes
// `finished`, so a voice that ran out plays again when the engine moves it back.
void SoftwareMixer::Resync(State& s) {
    const AudioClip& clip = *s.voice.clip;
    const double engineTime = std::isfinite(s.voice.time) ? s.voice.time : 0.0;
    const double mixerTime = s.cursor / static_cast<double>(clip.Frequency());
    if (Gap(engineTime, mixerTime, clip.LengthSeconds(), s.voice.loop) > RESYNC_SECONDS) JumpToEngineTime(s);
}

void SoftwareMixer::SetSnapshot(const MixSnapshot& snapshot) {
    listener_ = snapshot.listener;
    next_.clear();
    for (const MixVoice& v : snapshot.voices) {
        // The other methods dereference the clip and wrap by its length unchecked, so only voices
        // with samples may become states.
        if (!v.clip || v.clip->Samples() <= 0) continue;
        State* old = nullptr;
        // A voice that keeps its id but changes clip counts as new, because the old cursor means
        // nothing in another clip.
        for (State& s : states_)
            if (s.voice.id == v.id && s.voice.clip == v.clip) old = &s;
        State& s = next_.emplace_back();
        s.voice = v;
        s.target = Gains(v, listener_);
        if (old) {
            s.cursor = old->cursor;
            s.finished = old->finished;
            s.gains = old->gains;
            Resync(s);
        } else {
            // A new voice starts at its target gains, with no fade-in.
            s.gains = s.target;
            JumpToEngineTime(s);
        }
    }
    states_.swap(next_);
    // Drops the stopped voices' clips now rather than at the next snapshot.
    next_.clear();
}

void SoftwareMixer::MixVoiceInto(State& s, std::span<float> out) const {
    const float pitch = s.voice.pitch;
    const std::size_t frames = out.size() / CHANNELS;
    if (s.finished || s.voice.paused || !(pitch > 0.0f) || !std::isfinite(pitch)) {
        // Nothing is heard here, so the gains settle at once and a resumed voice does not ramp
        // from stale ones.
        s.gains = s.target;
        return;
    }
    const AudioClip& clip = *s.voice.clip;
    const std::vector<float>& data = clip.Data();
    const int channels = clip.Channels();
    const std::size_t samples = static_cast<std::size_t>(clip.Samples());
    const double end = static_cast<double>(samples);
    // Clip frames per output frame: pitch 1.5 on a 22050 Hz clip at 44100 Hz output gives 0.75.
    const double step = static_cast<double>(pitch) * clip.Frequency() / outputRate_;
    // A buffer shorter than RAMP_FRAMES fits the whole ramp into itself, since the gains are set
    // to the target on return.
    const std::size_t ramp = frames < static_cast<std::size_t>(RAMP_FRAMES) ? frames : RAMP_FRAMES;

    for (std::size_t f = 0; f < frames; ++f) {
        const VoiceGains g =
            f < ramp ? LerpGains(s.gains, s.target, static_cast<float>(f) / static_cast<float>(ramp)) : s.target;
        const auto i = static_cast<std::size_t>(s.cursor);
        const float frac = static_cast<float>(s.cursor - static_cast<double>(i));
        // The sample after the last is the first again when looping, else silence.
        const bool hasNext = i + 1 < samples || s.voice.loop;
        const std::size_t j = i + 1 < samples ? i + 1 : 0;
        float l = 0.0f;
        float r = 0.0f;
        for (int c = 0; c < channels; ++c) {
            const float a = data[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const float b = hasNext ? data[j * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] : 0.0f;
            (c == 0 ? l : r) = Lerp(a, b, frac);
        }
        if (channels == 1) r = l;
        const float mono = 0.5f * (l + r);
        out[CHANNELS * f] += g.flatLeft * l + g.left * mono;
        out[CHANNELS * f + 1] += g.flatRight * r + g.right * mono;

        s.cursor += step;
        if (s.cursor >= end) {
            if (!s.voice.loop) {
                s.finished = true;
                break;
            }
            // One step can pass the end more than once in a short clip, so the remainder is taken:
            // 250 in 100 frames becomes 50.
            s.cursor = std::fmod(s.cursor, end);
        }
    }
    s.gains = s.target;
}

void SoftwareMixer::Mix(std::span<float> out) {
    for (float& v : out)
        v = 0.0f;
    for (State& s : states_)
        MixVoiceInto(s, out);
    // Clamping waits until all voices are summed, so 0.8 + 0.6 - 0.7 still comes out as 0.7. NaN
    // fails both comparisons and becomes 0.
    for (float& v : out)
        v = v > -1.0f ? (v < 1.0f ? v : 1.0f) : (v <= -1.0f ? -1.0f : 0.0f);
}

// Paused voices count as well; only `finished` excludes one.
std::size_t SoftwareMixer::SoundingVoices() const {
    std::size_t n = 0;
    for (const State& s : states_)
        n += s.finished ? 0 : 1;
    return n;
}

std::optional<double> SoftwareMixer::CursorSeconds(std::uint64_t id) const {
    for (const State& s : states_)
        if (s.voice.id == id) return s.cursor / static_cast<double>(s.voice.clip->Frequency());
    return std::nullopt;
}

} // namespace eng
