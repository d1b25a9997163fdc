/*
 * Checks conversion between colours and hex text, and the two forms of interpolation. Channels are
 * floats where 1 stands for byte 255, and they may leave the 0 to 1 range until written as hex.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Color, ParsesSixAndEightDigitHex) {
    const std::optional<Color> rgb = Color::FromHex("#FF8000");
    ASSERT_TRUE(rgb.has_value());
    EXPECT_EQ(*rgb, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    const std::optional<Color> rgba = Color::FromHex("#ff800040");
    ASSERT_TRUE(rgba.has_value());
    EXPECT_EQ(*rgba, Color(1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f));
}

TEST(Color, RejectsMalformedHex) {
    // "FF8000FF0" and "#FF 000" have valid lengths, so only the missing '#' and the space can
    // reject them.
    for (const char* text : {"", "#", "FF8000", "#FF80", "#FF8000F", "#FF8000FFA", "#GG8000", "#FF 000", "FF8000FF0"})
        EXPECT_FALSE(Color::FromHex(text).has_value()) << '"' << text << '"';
}

TEST(Color, WritesHexClampedAndRoundedHalfToEven) {
    // 0.5 * 255 = 127.5 rounds to 128 (0x80); 0.25 * 255 = 63.75 rounds to 64 (0x40).
    EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 0.25f).ToHexRGBA(), "#FF800040");
    EXPECT_EQ(Color(2.0f, -1.0f, 0.0f).ToHexRGB(), "#FF0000");
    const Color parsed = *Color::FromHex("#12ABEF7C");
    EXPECT_EQ(parsed.ToHexRGBA(), "#12ABEF7C");
}

TEST(Color, LerpClampsAndUnclampedDoesNot) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Alpha is extrapolated like the other channels: 0 + 2 * (1 - 0) = 2.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::red, 2.0f), Color(2.0f, 0.0f, 0.0f, 2.0f));
}

} // namespace
} // namespace eng
