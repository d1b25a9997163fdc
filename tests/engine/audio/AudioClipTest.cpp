/*
 * Builds small WAV files in memory and checks what AudioClip::FromWav decodes from them, which it
 * refuses and with what message, and then how Make treats its arguments. The helpers nest: Put16
 * and Put32 append integers, FmtBody, Pcm16 and Float32 use them to make chunk bodies, Chunk adds
 * the id and size, and Riff wraps the finished chunks. A bad file is made either by passing odd
 * values to these helpers or by cutting or patching the bytes they return.
 */
#include "engine/audio/AudioClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::AudioClip;
using ::testing::HasSubstr;

// Low byte first, as WAV stores integers: 0x1234 is appended as 34 12. Shifting instead of copying
// memory keeps the result the same on any host byte order.
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}

// The size field counts the body alone, without the 8-byte header or the pad byte. A body of "abc"
// declares 3 but takes 12 bytes in all: 4 + 4 + 3 + 1 of padding.
std::string Chunk(std::string_view id, std::string_view body) {
    std::string s(id);
    Put32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    if (body.size() % 2) s += '\0';
    return s;
}

std::string FmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    std::string s;
    // Bytes in one frame across the channels: 2 channels of 16 bits give 4.
    const auto block = static_cast<std::uint16_t>(channels * bits / 8);
    Put16(s, tag);
    Put16(s, channels);
    Put32(s, rate);
    Put32(s, rate * block);
    Put16(s, block);
    Put16(s, bits);
    return s;
}

std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The outer size covers "WAVE" and the chunks but not the 8 bytes in front of them, hence the
    // 4.
    Put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

std::string Pcm16(const std::vector<std::int16_t>& values) {
    std::string s;
    for (std::int16_t v : values)
        Put16(s, static_cast<std::uint16_t>(v));
    return s;
}

std::string Float32(const std::vector<float>& values) {
    std::string s;
    for (float v : values) {
        std::uint32_t raw;
        // Copies the bit pattern, since a cast would convert the value and reading through a
        // pointer of another type is undefined. It relies on float being 32 bits wide.
        std::memcpy(&raw, &v, sizeof raw);
        Put32(s, raw);
    }
    return s;
}

TEST(AudioClipTest, Decodes16BitMono) {
    const std::string wav =
        Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16)) + Chunk("data", Pcm16({0, 16384, -32768, 32767})));
    // Starts non-empty so that the check below proves a successful load clears it.
    std::string error = "stale";
    auto clip = AudioClip::FromWav(wav, "shot", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(clip->Name(), "shot");
    EXPECT_EQ(clip->Samples(), 4);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 22050.0f);
    // Integer samples are divided by 32768, so -32768 lands exactly on -1 while 32767 stays just
    // below 1.
    EXPECT_THAT(clip->Data(), ::testing::ElementsAre(0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f));
}

TEST(AudioClipTest, DecodesFloatStereoPastOtherChunks) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An odd-sized chunk before the data must be skipped with its pad byte; out-of-range floats are tamed.
    const std::string wav = Riff(Chunk("fmt ", FmtBody(3, 2, 48000, 32)) + Chunk("LIST", "abc") +
                                 Chunk("data", Float32({0.25f, -0.5f, nan, 2.0f, -3.0f, 1.0f})));
    std::string error;
    auto clip = AudioClip::FromWav(wav, "stereo", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Channels(), 2);
    // Samples counts frames, not single values: six floats over two channels make 3.
    EXPECT_EQ(clip->Samples(), 3);
    EXPECT_EQ(clip->Frequency(), 48000);
    // NaN becomes silence, and 2 and -3 are clamped to 1 and -1.
    EXPECT_THAT(clip->Data(), ::testing::ElementsAre(0.25f, -0.5f, 0.0f, 1.0f, -1.0f, 1.0f));
}

