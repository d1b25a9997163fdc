#pragma once

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Core {

/// Interpolation curves for actions that move, turn or fade things over a duration. Every function is pure and
/// allocates nothing: a curve type picks a plain function from a table.
///
/// The named functions take a start value, an end value and a normalised time; they clamp the time, so at or
/// below 0 they give `from` and at or above 1 they give `to`, and callers may pass raw elapsed fractions. Inside
/// the range the elastic and back curves overshoot beyond `from` and `to`.
class Easing {
public:
    /// Curve types in the order scene data numbers them: Linear, then four variants per family.
    // clang-format off
    enum class EaseType : std::int32_t {
        Linear = 0,
        QuadIn, QuadOut, QuadInOut, QuadOutIn,
        CubicIn, CubicOut, CubicInOut, CubicOutIn,
        QuartIn, QuartOut, QuartInOut, QuartOutIn,
        QuintIn, QuintOut, QuintInOut, QuintOutIn,
        SineIn, SineOut, SineInOut, SineOutIn,
        ExpoIn, ExpoOut, ExpoInOut, ExpoOutIn,
        CircIn, CircOut, CircInOut, CircOutIn,
        ElasticIn, ElasticOut, ElasticInOut, ElasticOutIn,
        BackIn, BackOut, BackInOut, BackOutIn,
        BounceIn, BounceOut, BounceInOut, BounceOutIn,
    };
    // clang-format on
    /// How many EaseType values there are.
    static constexpr int EASE_TYPE_COUNT = 41;

    /// A base curve: time and duration to the fraction of the way covered.
    using Curve = float (*)(float t, float d);

    /// The eased value of `type` from `from` to `to` at normalised time `t`; 0 for a value outside EaseType.
    static float GetEase(EaseType type, float from, float to, float t);

    /// Linear interpolation with the time clamped (`In` over `Linear`).
    static float Lerp(float from, float to, float t);
    static float QuadIn(float from, float to, float t);
    static float QuadOut(float from, float to, float t);
    static float QuadInOut(float from, float to, float t);
    static float QuadOutIn(float from, float to, float t);
    static float CubicIn(float from, float to, float t);
    static float CubicOut(float from, float to, float t);
    static float CubicInOut(float from, float to, float t);
    static float CubicOutIn(float from, float to, float t);
    static float QuartIn(float from, float to, float t);
    static float QuartOut(float from, float to, float t);
    static float QuartInOut(float from, float to, float t);
    static float QuartOutIn(float from, float to, float t);
    static float QuintIn(float from, float to, float t);
    static float QuintOut(float from, float to, float t);
    static float QuintInOut(float from, float to, float t);
    static float QuintOutIn(float from, float to, float t);
    static float SineIn(float from, float to, float t);
    static float SineOut(float from, float to, float t);
    static float SineInOut(float from, float to, float t);
    static float SineOutIn(float from, float to, float t);
    static float ExpoIn(float from, float to, float t);
    static float ExpoOut(float from, float to, float t);
    static float ExpoInOut(float from, float to, float t);
    static float ExpoOutIn(float from, float to, float t);
    static float CircIn(float from, float to, float t);
    static float CircOut(float from, float to, float t);
    static float CircInOut(float from, float to, float t);
    static float CircOutIn(float from, float to, float t);
    static float ElasticIn(float from, float to, float t);
    static float ElasticOut(float from, float to, float t);
    static float ElasticInOut(float from, float to, float t);
    static float ElasticOutIn(float from, float to, float t);
    static float BackIn(float from, float to, float t);
    static float BackOut(float from, float to, float t);
    static float BackInOut(float from, float to, float t);
    static float BackOutIn(float from, float to, float t);
    static float BounceIn(float from, float to, float t);
    static float BounceOut(float from, float to, float t);
    static float BounceInOut(float from, float to, float t);
    static float BounceOutIn(float from, float to, float t);

    // Combinators over a base curve: time `t`, start `b`, change `c`, duration `d`. Each first clamps the time:
    // at or past `d` the result is b + c, at or below 0 it is b.

    /// b + c · f(t, d).
    static float In(Curve f, float t, float b, float c, float d);
    /// (b + c) − c · f(d − t, d).
    static float Out(Curve f, float t, float b, float c, float d);
    /// `In` over the first half of the change, `Out` over the second.
    static float InOut(Curve f, float t, float b, float c, float d);
    /// `Out` over the first half of the change, `In` over the second.
    static float OutIn(Curve f, float t, float b, float c, float d);

    // Base curves of u = t / d.

    /// u.
    static float Linear(float t, float d);
    /// u².
    static float Quad(float t, float d);
    /// u³.
    static float Cubic(float t, float d);
    /// u⁴.
    static float Quart(float t, float d);
    /// u⁵.
    static float Quint(float t, float d);
    /// 1 − cos(u · π/2).
    static float Sine(float t, float d);
    /// 2^(10 (u − 1)); not 0 at u = 0, which the combinators' clamp hides.
    static float Expo(float t, float d);
    /// 1 − √(1 − u²).
    static float Circ(float t, float d);
    /// A decaying sine with period 0.3 d that ends at 1.
    static float Elastic(float t, float d);
    /// u² (2.70158 u − 1.70158): dips below 0 before rising, overshoot constant 1.70158.
    static float Back(float t, float d);
    /// 1 minus a bounce that decays towards the end, in four arcs.
    static float Bounce(float t, float d);
};

} // namespace Tavrin::Core

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::Easing::EaseType>();
