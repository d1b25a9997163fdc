/*
 * Draws the sky behind a finished frame without any vertex data. Create joins the shared look code
 * to this pass's fragment shader and fetches the uniform locations. Draw turns the camera's
 * rotation and lens into three vectors, from which the vertex shader builds a ray for each corner
 * of a single triangle. The shapes' depth values must already be in the buffer.
 */
#include "engine/render/SkyPass.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace eng {

namespace {

// The view ray through a point of the screen is linear in its clip-space x and y (perspective: forward plus
// x, y times the half extents at distance 1; orthographic: forward alone), so the corners' rays interpolate
// exactly and each pixel only normalises.
const char* const VERTEX_SHADER = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight; // camera right times the view's half width at distance 1
uniform vec3 uUp;    // camera up times the view's half height at distance 1
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uForward + p.x * uRight + p.y * uUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Has no #version line of its own: Create puts one first, because GLSL allows only comments and
// blanks before it.
const char* const FRAGMENT_SHADER = R"(
in vec3 vRay;
out vec4 fragColor;
void main() {
    fragColor = vec4(lookToneMap(lookSky(normalize(vRay), true)), 1.0);
}
)";

} // namespace

std::unique_ptr<SkyPass> SkyPass::Create(const GlFunctions& gl, std::string& error) {
    std::unique_ptr<SkyPass> pass(new SkyPass(gl));
    const std::string fragment = std::string("#version 330 core\n") + SCENE_LOOK_GLSL + FRAGMENT_SHADER;
    if (!pass->program_.Build(gl, VERTEX_SHADER, fragment.c_str(), {}, error)) return nullptr;
    pass->uForward_ = pass->program_.Uniform("uForward");
    pass->uRight_ = pass->program_.Uniform("uRight");
    pass->uUp_ = pass->program_.Uniform("uUp");
    pass->look_.Locate(pass->program_);
    gl.GenVertexArrays(1, &pass->vao_);
    return pass;
}

SkyPass::~SkyPass() {
    gl_.DeleteVertexArrays(1, &vao_);
}

void SkyPass::Draw(const Camera& camera, const SceneLook& look) {
    if (!look.sky) return;
    const Transform& t = camera.GetTransform();
    const Quaternion rotation = t.Rotation();
    const Vector3 forward = rotation * Vector3::forward;
    Vector3 right = rotation * Vector3::right, up = rotation * Vector3::up;
    if (camera.orthographic) {
        right = Vector3::zero;
        up = Vector3::zero;
    } else {
        // At a field of view of 60 degrees this is tan(30) = 0.577, and an aspect of 2 makes the
        // right vector 1.155 long.
        const float halfHeight = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
        right = right * (halfHeight * camera.Aspect());
        up = up * halfHeight;
    }
    gl_.Enable(GL_DEPTH_TEST);
    // The triangle sits at depth 1, so GL_LESS would reject it wherever the buffer still holds a
    // clear value of 1.
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_CULL_FACE);
    gl_.UseProgram(program_.Id());
    look_.Apply(gl_, look);
    gl_.Uniform3f(uForward_, forward.x, forward.y, forward.z);
    gl_.Uniform3f(uRight_, right.x, right.y, right.z);
    gl_.Uniform3f(uUp_, up.x, up.y, up.z);
    gl_.BindVertexArray(vao_);
    // Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), which covers the whole viewport.
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    // glClear obeys the depth mask too, so leaving it off would keep a later depth clear from
    // working.
    gl_.DepthMask(GL_TRUE);
    gl_.DepthFunc(GL_LESS);
    gl_.Disable(GL_DEPTH_TEST);
}

} // namespace eng
