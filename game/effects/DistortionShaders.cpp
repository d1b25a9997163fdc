#include "game/effects/DistortionShaders.h"

#include "engine/graphics/ShaderLibrary.h"

namespace {

// Offsets are in texture coordinates of the image, so they mean the same share of the screen at any size.
const char* const DISTORTION_FRAGMENT = R"(#version 330 core
uniform sampler2D _MainTex;
uniform sampler2D _GlobalDistortionTex;
uniform float _Magnitude;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec2 offset = texture(_GlobalDistortionTex, vUv).rg * _Magnitude;
    fragColor = vec4(texture(_MainTex, vUv + offset).rgb, 1.0);
}
)";

const char* const SOURCE_VERTEX = R"(#version 330 core
uniform mat4 uMvp;
uniform mat4 uObjectToWorld;
uniform mat3 uNormalToView;
in vec3 aPosition;
in vec3 aNormal;
out vec3 vNormal;
out float vHeight;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vNormal = uNormalToView * aNormal;
    vHeight = (uObjectToWorld * vec4(aPosition, 1.0)).y;
}
)";

// A lens of hot air: the surface bends the view outwards in proportion to how it leans away from the viewer, so
// the offset fades to nothing at the rim and at the centre; ripples up the shape make it shimmer. Parts behind the
// scene's surfaces (the camera's depth) are dropped. Material values: _Strength (the largest offset, in image
// widths), _Ripples (waves per world unit of height), _Phase, _Speed.
const char* const SOURCE_FRAGMENT = R"(#version 330 core
uniform float _Strength;
uniform float _Ripples;
uniform float _Phase;
uniform float _Speed; // ripples per second of game time
uniform float uTime;
uniform sampler2D _CameraDepthTexture;
uniform vec2 uTargetSize;
in vec3 vNormal;
in float vHeight;
out vec4 fragColor;
void main() {
    float scene = texture(_CameraDepthTexture, gl_FragCoord.xy / uTargetSize).r;
    if (gl_FragCoord.z > scene) discard;
    vec3 n = normalize(vNormal);
    float facing = clamp(-n.z, 0.0, 1.0);
    float ripple = 0.7 + 0.3 * sin(6.2831853 * (_Ripples * vHeight + _Phase - _Speed * uTime));
    fragColor = vec4(n.xy * facing * _Strength * ripple, 0.0, 0.0);
}
)";

} // namespace

void RegisterDistortionShaders() {
    eng::ShaderLibrary& library = eng::ShaderLibrary::Instance();
    library.Register({"Hidden/Custom/Distortion", {{eng::ShaderLibrary::FULL_SCREEN_VERTEX, DISTORTION_FRAGMENT}}});
    library.Register({DISTORTION_SOURCE_SHADER, {{SOURCE_VERTEX, SOURCE_FRAGMENT, eng::ShaderBlend::Additive}}});
}
