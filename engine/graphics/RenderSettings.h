#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

#include <cstdint>

namespace eng {

/// Where lit surfaces get their ambient light from.
enum class AmbientMode : std::int32_t {
    Flat,    ///< `ambientColor` from every side
    Gradient ///< `ambientColor` from above fading to `ambientGroundColor` from below, by the surface's facing
};

/// How distance fades surfaces into the sky (or the background colour without a sky).
enum class FogMode : std::int32_t {
    None,
    Linear,            ///< none before `fogStart`, all from `fogEnd` on (world units from the camera)
    Exponential,       ///< 1 - exp(-density * distance)
    ExponentialSquared ///< 1 - exp(-(density * distance)^2)
};

/// The curve that brings lit colours, which may exceed 1, into the displayable range.
enum class ToneMapping : std::int32_t {
    None,     ///< clamped as it is
    Reinhard, ///< c / (1 + c), per channel, after the exposure
    Filmic    ///< a fitted filmic curve (toe and shoulder), after the exposure
};

/// Scene-wide look: ambient light, the background or sky, fog, the sun's shadows and tone mapping. The renderer
/// uses the first active, enabled one; without one the defaults below apply, and the defaults of everything after
/// `backgroundColor` change nothing (no sky, fog, shadows or tone mapping), so a scene takes what it sets.
class RenderSettings : public Behavior {
public:
    static constexpr Color DEFAULT_AMBIENT{0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr Color DEFAULT_BACKGROUND{0.19f, 0.3f, 0.47f, 1.0f};

    Color ambientColor = DEFAULT_AMBIENT;       ///< added to the light on lit surfaces (alpha unused)
    Color backgroundColor = DEFAULT_BACKGROUND; ///< where no shape is drawn (alpha unused)

    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientGroundColor{0.1f, 0.1f, 0.1f, 1.0f}; ///< Gradient: the ambient light from below

    /// Draw a sky instead of `backgroundColor`: a gradient from `skyHorizonColor` to `skyZenithColor` above the
    /// horizon and to `skyGroundColor` below it, with the first directional light's sun disc and glow.
    bool sky = false;
    Color skyZenithColor{0.22f, 0.42f, 0.75f, 1.0f};
    Color skyHorizonColor{0.72f, 0.8f, 0.88f, 1.0f};
    Color skyGroundColor{0.36f, 0.36f, 0.34f, 1.0f};
    float sunSize = 1.5f;  ///< angular diameter of the sun disc in degrees; 0 for none
    float sunGlow = 0.35f; ///< strength of the haze around the sun, 0 for none

    FogMode fogMode = FogMode::None;
    float fogDensity = 0.01f; ///< per world unit (exponential modes)
    float fogStart = 20.0f;   ///< world units (Linear)
    float fogEnd = 300.0f;    ///< world units (Linear)

    /// Shadows of the first directional light: one depth map fitted over the drawn shapes (within
    /// `shadowDistance` of the camera), filtered over `shadowSoftness` texels.
    bool shadows = false;
    std::int32_t shadowResolution = 2048; ///< texels per side, 256 to 4096
    float shadowStrength = 0.8f;          ///< share of the direct light a shadow takes away, 0 to 1
    float shadowSoftness = 1.5f;          ///< radius of the filter in texels
    float shadowDistance = 150.0f;        ///< world units around the camera the map may cover
    float shadowBias = 1.5f;              ///< depth offset against self-shadowing, in texels of depth slope

    ToneMapping toneMapping = ToneMapping::None;
    float exposure = 1.0f; ///< multiplies lit colours and the sky before the tone curve (unused with None)

    template <class V> void Fields(V& v) {
        v("ambientColor", ambientColor);
        v("backgroundColor", backgroundColor);
        v("ambientMode", ambientMode);
        v("ambientGroundColor", ambientGroundColor);
        v("sky", sky);
        v("skyZenithColor", skyZenithColor);
        v("skyHorizonColor", skyHorizonColor);
        v("skyGroundColor", skyGroundColor);
        v("sunSize", sunSize);
        v("sunGlow", sunGlow);
        v("fogMode", fogMode);
        v("fogDensity", fogDensity);
        v("fogStart", fogStart);
        v("fogEnd", fogEnd);
        v("shadows", shadows);
        v("shadowResolution", shadowResolution);
        v("shadowStrength", shadowStrength);
        v("shadowSoftness", shadowSoftness);
        v("shadowDistance", shadowDistance);
        v("shadowBias", shadowBias);
        v("toneMapping", toneMapping);
        v("exposure", exposure);
    }
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::AmbientMode>();
template <> const eng::EnumInfo& eng::EnumOf<eng::FogMode>();
template <> const eng::EnumInfo& eng::EnumOf<eng::ToneMapping>();
