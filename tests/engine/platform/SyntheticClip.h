#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace test {

/// A clip of `frames` frames at `rate` Hz whose sample at frame i (channel c) is `sample(i, c)`, made through a
/// 32-bit float WAV file in memory, as loaded sounds are.
inline std::shared_ptr<eng::AudioClip> SyntheticClip(int frames, int rate, int channels,
                                                     const std::function<float(int, int)>& sample) {
    std::string b;
    auto u16 = [&](std::uint16_t v) { b.append({static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}); };
    auto u32 = [&](std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v & 0xffff));
        u16(static_cast<std::uint16_t>(v >> 16));
    };
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * 4);
    b += "RIFF";
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(3); // IEEE float
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 4));
    u16(static_cast<std::uint16_t>(channels * 4));
    u16(32);
    b += "data";
    u32(dataBytes);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const float v = sample(i, c);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            u32(bits);
        }
    std::string error;
    auto clip = eng::AudioClip::FromWav(b, "synthetic", error);
    return clip;
}

/// A mono clip holding `value` throughout.
inline std::shared_ptr<eng::AudioClip> ConstantClip(int frames, int rate, float value) {
    return SyntheticClip(frames, rate, 1, [value](int, int) { return value; });
}

} // namespace test
