/*
 * Opens an SDL output device and feeds it mixed voices. A frame's voices travel from building_ to
 * pending_ on the main thread, then to taken_ and the mixer on the audio thread, by swapping
 * buffers. If frames come faster than callbacks, a newer snapshot replaces the unread one; if
 * slower, the mixer carries on from the last it was given.
 */
#include "engine/platform/SdlAudioBackend.h"

#include <SDL.h>

#include <fmt/format.h>

#include <span>
#include <utility>

namespace eng {

namespace {

void QuitAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last user of SDL shuts it down whole (a window may still hold it).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = fmt::format("audio could not start: {}", SDL_GetError());
        // No backend exists yet whose destructor could do this cleanup.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return nullptr;
    }
    // Made first, so the callback has its object; a device opens paused, so nothing calls it before it is ready.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = PREFERRED_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = SoftwareMixer::CHANNELS;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts format and channels itself, so Fill
    // can count on floats in CHANNELS channels.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (backend->device_ == 0) {
        error = fmt::format("no sound device: {}", SDL_GetError());
        // Destroying the backend here also releases the audio subsystem; its destructor skips the
        // close because device_ is 0.
        return nullptr;
    }
    backend->rate_ = have.freq;
    // Has to precede the unpause, after which the callback uses mixer_ without a lock.
    backend->mixer_ = SoftwareMixer(have.freq);
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend() : mixer_(PREFERRED_RATE) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Closed before the members are destroyed, since the callback uses the mutex, the snapshots
    // and the mixer.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    QuitAudio();
}

void SdlAudioBackend::OnVoiceEvent(AudioEventKind, const Voice&, const AudioSource&) {}

void SdlAudioBackend::OnFrame(std::span<const Voice> voices, const ListenerPose& listener) {
    // Filled outside the lock; what the swap leaves in building_ is an older snapshot for the next
    // frame to overwrite.
    building_.Assign(voices, listener);
    {
        std::lock_guard lock(mutex_);
        std::swap(building_, pending_);
        fresh_ = true;
    }
}

std::uint64_t SdlAudioBackend::FramesMixed() const {
    std::lock_guard lock(mutex_);
    return framesMixed_;
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * SoftwareMixer::CHANNELS);
    static_cast<SdlAudioBackend*>(self)->Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioBackend::Fill(float* out, int frames) {
    bool took = false;
    {
        std::lock_guard lock(mutex_);
        if (fresh_) {
            std::swap(pending_, taken_);
            fresh_ = false;
            took = true;
        }
        framesMixed_ += static_cast<std::uint64_t>(frames);
    }
    // Needs no lock: after the swap the main thread no longer touches this buffer.
    if (took) mixer_.SetSnapshot(taken_);
    mixer_.Mix(std::span<float>(out, static_cast<std::size_t>(frames) * SoftwareMixer::CHANNELS));
}

} // namespace eng
