#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// A linear RGBA colour with float channels, nominally in [0, 1] (not clamped on construction).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static const Color red;     ///< (1, 0, 0, 1)
    static const Color green;   ///< (0, 1, 0, 1)
    static const Color blue;    ///< (0, 0, 1, 1)
    static const Color white;   ///< (1, 1, 1, 1)
    static const Color black;   ///< (0, 0, 0, 1)
    static const Color yellow;  ///< (1, 0.92156863, 0.015686275, 1): a warm yellow, not pure (1, 1, 0)
    static const Color cyan;    ///< (0, 1, 1, 1)
    static const Color magenta; ///< (1, 0, 1, 1)
    static const Color gray;    ///< (0.5, 0.5, 0.5, 1)
    static const Color clear;   ///< (0, 0, 0, 0)

    /// Channel-wise a + (b - a) * t, t clamped to [0, 1].
    static Color Lerp(Color a, Color b, float t);
    /// Channel-wise a + (b - a) * t for any t.
    static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    /// Parses "#rrggbb" (alpha 1) or "#rrggbbaa", hex digits in either case; nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    /// "#RRGGBB": channels clamped to [0, 1], scaled to 0..255 and rounded; alpha is dropped.
    std::string ToHexRGB() const;
    /// "#RRGGBBAA", channels as in ToHexRGB.
    std::string ToHexRGBA() const;
};

inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel-wise product (tinting).
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
constexpr Color operator*(float s, Color x) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
constexpr Color operator/(Color x, float s) {
    return {x.r / s, x.g / s, x.b / s, x.a / s};
}

/// Exact channel-wise equality.
constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

} // namespace eng
