#include "engine/render/ShapePass.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/ShapeParts.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/graphics/WorldMatrix.h"

#include <cmath>
#include <vector>

namespace eng {

namespace {

const char* const VERTEX_SHADER = R"(#version 330 core
uniform mat4 uMvp;
uniform mat3 uNormal;
in vec3 aPosition;
in vec3 aNormal;
out vec3 vNormal;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vNormal = uNormal * aNormal;
}
)";

const char* const FRAGMENT_SHADER = R"(#version 330 core
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;   // towards the light, world space, unit length
uniform vec3 uLightColor; // colour times intensity
uniform vec3 uAmbient;
in vec3 vNormal;
out vec4 fragColor;
void main() {
    vec3 rgb = uColor.rgb;
    if (uLit != 0) {
        float lambert = max(dot(normalize(vNormal), uLightDir), 0.0);
        rgb *= uAmbient + uLightColor * lambert;
    }
    fragColor = vec4(rgb, 1.0);
}
)";

/// Upper 3x3 of a matrix, column-major as GL takes it.
std::array<float, 9> Upper3x3(const Matrix4x4& m) {
    std::array<float, 9> out{};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[static_cast<std::size_t>(c * 3 + r)] = m(r, c);
    return out;
}

float Determinant3x3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

} // namespace

std::unique_ptr<ShapePass> ShapePass::Create(const GlFunctions& gl, std::string& error) {
    std::unique_ptr<ShapePass> pass(new ShapePass(gl));
    if (!pass->program_.Build(gl, VERTEX_SHADER, FRAGMENT_SHADER, {{0, "aPosition"}, {1, "aNormal"}}, error))
        return nullptr;
    const GlProgram& p = pass->program_;
    pass->uMvp_ = p.Uniform("uMvp");
    pass->uNormal_ = p.Uniform("uNormal");
    pass->uColor_ = p.Uniform("uColor");
    pass->uLit_ = p.Uniform("uLit");
    pass->uLightDir_ = p.Uniform("uLightDir");
    pass->uLightColor_ = p.Uniform("uLightColor");
    pass->uAmbient_ = p.Uniform("uAmbient");

    for (int i = 0; i < static_cast<int>(PrimitiveMesh::Count); ++i) {
        const MeshData data = MakePrimitiveMesh(static_cast<PrimitiveMesh>(i));
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (std::size_t v = 0; v < data.positions.size(); ++v) {
            const Vector3 p3 = data.positions[v];
            const Vector3 n = data.normals[v];
            interleaved.insert(interleaved.end(), {p3.x, p3.y, p3.z, n.x, n.y, n.z});
        }
        Mesh& m = pass->meshes_[static_cast<std::size_t>(i)];
        gl.GenVertexArrays(1, &m.vao);
        gl.BindVertexArray(m.vao);
        gl.GenBuffers(1, &m.vertices);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vertices);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                      GL_STATIC_DRAW);
        gl.GenBuffers(1, &m.indices);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                      data.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 6 * sizeof(float);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    gl.BindVertexArray(0);
    return pass;
}

ShapePass::~ShapePass() {
    for (Mesh& m : meshes_) {
        gl_.DeleteVertexArrays(1, &m.vao);
        gl_.DeleteBuffers(1, &m.vertices);
        gl_.DeleteBuffers(1, &m.indices);
    }
}

void ShapePass::Draw(World& world, const Camera& camera) {
    const std::vector<ShapeRenderer*> shapes = world.FindAll<ShapeRenderer>();
    if (shapes.empty()) return;

    const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    Vector3 lightDir{0, 1, 0};
    Color lightColor = Color::black; // no light: lit surfaces get the ambient only
    if (const Light* light = world.FindFirst<Light>()) {
        lightDir = -light->GetTransform().Forward().Normalized();
        lightColor = light->color * light->intensity;
    }
    const RenderSettings* settings = world.FindFirst<RenderSettings>();
    const Color ambient = settings ? settings->ambientColor : RenderSettings::DEFAULT_AMBIENT;

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.DepthMask(GL_TRUE);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.Disable(GL_BLEND);
    gl_.UseProgram(program_.Id());
    gl_.Uniform3f(uLightDir_, lightDir.x, lightDir.y, lightDir.z);
    gl_.Uniform3f(uLightColor_, lightColor.r, lightColor.g, lightColor.b);
    gl_.Uniform3f(uAmbient_, ambient.r, ambient.g, ambient.b);

    for (const ShapeRenderer* shape : shapes) {
        const Matrix4x4 objectToWorld = LocalToWorldMatrix(shape->GetTransform());
        const ShapeParts parts = ShapePartsOf(shape->shape, shape->size);
        gl_.Uniform4f(uColor_, shape->color.r, shape->color.g, shape->color.b, shape->color.a);
        gl_.Uniform1i(uLit_, shape->material == Material::Lit ? 1 : 0);
        for (int i = 0; i < parts.count; ++i) {
            const Matrix4x4 model = objectToWorld * parts.parts[static_cast<std::size_t>(i)].local;
            const float det = Determinant3x3(model);
            // A flattened or broken matrix draws nothing visible and has no normal matrix.
            if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) continue;
            const Matrix4x4 mvp = viewProjection * model;
            const std::array<float, 9> normal = Upper3x3(model.Inverse().Transpose());
            // Our triangles wind clockwise seen from outside; a mirroring scale turns that around.
            gl_.FrontFace(det > 0.0f ? GL_CW : GL_CCW);
            gl_.UniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m);
            gl_.UniformMatrix3fv(uNormal_, 1, GL_FALSE, normal.data());
            const Mesh& mesh = meshes_[static_cast<std::size_t>(parts.parts[static_cast<std::size_t>(i)].mesh)];
            gl_.BindVertexArray(mesh.vao);
            gl_.DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    }
    gl_.BindVertexArray(0);
    gl_.FrontFace(GL_CCW);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_DEPTH_TEST);
}

} // namespace eng
