/*
 * Runs the voices of one source: a main voice held in a few fields and a list of one-shots,
 * sharing one pause flag and one playback rate. Play and PlayOneShot check that a voice may start,
 * record it, report it and put the source on the audio system's list. The system then calls
 * Advance to move time and end voices, and CollectVoices to take snapshots. State changes pass
 * through Notify, which can run outside code that calls back into the source, so state is
 * generally updated before it is reported.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>

namespace eng {

namespace {

/// Clamped to [0, 1]; NaN gives 0.
float Unit(float v) {
    // NaN fails both comparisons and so falls through to 0.
    return v > 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f);
}

} // namespace

void AudioSource::Play() {
    if (!CanPlay("Play", clip.asset.get())) return;
    const bool restart = playing_;
    // Read before StopMain, which sets the time back to 0. A stopped source keeps the position
    // that SetTime gave it.
    double start = restart ? 0.0 : time_;
    if (restart) StopMain();
    // The pause flag covers the whole source, so clearing it for the main voice also sets paused
    // one-shots going, and the back-end has to hear of each.
    if (paused_) {
        paused_ = false;
        for (const OneShotVoice& shot : oneShots_)
            Notify(AudioEventKind::Resume, OneShotVoiceOf(shot));
    }
    mainClip_ = clip.asset;
    // The stored position may have been clamped against another clip. A position of 3 s on a 2 s
    // clip starts from 0 instead of ending at once.
    if (start >= mainClip_->LengthSeconds()) start = 0.0;
    time_ = start;
    playing_ = true;
    // A restart gets a fresh id, so a back-end can tell the new voice from the one just stopped.
    mainId_ = NewVoiceId();
    Notify(AudioEventKind::Play, MainVoice());
    Listen();
}

void AudioSource::Pause() {
    // Pausing with no voices is ignored, so a later Play or PlayOneShot does not find the source
    // already paused.
    if (paused_ || !HasVoices()) return;
    paused_ = true;
    if (playing_) Notify(AudioEventKind::Pause, MainVoice());
    for (const OneShotVoice& shot : oneShots_)
        Notify(AudioEventKind::Pause, OneShotVoiceOf(shot));
}

// The flag is cleared before the reports so that the voices they carry show as not paused.
void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (playing_) Notify(AudioEventKind::Resume, MainVoice());
    for (const OneShotVoice& shot : oneShots_)
        Notify(AudioEventKind::Resume, OneShotVoiceOf(shot));
}

void AudioSource::Stop() {
    if (playing_) StopMain();
    // Moved out first: a back-end told of the stop may start new one-shots on this source.
    std::vector<OneShotVoice> shots = std::move(oneShots_);
    oneShots_.clear();
    for (const OneShotVoice& shot : shots)
        Notify(AudioEventKind::Stop, OneShotVoiceOf(shot));
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot", oneShot.get())) return;
    // The comparison turns a negative or NaN scale into 0. There is no upper limit, so a scale
    // above 1 amplifies.
    oneShots_.push_back({NewVoiceId(), oneShot, volumeScale > 0.0f ? volumeScale : 0.0f, 0.0});
    Notify(AudioEventKind::OneShot, OneShotVoiceOf(oneShots_.back()));
    Listen();
}

void AudioSource::SetTime(float seconds) {
    // While playing, the limit comes from the clip being heard, since the public clip field may
    // already name another. With no clip the length is 0 and so is the resulting time.
    const AudioClip* c = playing_ ? mainClip_.get() : clip.asset.get();
    const double length = c ? c->LengthSeconds() : 0.0;
    const double t = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    time_ = t > length ? length : t;
}

void AudioSource::OnEnabled() {
    // A source without a clip is skipped here, which avoids the warning Play would log.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

void AudioSource::Advance(double seconds) {
    if (paused_) return;
    // A rate of 0 leaves positions unchanged, yet the checks below still run, so a swapped clip is
    // noticed even then.
    const double step = seconds * Rate();
    if (playing_) {
        if (clip.asset != mainClip_) {
            StopMain();
        } else {
            const double length = mainClip_->LengthSeconds();
            // For a 2 s clip at 1.9 s with a step of 0.3, t is 2.2: looping wraps it to 0.2,
            // otherwise the voice stops. The length test on the looping path keeps fmod away from
            // a zero divisor.
            const double t = time_ + step;
            if (loop)
                time_ = length > 0.0 ? std::fmod(t, length) : 0.0;
            else if (t >= length)
                StopMain();
            else
                time_ = t;
        }
    }
    // Index loop: a back-end told of a stop may start another one-shot, which lands at the end.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < oneShots_.size(); ++i) {
        OneShotVoice& shot = oneShots_[i];
        shot.time += step;
        if (shot.time >= shot.clip->LengthSeconds()) {
            // Moved to a local before reporting, because a one-shot added by the back-end can
            // reallocate the vector and leave the shot reference dangling.
            const OneShotVoice ended = std::move(shot);
            Notify(AudioEventKind::Stop, OneShotVoiceOf(ended));
            continue;
        }
        if (kept != i) oneShots_[kept] = std::move(oneShots_[i]);
        ++kept;
    }
    oneShots_.resize(kept);
}

void AudioSource::CollectVoices(std::vector<Voice>& out) {
    if (playing_) out.push_back(MainVoice());
    for (const OneShotVoice& shot : oneShots_)
        out.push_back(OneShotVoiceOf(shot));
}

// Voices keep their ids, and a paused one is still reported as started, with its paused flag set.
void AudioSource::ReplayVoices(AudioBackend& backend) {
    if (playing_) backend.OnVoiceEvent(AudioEventKind::Play, MainVoice(), *this);
    for (const OneShotVoice& shot : oneShots_)
        backend.OnVoiceEvent(AudioEventKind::OneShot, OneShotVoiceOf(shot), *this);
}

// Takes a snapshot of the source's current settings. It also serves as the base for one-shot
// voices, so it must work when no main voice is playing and the clip is null.
Voice AudioSource::MainVoice() {
    Voice v;
    v.id = mainId_;
    v.source = Ref<AudioSource>(this);
    v.clip = mainClip_;
    v.loop = loop;
    v.paused = paused_;
    v.time = time_;
    v.volume = mute ? 0.0f : Unit(volume);
    v.pitch = static_cast<float>(Rate());
    v.spatialBlend = Unit(spatialBlend);
    v.minDistance = minDistance;
    v.maxDistance = maxDistance;
    v.position = GetTransform().Position();
    return v;
}

// Starts from the main snapshot to share position, pitch, pause and blend, then replaces what
// belongs to the one-shot.
Voice AudioSource::OneShotVoiceOf(const OneShotVoice& shot) {
    Voice v = MainVoice();
    v.id = shot.id;
    v.clip = shot.clip;
    v.oneShot = true;
    v.loop = false;
    v.time = shot.time;
    // Scaling follows the clamp and the mute: a muted source stays at 0, while volume 0.5 with
    // scale 3 gives 1.5.
    v.volume *= shot.volumeScale;
    return v;
}

// The back-end hears first, then the world's events, which are raised even without an audio
// system.
void AudioSource::Notify(AudioEventKind kind, const Voice& voice) {
    if (AudioSystem* system = GetWorld().GetService<AudioSystem>()) system->Backend().OnVoiceEvent(kind, voice, *this);
    // Pause and resume are no start or stop of a sound.
    RunEvents& events = GetWorld().Events();
    if (kind == AudioEventKind::Play || kind == AudioEventKind::OneShot)
        events.soundStarted.Invoke(*this, voice.clip.get(), voice.oneShot);
    else if (kind == AudioEventKind::Stop)
        events.soundStopped.Invoke(*this, voice.clip.get(), voice.oneShot);
}

void AudioSource::StopMain() {
    // The snapshot must come before the reset, since the stop report needs the clip and position
    // that are about to be cleared.
    const Voice v = MainVoice();
    playing_ = false;
    time_ = 0.0;
    mainClip_.reset();
    Notify(AudioEventKind::Stop, v);
}

std::uint64_t AudioSource::NewVoiceId() {
    AudioSystem* system = GetWorld().GetService<AudioSystem>();
    // The system counts ids from 1, so 0 marks a voice started without one, and several such
    // voices can share it.
    return system ? system->NextVoiceId() : 0;
}

bool AudioSource::CanPlay(const char* operation, const AudioClip* what) {
    if (!IsActiveAndEnabled() || IsDestroyed()) {
        GetWorld().GetLog().Warning("{} on the AudioSource of '{}' ignored: the source is disabled", operation, Name());
        return false;
    }
    if (!what) {
        GetWorld().GetLog().Warning("{} on the AudioSource of '{}' ignored: no clip", operation, Name());
        return false;
    }
    return true;
}

void AudioSource::Listen() {
    if (AudioSystem* system = GetWorld().GetService<AudioSystem>()) system->AddPlaying(*this);
}

} // namespace eng
