#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class World;

/// One voice event as the NullAudioBackend recorded it.
struct AudioEvent {
    /// World frame in which it happened (0 before the first step).
    std::uint64_t frame = 0;
    AudioEventKind kind = AudioEventKind::Play;
    /// The clip's name.
    std::string clip;
    /// Path of the source's object ("Enemy/Mouth").
    std::string object;

    /// "12 play shot Enemy/Mouth".
    std::string ToString() const;
    bool operator==(const AudioEvent&) const = default;
};

/// Plays nothing and records what would play, for tests and headless runs. The record keeps the latest
/// MAX_EVENTS events: a long headless run drops the oldest half whenever it fills up.
class NullAudioBackend final : public AudioBackend {
public:
    static constexpr std::size_t MAX_EVENTS = 8192;

    /// Stamps events with `world`'s frame count; the World must outlive it.
    explicit NullAudioBackend(const World& world) : world_(world) {}

    void OnVoiceEvent(AudioEventKind kind, const Voice& voice, const AudioSource& source) override;
    void OnFrame(std::span<const Voice> voices, const ListenerPose& listener) override;

    /// Recorded events, oldest first.
    const std::vector<AudioEvent>& Events() const { return events_; }
    /// Every event's ToString(), for compact comparisons in tests.
    std::vector<std::string> EventLines() const;
    void Clear() { events_.clear(); }
    /// Voices handed over at the end of the last frame.
    std::size_t VoiceCount() const { return voiceCount_; }
    /// Listener handed over at the end of the last frame.
    const ListenerPose& Listener() const { return listener_; }

private:
    const World& world_;
    std::vector<AudioEvent> events_;
    std::size_t voiceCount_ = 0;
    ListenerPose listener_;
};

} // namespace eng
