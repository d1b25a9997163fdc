/*
 * Computes eased values in layers: base curves give the fraction covered, combinators clamp the
 * time and run a base curve forwards, backwards or in two halves, and the named functions fix one
 * of each over a duration of 1. GetEase picks a named function by number. The EaseType enum, the
 * NAMED table and the name lists in EnumOf share one numbering, so a new curve must take the same
 * position in all of them.
 */
#include "framework/core/Easing.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

namespace Tavrin::Core {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

/// The falling bounce of `Bounce`, for x in [0, 1]: four parabolic arcs, each lower than the one before.
float BounceDown(float x) {
    // K is 2.75 squared, so the first arc reaches 1 at x = 1/2.75. The later arcs also meet 1 at
    // both their ends: the second has y = ±0.5/2.75 there, giving 0.25 + 0.75. Changing one
    // constant alone makes the curve jump.
    constexpr float K = 7.5625f;
    if (x < 1.0f / 2.75f) return K * x * x;
    if (x < 2.0f / 2.75f) {
        const float y = x - 1.5f / 2.75f;
        return K * y * y + 0.75f;
    }
    if (x < 2.5f / 2.75f) {
        const float y = x - 2.25f / 2.75f;
        return K * y * y + 0.9375f;
    }
    const float y = x - 2.625f / 2.75f;
    return K * y * y + 0.984375f;
}

} // namespace

float Easing::In(Curve f, float t, float b, float c, float d) {
    // Tested first, so a duration of 0 never reaches the division in the base curve.
    if (t >= d) return b + c;
    if (t <= 0.0f) return b;
    return b + c * f(t, d);
}

float Easing::Out(Curve f, float t, float b, float c, float d) {
    if (t >= d) return b + c;
    if (t <= 0.0f) return b;
    // The curve runs backwards from the end: Quad from 0 to 1 at t = 0.25, d = 1 gives 1 - 0.75² =
    // 0.4375.
    return (b + c) - c * f(d - t, d);
}

float Easing::InOut(Curve f, float t, float b, float c, float d) {
    if (t >= d) return b + c;
    if (t <= 0.0f) return b;
    // Each half gets doubled time and half the change. Quad from 0 to 1 over d = 1 gives 0.125 at
    // t = 0.25 and 0.875 at t = 0.75. At exactly d / 2, Out receives time 0 and returns the
    // midpoint.
    if (t < d / 2.0f) return In(f, t * 2.0f, b, c / 2.0f, d);
    return Out(f, t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float Easing::OutIn(Curve f, float t, float b, float c, float d) {
    if (t >= d) return b + c;
    if (t <= 0.0f) return b;
    // The halves of InOut swapped: the same Quad gives 0.375 at t = 0.25 and 0.625 at t = 0.75.
    if (t < d / 2.0f) return Out(f, t * 2.0f, b, c / 2.0f, d);
    return In(f, t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

float Easing::Linear(float t, float d) {
    return t / d;
}

float Easing::Quad(float t, float d) {
    const float u = t / d;
    return u * u;
}

float Easing::Cubic(float t, float d) {
    const float u = t / d;
    return u * u * u;
}

float Easing::Quart(float t, float d) {
    const float u = t / d;
    return u * u * u * u;
}

float Easing::Quint(float t, float d) {
    const float u = t / d;
    return u * u * u * u * u;
}

float Easing::Sine(float t, float d) {
    return 1.0f - std::cos(t / d * (PI / 2.0f));
}

float Easing::Expo(float t, float d) {
    return std::pow(2.0f, 10.0f * (t / d - 1.0f));
}

float Easing::Circ(float t, float d) {
    const float u = t / d;
    // Needs t no greater than d, which the combinators ensure; beyond it the root's argument is
    // negative and the result NaN.
    return 1.0f - std::sqrt(1.0f - u * u);
}

float Easing::Elastic(float t, float d) {
    const float p = d * 0.3f;
    // A quarter period of phase shift: at t = d the sine is sin(-π/2) = -1, which the leading
    // minus turns into exactly the full change.
    const float s = p / 4.0f;
    const float v = t / d - 1.0f;
    return -std::pow(2.0f, 10.0f * v) * std::sin((v * d - s) * (2.0f * PI) / p);
}

float Easing::Back(float t, float d) {
    constexpr float S = 1.70158f;
    const float u = t / d;
    // Negative until u is about 0.63, with its lowest value near -0.1 at u = 0.42; at u = 1 it is
    // 1.
    return u * u * ((S + 1.0f) * u - S);
}

float Easing::Bounce(float t, float d) {
    // Mirrored in time and value, so the small bounces come first: at t/d = 0.5 the second arc
    // gives 0.765625 and the result is 0.234375.
    return 1.0f - BounceDown(1.0f - t / d);
}

float Easing::Lerp(float from, float to, float t) {
    return In(&Linear, t, from, to - from, 1.0f);
}

// Each named curve is its family's base curve under one combinator, over the change from `from` to `to` in
// a duration of 1.
#define TAVRIN_EASING_FAMILY(Family)                                                                                   \
    float Easing::Family##In(float from, float to, float t) {                                                          \
        return In(&Family, t, from, to - from, 1.0f);                                                                  \
    }                                                                                                                  \
    float Easing::Family##Out(float from, float to, float t) {                                                         \
        return Out(&Family, t, from, to - from, 1.0f);                                                                 \
    }                                                                                                                  \
    float Easing::Family##InOut(float from, float to, float t) {                                                       \
        return InOut(&Family, t, from, to - from, 1.0f);                                                               \
    }                                                                                                                  \
    float Easing::Family##OutIn(float from, float to, float t) {                                                       \
        return OutIn(&Family, t, from, to - from, 1.0f);                                                               \
    }