TEST(AudioClipTest, DecodesExtensibleHeader) {
    // The 16 basic bytes grow to 40 here. The tag only says that the real format is in the
    // sub-format field, so the decoder has to look there to find integer PCM.
    std::string fmt = FmtBody(0xFFFE, 1, 8000, 16);
    Put16(fmt, 22); // extension size
    Put16(fmt, 16); // valid bits
    Put32(fmt, 4);  // channel mask
    Put16(fmt, 1);  // sub-format: integer PCM; the rest of the GUID follows
    // Arbitrary filler: decoding must succeed on the first two bytes of the GUID alone.
    fmt += std::string(14, '\x01');
    std::string error;
    auto clip = AudioClip::FromWav(Riff(Chunk("fmt ", fmt) + Chunk("data", Pcm16({-16384}))), "x", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_THAT(clip->Data(), ::testing::ElementsAre(-0.5f));
}

TEST(AudioClipTest, RefusesBadFiles) {
    // Takes 24 bytes and follows the 12-byte RIFF header, which puts the next chunk at byte 36,
    // the offset expected in the truncation message below. Cutting 3 bytes off the 8 of data
    // leaves the 5 it reports.
    const std::string fmt16 = Chunk("fmt ", FmtBody(1, 1, 22050, 16));
    const std::string good = Riff(fmt16 + Chunk("data", Pcm16({1, 2, 3, 4})));
    std::string badBlock = FmtBody(1, 2, 22050, 16);
    // Offset 12 follows the tag (2), channels (2), rate (4) and byte rate (4). The field's high
    // byte is already 0.
    badBlock[12] = 3; // block size 3 for 2 × 16 bits
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Where the format is the fault, the data still holds whole frames, such as "abc" for 24-bit
    // mono, so that a different check cannot be the one that fires.
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"another container", "RIFX" + good.substr(4), "not a RIFF/WAVE file"},
        {"data cut short", good.substr(0, good.size() - 3),
         "chunk 'data' at byte 36 is truncated: it declares 8 bytes, 5 remain"},
        {"format cut short", good.substr(0, 30), "chunk 'fmt ' at byte 12 is truncated"},
        {"short format chunk", Riff(Chunk("fmt ", "abcd") + Chunk("data", "ab")), "too short"},
        {"8-bit integer", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 8)) + Chunk("data", "ab")),
         "unsupported sample format 1 with 8 bits"},
        {"24-bit integer", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 24)) + Chunk("data", "abc")),
         "unsupported sample format 1 with 24 bits"},
        {"64-bit float", Riff(Chunk("fmt ", FmtBody(3, 1, 22050, 64)) + Chunk("data", "abcdefgh")),
         "unsupported sample format 3"},
        {"compressed", Riff(Chunk("fmt ", FmtBody(2, 1, 22050, 16)) + Chunk("data", "ab")),
         "unsupported sample format 2"},
        {"three channels", Riff(Chunk("fmt ", FmtBody(1, 3, 22050, 16)) + Chunk("data", "abcdef")), "3 channels"},
        {"no sample rate", Riff(Chunk("fmt ", FmtBody(1, 1, 0, 16)) + Chunk("data", "ab")), "sample rate 0 Hz"},
        {"block size", Riff(Chunk("fmt ", badBlock) + Chunk("data", "abcd")), "block size 3"},
        {"data first", Riff(Chunk("data", "ab") + fmt16), "before any 'fmt ' chunk"},
        {"no data", Riff(fmt16), "no 'data' chunk"},
        {"no format", Riff(Chunk("LIST", "ab")), "no 'fmt ' chunk"},
        {"partial frame", Riff(fmt16 + Chunk("data", "abc")), "not a whole number of 2-byte frames"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the check.
        std::string error;
        EXPECT_EQ(AudioClip::FromWav(c.bytes, "bad", error), nullptr) << c.what;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.what;
    }
}

TEST(AudioClipTest, MakeChecksItsArguments) {
    // The count is per channel: 300 at 100 Hz last 3 seconds, and two channels store 600 floats.
    auto clip = AudioClip::Make("tone", 300, 100, 2);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f);
    EXPECT_EQ(clip->Data().size(), 600u);
    // Zero samples is a valid, empty clip; a negative count, a zero rate, or a channel count of 0
    // or 3 yields null.
    EXPECT_TRUE(AudioClip::Make("none", 0, 100, 1));
    EXPECT_FALSE(AudioClip::Make("x", -1, 100, 1));
    EXPECT_FALSE(AudioClip::Make("x", 10, 0, 1));
    EXPECT_FALSE(AudioClip::Make("x", 10, 100, 0));
    EXPECT_FALSE(AudioClip::Make("x", 10, 100, 3));
}

} // namespace
