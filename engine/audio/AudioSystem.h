#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class AudioListener;
class AudioSource;
class World;

/// Advances every playing AudioSource by the frame's real (unscaled) time and hands the voices to the current
/// back-end: a recording NullAudioBackend until another is set. Made beside the World after it and destroyed
/// before it; registers itself as the World's AudioSystem service. Sources that start playing before it exists
/// are not advanced.
///
/// Sources advance at the start of each frame (the Input phase), by that frame's real time: a voice started
/// during a frame's updates first moves on in the next frame, so after n frames it is n frames in. The voice list
/// goes to the back-end at the end of each frame, after destroyed objects are gone.
class AudioSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The back-end voices go to; never null.
    AudioBackend& Backend() { return *backend_; }
    /// Installs a back-end (null: a new NullAudioBackend); the old one is destroyed. Voices already playing are
    /// reported to the new one as started.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    /// The voices handed to the back-end at the end of the last frame.
    const std::vector<Voice>& Voices() const { return voices_; }
    /// The most recently enabled AudioListener that is still enabled.
    ListenerPose Listener() const;
    /// Sources with a voice, as of now (a source that stopped leaves the list at the next advance).
    std::size_t PlayingSourceCount() const;
    /// While muted every voice goes on playing but is handed to the back-end at volume 0 (from the end of the
    /// frame on); the sources' own volumes and mute flags are left alone. While the World is paused every voice is
    /// handed over paused (a mixer holds its place), and the sources do not move on either.
    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }

private:
    friend class AudioSource;
    friend class AudioListener;

    void AddPlaying(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    std::uint64_t NextVoiceId() { return nextVoiceId_++; }
    void Advance();
    void Publish();

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> playing_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<Voice> voices_;
    std::uint64_t nextVoiceId_ = 1;
    int advanceHook_ = 0;
    int publishHook_ = 0;
    bool muted_ = false;
};

} // namespace eng
