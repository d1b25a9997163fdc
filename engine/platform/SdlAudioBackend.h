#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/platform/SoftwareMixer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace eng {

/// Plays the engine's voices on the sound device through SDL, mixed by a SoftwareMixer in the device's callback
/// (on SDL's audio thread). The main thread hands each frame's voices over as a snapshot under a lock held only
/// to swap two buffers; the callback takes the newest snapshot under the same lock and mixes without it, so
/// neither side waits on the other's work. Voice events need nothing of their own: every change shows in the
/// next frame's voice list.
class SdlAudioBackend final : public AudioBackend {
public:
    /// Output asked of the device; SDL may give another rate, which the mixer then uses.
    static constexpr int PREFERRED_RATE = 48000;
    static constexpr int BUFFER_FRAMES = 1024;

    /// Opens the default sound device (SDL_AUDIODRIVER picks the driver) and starts it. Null, with `error`
    /// saying why, when SDL's audio cannot start or no device opens.
    [[nodiscard]] static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    /// Stops and closes the device; the callback has returned for good when this returns.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void OnVoiceEvent(AudioEventKind kind, const Voice& voice, const AudioSource& source) override;
    void OnFrame(std::span<const Voice> voices, const ListenerPose& listener) override;

    /// Output frames per second the device runs at.
    int OutputRate() const { return rate_; }
    /// Frames the callback has mixed so far.
    std::uint64_t FramesMixed() const;

private:
    SdlAudioBackend();
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Fill(float* out, int frames);

    std::uint32_t device_ = 0; // SDL_AudioDeviceID
    int rate_ = PREFERRED_RATE;

    MixSnapshot building_; // main thread only: filled, then swapped into pending_

    mutable std::mutex mutex_; // guards pending_, fresh_ and framesMixed_
    MixSnapshot pending_;
    bool fresh_ = false;
    std::uint64_t framesMixed_ = 0;

    MixSnapshot taken_;   // audio thread only
    SoftwareMixer mixer_; // audio thread only, once the device runs
};

} // namespace eng
