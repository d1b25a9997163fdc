#pragma once

#include "engine/core/Fields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A decoded sound: interleaved float PCM in [-1, 1], mono or stereo. Immutable once made, so sources and a
/// mixing back-end may share it freely.
class AudioClip final : public Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "AudioClip";
    /// Channels a clip may have: mono or stereo.
    static constexpr int MAX_CHANNELS = 2;

    /// Decodes a RIFF/WAVE file of 16-bit integer or 32-bit float PCM, mono or stereo. Returns null and sets
    /// `error` (what is wrong and where) for anything else: truncated chunks, other formats, no data.
    [[nodiscard]] static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, std::string name,
                                                            std::string& error);
    /// A silent clip of `samples` frames at `frequency` Hz with `channels` (1 or 2); null for a count below 0, a
    /// frequency of 0 or less, or another channel count. For tests and generated sounds.
    [[nodiscard]] static std::shared_ptr<AudioClip> Make(std::string name, int samples, int frequency, int channels);

    /// The clip's name (the file name without folder and extension for loaded clips).
    const std::string& Name() const { return name_; }
    /// Length in seconds: Samples() / Frequency().
    float Length() const { return static_cast<float>(LengthSeconds()); }
    /// The same in double precision, for playback cursors.
    double LengthSeconds() const { return static_cast<double>(samples_) / static_cast<double>(frequency_); }
    /// Frames (one sample per channel each).
    int Samples() const { return samples_; }
    int Channels() const { return channels_; }
    /// Frames per second.
    int Frequency() const { return frequency_; }
    /// Samples() × Channels() values, channels interleaved.
    const std::vector<float>& Data() const { return data_; }

private:
    AudioClip(std::string name, int samples, int frequency, int channels, std::vector<float> data);

    std::string name_;
    int samples_ = 0;
    int frequency_ = 1;
    int channels_ = 1;
    std::vector<float> data_;
};

} // namespace eng