TAVRIN_EASING_FAMILY(Quad)
TAVRIN_EASING_FAMILY(Cubic)
TAVRIN_EASING_FAMILY(Quart)
TAVRIN_EASING_FAMILY(Quint)
TAVRIN_EASING_FAMILY(Sine)
TAVRIN_EASING_FAMILY(Expo)
TAVRIN_EASING_FAMILY(Circ)
TAVRIN_EASING_FAMILY(Elastic)
TAVRIN_EASING_FAMILY(Back)
TAVRIN_EASING_FAMILY(Bounce)

#undef TAVRIN_EASING_FAMILY

float Easing::GetEase(EaseType type, float from, float to, float t) {
    using Named = float (*)(float, float, float);
    // In EaseType order.
    // clang-format off
    static constexpr std::array<Named, EASE_TYPE_COUNT> NAMED = {
        &Lerp,
        &QuadIn,    &QuadOut,    &QuadInOut,    &QuadOutIn,
        &CubicIn,   &CubicOut,   &CubicInOut,   &CubicOutIn,
        &QuartIn,   &QuartOut,   &QuartInOut,   &QuartOutIn,
        &QuintIn,   &QuintOut,   &QuintInOut,   &QuintOutIn,
        &SineIn,    &SineOut,    &SineInOut,    &SineOutIn,
        &ExpoIn,    &ExpoOut,    &ExpoInOut,    &ExpoOutIn,
        &CircIn,    &CircOut,    &CircInOut,    &CircOutIn,
        &ElasticIn, &ElasticOut, &ElasticInOut, &ElasticOutIn,
        &BackIn,    &BackOut,    &BackInOut,    &BackOutIn,
        &BounceIn,  &BounceOut,  &BounceInOut,  &BounceOutIn,
    };
    // clang-format on
    const auto index = static_cast<std::int64_t>(type);
    // Guards the table access, as an enum variable can hold a number outside 0 to 40; the result
    // is then 0, not `from`.
    if (index < 0 || index >= EASE_TYPE_COUNT) return 0.0f;
    return NAMED[static_cast<std::size_t>(index)](from, to, t);
}

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::Easing::EaseType>() {
    static const EnumInfo info = [] {
        EnumInfo e{"Easing.EaseType", {{"Linear", 0}}};
        constexpr const char* FAMILIES[] = {"Quad", "Cubic", "Quart",   "Quint", "Sine",
                                            "Expo", "Circ",  "Elastic", "Back",  "Bounce"};
        constexpr const char* VARIANTS[] = {"In", "Out", "InOut", "OutIn"};
        // Linear holds 0, so a name's number is 1 + 4 · family + variant: ElasticOut is 1 + 4 · 7
        // + 1 = 30, and the last, BounceOutIn, is 40.
        std::int64_t value = 1;
        for (const char* family : FAMILIES)
            for (const char* variant : VARIANTS)
                e.values.emplace_back(std::string(family) + variant, value++);
        return e;
    }();
    return info;
}
