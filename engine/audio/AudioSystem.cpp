/*
 * Drives the playing sources and feeds the back-end through two frame hooks. The input hook moves
 * each source on and drops those left without voices; the end-of-frame hook rebuilds the voice
 * list and hands it over with the listener's pose. Sources and listeners add themselves through
 * private calls and are held as Refs, which are checked on each use because an object may be gone.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace eng {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>(world)) {
    world_.SetService<AudioSystem>(this);
    // Both hooks capture this object, so the destructor has to remove them before it goes away.
    advanceHook_ = world_.AddFrameHook(FramePhase::Input, [this] { Advance(); });
    publishHook_ = world_.AddFrameHook(FramePhase::EndOfFrame, [this] { Publish(); });
}

AudioSystem::~AudioSystem() {
    world_.RemoveFrameHook(advanceHook_);
    world_.RemoveFrameHook(publishHook_);
    // Clears the service only if it still points here, so another system registered since then
    // stays in place.
    if (world_.GetService<AudioSystem>() == this) world_.SetService<AudioSystem>(nullptr);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>(world_);
    // Uses an index and a copied Ref because the replay calls into the back-end; a source started
    // from there can grow the list and invalidate iterators and references.
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        Ref<AudioSource> r = playing_[i];
        if (AudioSource* s = r.Get()) s->ReplayVoices(*backend_);
    }
}

ListenerPose AudioSystem::Listener() const {
    // Searched from the back, where the newest listener is, passing over Refs that are now empty.
    // With none left, the default pose reports no listener.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if (const AudioListener* l = it->Get()) {
            const Transform& t = l->GetTransform();
            return {true, t.Position(), t.Rotation()};
        }
    }
    return {};
}

std::size_t AudioSystem::PlayingSourceCount() const {
    return static_cast<std::size_t>(std::count_if(playing_.begin(), playing_.end(), [](const Ref<AudioSource>& r) {
        const AudioSource* s = r.Get();
        // Paused sources count too, since HasVoices ignores the pause flag.
        return s && s->HasVoices();
    }));
}

void AudioSystem::AddPlaying(AudioSource& source) {
    // A source listed twice would advance twice per frame and have its voices published twice.
    for (const Ref<AudioSource>& r : playing_)
        if (r.Address() == &source) return;
    playing_.emplace_back(&source);
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing first avoids a duplicate and moves a listener that is enabled again to the back,
    // making it the current one.
    RemoveListener(listener);
    listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&listener](const Ref<AudioListener>& r) { return r.Address() == &listener; }),
                     listeners_.end());
}

void AudioSystem::Advance() {
    const double dt = world_.GetTime().unscaledDeltaTime;
    // Index loop over the length at the start: a back-end told of a stop may start other sources, which join the
    // list and first move on next frame.
    const std::size_t n = playing_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copied, because a source added during the call may reallocate the list.
        Ref<AudioSource> r = playing_[i];
        if (AudioSource* s = r.Get()) s->Advance(dt);
    }
    // Removal waits until the loop is over so that indexes stay valid during it. Sources that
    // joined meanwhile stay if they have a voice.
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [](const Ref<AudioSource>& r) {
                                      const AudioSource* s = r.Get();
                                      return !s || !s->HasVoices();
                                  }),
                   playing_.end());
}

void AudioSystem::Publish() {
    // Rebuilt from nothing each frame; clearing normally keeps the capacity, so the buffer is
    // reused.
    voices_.clear();
    for (const Ref<AudioSource>& r : playing_)
        if (AudioSource* s = r.Get()) s->CollectVoices(voices_);
    // A paused run holds every voice where it is, so sound goes on from the same place when it resumes.
    const bool held = world_.Paused();
    // Changes the snapshots and not the sources, so lifting the mute or the pause needs nothing
    // restored.
    if (muted_ || held)
        for (Voice& v : voices_) {
            if (muted_) v.volume = 0.0f;
            if (held) v.paused = true;
        }
    // Called even when the list is empty, so the back-end also learns that nothing is playing.
    backend_->OnFrame(voices_, Listener());
}

} // namespace eng
