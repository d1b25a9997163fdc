#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// How a pass's output is combined with what the target holds.
enum class ShaderBlend { Opaque, Additive, Alpha };

/// One GLSL 3.30 core program of a shader. Conventions the GL back-end follows:
/// - Full-screen passes: use FULL_SCREEN_VERTEX, which gives `vec2 vUv` (0..1 over the target); the image a blit
///   reads is the sampler2D `_MainTex`.
/// - Mesh passes (drawing a renderer with a material): vertex inputs `aPosition` (location 0) and `aNormal` (1);
///   the back-end sets, when the program uses them, `uMvp`, `uObjectToWorld`, `uWorldToView` (mat4), `uNormalToView`
///   (mat3, the object's normals into view space), `uTargetSize` (vec2, pixels).
/// - Any pass: `uTime` (float) is the World's game time in seconds; `_CameraDepthTexture` (sampler2D) is the camera's
/// depth when an effect asked for it; a sampler named
///   like a temporary texture of the command list reads that texture (all zeros when none is live); float and
///   vec4 uniforms take the sheet's or material's values by property id (ShaderPropertyId of their name).
struct ShaderPass {
    std::string vertex;
    std::string fragment;
    ShaderBlend blend = ShaderBlend::Opaque;
};

/// A named shader: its passes, used by index.
struct Shader {
    std::string name;
    std::vector<ShaderPass> passes;
};

/// Every shader the program knows, by name ("Hidden/Custom/Distortion"). Shaders are program constants: each
/// layer registers its own once (again is a no-op), so the process-wide table never needs resetting; the GL
/// back-end compiles a pass on first use.
class ShaderLibrary {
public:
    /// The vertex stage of full-screen passes: one triangle over the target, `out vec2 vUv`.
    static const char* const FULL_SCREEN_VERTEX;

    static ShaderLibrary& Instance();

    /// Adds `shader` unless one of that name is there; the registered one either way (its address is stable).
    const Shader& Register(Shader shader);
    /// The shader of that name, or null.
    const Shader* Find(std::string_view name) const;

private:
    ShaderLibrary() = default;
    std::deque<Shader> shaders_;
};

} // namespace eng
