/*
 * Blends a circular mask and crosshair over the image with one full-viewport triangle and no
 * vertex data. Create builds the program, and Draw turns the overlay's sizes into pixels for the
 * fragment shader. The caller's framebuffer and viewport decide where it lands.
 */
#include "engine/render/ScopePass.h"

#include "engine/graphics/ScopeOverlay.h"

namespace eng {

namespace {

// One triangle that covers the whole viewport.
const char* const VERTEX_SHADER = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coverage ramps over one pixel: with radius 100, a distance of 99.5 gives 0, 100 gives 0.5 and
// 100.5 gives 1. Taking the max keeps the lines from darkening where they cross the mask.
const char* const FRAGMENT_SHADER = R"(#version 330 core
uniform vec2 uCenter;   // framebuffer pixels
uniform float uRadius;  // pixels
uniform float uHalfLine; // pixels
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec2 d = gl_FragCoord.xy - uCenter;
    float outside = clamp(length(d) - uRadius + 0.5, 0.0, 1.0);
    vec2 a = abs(d);
    float cross = clamp(uHalfLine + 0.5 - min(a.x, a.y), 0.0, 1.0);
    fragColor = vec4(uColor.rgb, uColor.a * max(outside, cross));
}
)";

} // namespace

std::unique_ptr<ScopePass> ScopePass::Create(const GlFunctions& gl, std::string& error) {
    std::unique_ptr<ScopePass> pass(new ScopePass(gl));
    if (!pass->program_.Build(gl, VERTEX_SHADER, FRAGMENT_SHADER, {}, error)) return nullptr;
    pass->uCenter_ = pass->program_.Uniform("uCenter");
    pass->uRadius_ = pass->program_.Uniform("uRadius");
    pass->uHalfLine_ = pass->program_.Uniform("uHalfLine");
    pass->uColor_ = pass->program_.Uniform("uColor");
    gl.GenVertexArrays(1, &pass->vao_);
    return pass;
}

ScopePass::~ScopePass() {
    gl_.DeleteVertexArrays(1, &vao_);
}

void ScopePass::Draw(const ScopeOverlay& scope, const Rect& view, float screenHeight) {
    const Vector2 c = view.Center();
    gl_.Enable(GL_BLEND);
    // The separate alpha factors keep an opaque target opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(program_.Id());
    gl_.Uniform2f(uCenter_, c.x, c.y);
    // Sizes are fractions of the screen height: 0.4 at 1080 is 432 pixels.
    gl_.Uniform1f(uRadius_, scope.radius * screenHeight);
    gl_.Uniform1f(uHalfLine_, scope.lineWidth * screenHeight * 0.5f);
    gl_.Uniform4f(uColor_, scope.color.r, scope.color.g, scope.color.b, scope.color.a);
    gl_.BindVertexArray(vao_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    gl_.Disable(GL_BLEND);
}

} // namespace eng
