#pragma once

#include "engine/graphics/RenderSettings.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"

namespace eng {

class Camera;
class World;

/// What one frame of one camera looks like, gathered once from the World's RenderSettings and first directional
/// Light: the values every scene shader shares.
struct SceneLook {
    Vector3 sunDirection{0, 1, 0}; ///< towards the light, unit length
    Color sunColor = Color::black; ///< colour times intensity; black without a light
    bool hasSun = false;
    Color ambient = RenderSettings::DEFAULT_AMBIENT;
    Color ambientGround = RenderSettings::DEFAULT_AMBIENT;
    bool gradientAmbient = false;
    Color background = RenderSettings::DEFAULT_BACKGROUND;
    bool sky = false;
    Color zenith, horizon, ground;
    float sunSize = 0.0f; ///< degrees
    float sunGlow = 0.0f;
    FogMode fog = FogMode::None;
    float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 0.0f;
    ToneMapping toneMapping = ToneMapping::None;
    float exposure = 1.0f;
    Vector3 cameraPosition;
    const RenderSettings* settings = nullptr; ///< null: the defaults

    static SceneLook From(World& world, const Camera& camera);
};

/// GLSL shared by the scene's fragment shaders (after their #version line): the look's uniforms and
/// `vec3 lookSky(vec3 dir, bool disc)`, `vec3 lookAmbient(vec3 normal)`, `vec3 lookFog(vec3 rgb, vec3 world)`
/// and `vec3 lookToneMap(vec3 rgb)`.
extern const char* const SCENE_LOOK_GLSL;

/// The look's uniform locations in one program.
class SceneLookUniforms {
public:
    void Locate(const GlProgram& program);
    /// Sets them on the program in use.
    void Apply(const GlFunctions& gl, const SceneLook& look) const;

private:
    GLint sunDir_ = -1, sunColor_ = -1, ambient_ = -1, ambientGround_ = -1, gradient_ = -1, background_ = -1, sky_ = -1,
          zenith_ = -1, horizon_ = -1, ground_ = -1, sunDisc_ = -1, sunGlow_ = -1, fogMode_ = -1, fog_ = -1,
          cameraPos_ = -1, toneMapping_ = -1, exposure_ = -1;
};

} // namespace eng
