/*
 * Keeps a bounded log of voice events plus a snapshot of the latest frame's voice count and
 * listener. OnVoiceEvent appends to the log, OnFrame overwrites the snapshot, and EventLines
 * formats the log as text.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace eng {

std::string AudioEvent::ToString() const {
    return fmt::format("{} {} {} {}", frame, AudioEventKindName(kind), clip, object);
}

void NullAudioBackend::OnVoiceEvent(AudioEventKind kind, const Voice& voice, const AudioSource& source) {
    // At 8192 events the oldest 4096 go in one erase, so the cost of shifting the rest is not paid
    // on each event.
    if (events_.size() >= MAX_EVENTS)
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(MAX_EVENTS / 2));
    events_.push_back(
        {world_.GetTime().frameCount, kind, voice.clip ? voice.clip->Name() : std::string(), source.Object().Path()});
}

void NullAudioBackend::OnFrame(std::span<const Voice> voices, const ListenerPose& listener) {
    voiceCount_ = voices.size();
    listener_ = listener;
}

std::vector<std::string> NullAudioBackend::EventLines() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const AudioEvent& e : events_)
        out.push_back(e.ToString());
    return out;
}

} // namespace eng
