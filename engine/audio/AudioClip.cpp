/*
 * Decodes WAV bytes into interleaved float samples and builds silent clips. Decoding walks the
 * chunk list up to the first data chunk, keeping the format fields it meets on the way, then
 * checks the format, then converts the samples. Each check guards the arithmetic after it, so the
 * order matters: the format check, for one, rules out a zero block size before anything is divided
 * by it. Failures return null with a message in the caller's error string.
 */
#include "engine/audio/AudioClip.h"

#include <fmt/format.h>

#include <cstring>
#include <limits>

namespace eng {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr std::uint32_t MAX_FREQUENCY = 1'000'000;

// Reads a little-endian value whatever the host's byte order: bytes 0x34 0x12 give 0x1234. The
// casts to unsigned char stop bytes from 0x80 up being sign-extended into the high half. There is
// no bounds check, so the caller must know that two bytes exist at this offset.
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Joins two 16-bit reads, low half first, and needs four readable bytes. The high half is widened
// before the shift so its top bit cannot land in a signed int.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t frequency = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

/// Checks the "fmt " chunk; empty when the format is one we decode.
std::string CheckFormat(const Format& f) {
    // The tag and the bit depth must agree as a pair, because the decoder later picks its
    // conversion by bit depth alone.
    const bool pcm16 = f.tag == FORMAT_PCM && f.bits == 16;
    const bool float32 = f.tag == FORMAT_FLOAT && f.bits == 32;
    if (!pcm16 && !float32)
        return fmt::format("unsupported sample format {} with {} bits (16-bit integer or 32-bit float PCM only)", f.tag,
                           f.bits);
    if (f.channels < 1 || f.channels > AudioClip::MAX_CHANNELS)
        return fmt::format("{} channels (mono or stereo only)", f.channels);
    if (f.frequency == 0 || f.frequency > MAX_FREQUENCY) return fmt::format("sample rate {} Hz", f.frequency);
    // Stereo 16-bit needs 2 * (16 / 8) = 4 bytes per frame. With channels and bits already
    // checked, passing this also means the block size is not zero.
    if (f.blockAlign != f.channels * (f.bits / 8))
        return fmt::format("block size {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bits);
    return {};
}

/// A mixer must never see NaN or values beyond full scale, whatever a float file holds.
float Sanitize(float v) {
    // NaN is the one value that differs from itself. It has to be caught first, since both range
    // comparisons below are false for NaN and would let it through.
    if (!(v == v)) return 0.0f;
    return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
}

} // namespace

AudioClip::AudioClip(std::string name, int samples, int frequency, int channels, std::vector<float> data)
    : name_(std::move(name)), samples_(samples), frequency_(frequency), channels_(channels), data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, int samples, int frequency, int channels) {
    // Rejecting a negative count before the cast to size_t keeps it from becoming a huge
    // allocation. Zero samples is allowed and gives an empty clip.
    if (samples < 0 || frequency <= 0 || channels < 1 || channels > MAX_CHANNELS) return nullptr;
    std::vector<float> data(static_cast<std::size_t>(samples) * static_cast<std::size_t>(channels), 0.0f);
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), samples, frequency, channels, std::move(data)));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string name, std::string& error) {
    // Twelve bytes cover the RIFF tag, its size and the WAVE tag, which also makes the size read
    // at offset 4 valid.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    // The RIFF size may only shorten the file: trailing bytes after it are not ours to read.
    std::size_t end = bytes.size();
    // Summed in 64 bits, because a declared size near the 32-bit maximum would wrap when the 8
    // header bytes are added.
    const std::uint64_t riffEnd = static_cast<std::uint64_t>(U32(bytes, 4)) + 8;
    if (riffEnd < end) end = static_cast<std::size_t>(riffEnd);

    Format format;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes, so a shorter tail ends the walk quietly. The walk also ends at
    // the first data chunk, and anything after that is not examined.
    while (!haveData && at + 8 <= end) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared with the bytes remaining, which cannot underflow because the loop condition
        // keeps body within end. This check also makes the later reads and the substr stay inside
        // the file.
        if (size > end - body) {
            error = fmt::format("chunk '{}' at byte {} is truncated: it declares {} bytes, {} remain", id, at, size,
                                end - body);
            return nullptr;
        }
        if (id == "fmt ") {
            // The fields read below reach up to byte 15 of the chunk body.
            if (size < 16) {
                error = fmt::format("chunk 'fmt ' at byte {} is too short ({} bytes)", at, size);
                return nullptr;
            }
            format.tag = U16(bytes, body);
            format.channels = U16(bytes, body + 2);
            format.frequency = U32(bytes, body + 4);
            format.blockAlign = U16(bytes, body + 12);
            format.bits = U16(bytes, body + 14);
            // The extensible header names the real format in the first two bytes of its sub-format GUID.
            if (format.tag == FORMAT_EXTENSIBLE && size >= 40) format.tag = U16(bytes, body + 24);
            haveFormat = true;
        } else if (id == "data") {
            // Since the walk stops at the data chunk, a format chunk placed after it would not be
            // seen.
            if (!haveFormat) {
                error = "the 'data' chunk comes before any 'fmt ' chunk";
                return nullptr;
            }
            data = bytes.substr(body, size);
            // A separate flag, because a data chunk of zero bytes is valid and yields a clip with
            // no frames.
            haveData = true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    if (!haveFormat) {
        error = "no 'fmt ' chunk";
        return nullptr;
    }
    // Runs before the missing-data check, so a file with both problems reports its format.
    if (std::string problem = CheckFormat(format); !problem.empty()) {
        error = std::move(problem);
        return nullptr;
    }
    if (!haveData) {
        error = "no 'data' chunk";
        return nullptr;
    }
    // With 4-byte frames, 10 bytes would leave half a frame over and are refused.
    if (data.size() % format.blockAlign != 0) {
        error = fmt::format("the 'data' chunk holds {} bytes, not a whole number of {}-byte frames", data.size(),
                            format.blockAlign);
        return nullptr;
    }
    const std::size_t frames = data.size() / format.blockAlign;
    // The clip stores its frame count as an int, so the narrowing cast at the end depends on this
    // limit.
    if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = fmt::format("{} frames are too many", frames);
        return nullptr;
    }

    const std::size_t values = frames * format.channels;
    std::vector<float> pcm(values);
    // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the largest input, 32767,
    // stays just below 1.
    if (format.bits == 16) {
        for (std::size_t i = 0; i < values; ++i)
            pcm[i] = static_cast<float>(static_cast<std::int16_t>(U16(data, i * 2))) / 32768.0f;
    } else {
        for (std::size_t i = 0; i < values; ++i) {
            // The bits are assembled as an integer first, then copied into a float with memcpy,
            // which avoids an aliasing violation.
            const std::uint32_t raw = U32(data, i * 4);
            float v;
            std::memcpy(&v, &raw, sizeof v);
            pcm[i] = Sanitize(v);
        }
    }
    // Clears any message the caller's string held before, so success leaves it empty.
    error.clear();
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), static_cast<int>(frames),
                                                    static_cast<int>(format.frequency), format.channels,
                                                    std::move(pcm)));
}

} // namespace eng
