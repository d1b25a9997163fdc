/*
 * Gathers the look of a scene (sun, ambient light, sky, fog, tone mapping) into one SceneLook per
 * camera and passes it to shaders. From reads the World, Locate finds the uniforms of one program,
 * and Apply writes the values, which the functions in SCENE_LOOK_GLSL then use. The uniform names
 * and the numbers of the fog and tone mapping modes are shared between the C++ and the shader text
 * and must change together.
 */
#include "engine/render/SceneLook.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/Light.h"

#include <cmath>

namespace eng {

// Shared uniforms and functions in GLSL. In lookSky both halves start from uHorizon at height 0,
// so they meet without a seam; the square root makes the change quick near the horizon, with
// height 0.25 already halfway to the zenith. t96 starts as t6 squared, power 12, and three more
// squarings give 24, 48 and 96. Linear fog from 10 to 50 is 0.5 at distance 30. lookFog asks for
// the sky without the disc, so fog takes on the sun's glow but not its disc, and with the sky off
// it fades to uBackground.
const char* const SCENE_LOOK_GLSL = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientGround;
uniform int uGradientAmbient;
uniform vec3 uBackground;
uniform int uSky;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec2 uSunDisc; // cosine of the disc's radius, width of its rim in cosine
uniform float uSunGlow;
uniform int uFogMode;
uniform vec3 uFog; // density, start, end
uniform vec3 uCameraPos;
uniform int uToneMapping;
uniform float uExposure;

vec3 lookSky(vec3 dir, bool disc) {
    if (uSky == 0) return uBackground;
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uZenith, sqrt(h)) : mix(uHorizon, uGround, smoothstep(0.0, 0.06, -h));
    float d = dot(dir, uSunDir);
    // A wide haze and a tight halo: toward^6 and toward^96 by squaring, far cheaper than pow on software GL.
    float t2 = max(d, 0.0);
    t2 *= t2;
    float t6 = t2 * t2 * t2;
    float t96 = t6 * t6;
    t96 *= t96;
    t96 *= t96;
    t96 *= t96;
    float above = smoothstep(-0.08, 0.02, h);
    c += uSunColor * (uSunGlow * (0.35 * t6 + 0.65 * t96) * above);
    if (disc && uSunDisc.x <= 1.0)
        c = mix(c, uSunColor * 3.0 + vec3(0.6), smoothstep(uSunDisc.x - uSunDisc.y, uSunDisc.x, d) * above);
    return c;
}

vec3 lookAmbient(vec3 n) {
    return uGradientAmbient != 0 ? mix(uAmbientGround, uAmbient, clamp(n.y * 0.5 + 0.5, 0.0, 1.0)) : uAmbient;
}

vec3 lookFog(vec3 rgb, vec3 world) {
    if (uFogMode == 0) return rgb;
    vec3 v = world - uCameraPos;
    float dist = length(v);
    float f;
    if (uFogMode == 1) {
        f = clamp((dist - uFog.y) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
    } else if (uFogMode == 2) {
        f = 1.0 - exp(-uFog.x * dist);
    } else {
        float k = uFog.x * dist;
        f = 1.0 - exp(-k * k);
    }
    // The air's colour is the sky's along the view, kept at the horizon's for surfaces below it (the sky's own
    // ground colour there would draw a dark band where far ground meets the horizon).
    vec3 dir = v / max(dist, 1e-6);
    dir.y = max(dir.y, 0.0);
    return mix(rgb, lookSky(dir, false), f);
}

vec3 lookToneMap(vec3 c) {
    if (uToneMapping == 0) return c;
    c *= uExposure;
    if (uToneMapping == 1) return c / (1.0 + c);
    return clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}
)";

