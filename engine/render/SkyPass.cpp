#include "engine/render/SkyPass.h"

#include "engine/camera/Camera.h"

namespace eng {

namespace {

const char* const VERTEX_SHADER = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const FRAGMENT_SHADER = R"(
uniform mat4 uClipToWorld;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 n = uClipToWorld * vec4(vNdc, -1.0, 1.0);
    vec4 f = uClipToWorld * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(f.xyz / f.w - n.xyz / n.w);
    fragColor = vec4(lookToneMap(lookSky(dir, true)), 1.0);
}
)";

} // namespace

std::unique_ptr<SkyPass> SkyPass::Create(const GlFunctions& gl, std::string& error) {
    std::unique_ptr<SkyPass> pass(new SkyPass(gl));
    const std::string fragment = std::string("#version 330 core\n") + SCENE_LOOK_GLSL + FRAGMENT_SHADER;
    if (!pass->program_.Build(gl, VERTEX_SHADER, fragment.c_str(), {}, error)) return nullptr;
    pass->uClipToWorld_ = pass->program_.Uniform("uClipToWorld");
    pass->look_.Locate(pass->program_);
    gl.GenVertexArrays(1, &pass->vao_);
    return pass;
}

SkyPass::~SkyPass() {
    gl_.DeleteVertexArrays(1, &vao_);
}

void SkyPass::Draw(const Camera& camera, const SceneLook& look) {
    if (!look.sky) return;
    const Matrix4x4 clipToWorld = (camera.ProjectionMatrix() * camera.WorldToCameraMatrix()).Inverse();
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_CULL_FACE);
    gl_.UseProgram(program_.Id());
    look_.Apply(gl_, look);
    gl_.UniformMatrix4fv(uClipToWorld_, 1, GL_FALSE, clipToWorld.m);
    gl_.BindVertexArray(vao_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    gl_.DepthMask(GL_TRUE);
    gl_.DepthFunc(GL_LESS);
    gl_.Disable(GL_DEPTH_TEST);
}

} // namespace eng