SceneLook SceneLook::From(World& world, const Camera& camera) {
    SceneLook look;
    if (const Light* light = world.FindFirst<Light>()) {
        // Negated because the light shines along its forward axis, while the shader compares view
        // directions with the direction towards the sun.
        look.sunDirection = -light->GetTransform().Forward().Normalized();
        look.sunColor = light->color * light->intensity;
        look.hasSun = true;
    }
    const RenderSettings* s = world.FindFirst<RenderSettings>();
    // Stays null when the World has no settings; the local defaults below supply values only and
    // must not be pointed to after the return.
    look.settings = s;
    const RenderSettings defaults;
    const RenderSettings& r = s ? *s : defaults;
    look.ambient = r.ambientColor;
    look.ambientGround = r.ambientGroundColor;
    look.gradientAmbient = r.ambientMode == AmbientMode::Gradient;
    look.background = r.backgroundColor;
    look.sky = r.sky;
    look.zenith = r.skyZenithColor;
    look.horizon = r.skyHorizonColor;
    look.ground = r.skyGroundColor;
    // Without a light there is no sun to show, so both the disc and its glow are switched off
    // whatever the settings say.
    look.sunSize = look.hasSun ? r.sunSize : 0.0f;
    look.sunGlow = look.hasSun ? r.sunGlow : 0.0f;
    look.fog = r.fogMode;
    look.fogDensity = r.fogDensity;
    look.fogStart = r.fogStart;
    look.fogEnd = r.fogEnd;
    look.toneMapping = r.toneMapping;
    look.exposure = r.exposure;
    look.cameraPosition = camera.GetTransform().Position();
    return look;
}

// The locations belong to this one program, so this must run before Apply, and each program needs
// its own set.
void SceneLookUniforms::Locate(const GlProgram& p) {
    sunDir_ = p.Uniform("uSunDir");
    sunColor_ = p.Uniform("uSunColor");
    ambient_ = p.Uniform("uAmbient");
    ambientGround_ = p.Uniform("uAmbientGround");
    gradient_ = p.Uniform("uGradientAmbient");
    background_ = p.Uniform("uBackground");
    sky_ = p.Uniform("uSky");
    zenith_ = p.Uniform("uZenith");
    horizon_ = p.Uniform("uHorizon");
    ground_ = p.Uniform("uGround");
    sunDisc_ = p.Uniform("uSunDisc");
    sunGlow_ = p.Uniform("uSunGlow");
    fogMode_ = p.Uniform("uFogMode");
    fog_ = p.Uniform("uFog");
    cameraPos_ = p.Uniform("uCameraPos");
    toneMapping_ = p.Uniform("uToneMapping");
    exposure_ = p.Uniform("uExposure");
}

// glUniform writes to the program in use, so the program given to Locate must be current when this
// is called.
void SceneLookUniforms::Apply(const GlFunctions& gl, const SceneLook& look) const {
    auto colour = [&](GLint at, Color c) { gl.Uniform3f(at, c.r, c.g, c.b); };
    gl.Uniform3f(sunDir_, look.sunDirection.x, look.sunDirection.y, look.sunDirection.z);
    colour(sunColor_, look.sunColor);
    colour(ambient_, look.ambient);
    colour(ambientGround_, look.ambientGround);
    gl.Uniform1i(gradient_, look.gradientAmbient ? 1 : 0);
    colour(background_, look.background);
    gl.Uniform1i(sky_, look.sky ? 1 : 0);
    colour(zenith_, look.zenith);
    colour(horizon_, look.horizon);
    colour(ground_, look.ground);
    // A disc of no size is switched off with a cosine no direction reaches.
    const float radius = look.sunSize * 0.5f * 3.14159265f / 180.0f;
    // The shader draws the disc only for a cosine up to 1, so 2 turns it off.
    const float cosine = look.sunSize > 0.0f ? std::cos(radius) : 2.0f;
    // The rim's width is cos(radius) - cos(1.15 * radius), so the disc fades out over a further
    // 15% of its radius. A sunSize of 2 degrees has a radius of 1 degree and a width of about
    // 0.00005. The added 1e-6 keeps the two edges of smoothstep apart, since GLSL leaves the
    // result undefined when they are equal.
    gl.Uniform2f(sunDisc_, cosine, (1.0f - std::cos(radius * 1.15f)) - (1.0f - cosine) + 1e-6f);
    gl.Uniform1f(sunGlow_, look.sunGlow);
    // The enum's number is what lookFog tests: 0 is no fog, 1 linear, 2 exponential, and any other
    // value the squared exponential.
    gl.Uniform1i(fogMode_, static_cast<GLint>(look.fog));
    gl.Uniform3f(fog_, look.fogDensity, look.fogStart, look.fogEnd);
    gl.Uniform3f(cameraPos_, look.cameraPosition.x, look.cameraPosition.y, look.cameraPosition.z);
    // Here 0 returns the colour unchanged, without exposure, 1 is c / (1 + c), and any other value
    // selects the last curve in lookToneMap.
    gl.Uniform1i(toneMapping_, static_cast<GLint>(look.toneMapping));
    gl.Uniform1f(exposure_, look.exposure);
}

} // namespace eng
