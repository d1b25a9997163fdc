/*
 * Draws the world's shapes with shared primitive meshes, one program and optional shadow lookups.
 * Create joins the look's GLSL to the shader, finds the uniforms and uploads each primitive once.
 * Draw then sets the per-frame values, splits each shape into parts and sends each part's matrices
 * before calling DrawMesh. ShadowMap draws through the same DrawMesh with its own program, so the
 * attribute layout is shared between the two, and its ShadowParams must be ready before Draw runs.
 */
#include "engine/render/ShapePass.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/graphics/ShapeParts.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/graphics/WorldMatrix.h"
#include "engine/render/SceneLook.h"
#include "engine/render/ShadowMap.h"

#include <cmath>
#include <string>
#include <vector>

namespace eng {

namespace {

// Normals take their own matrix and are normalised per fragment, while vWorld feeds the fog and
// the shadow lookup.
const char* const VERTEX_SHADER = R"(#version 330 core
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
in vec3 aPosition;
in vec3 aNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vNormal = uNormal * aNormal;
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
}
)";

// The look's uniforms and functions (SCENE_LOOK_GLSL) go between the version line and this.
const char* const FRAGMENT_SHADER = R"(
uniform vec4 uColor;
uniform int uLit;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform float uShadowRadius;       // texture coordinates
uniform float uShadowNormalOffset; // world units
in vec3 vNormal;
in vec3 vWorld;
out vec4 fragColor;

// Eight taps on a disc, each a filtered 2 x 2 comparison: a soft edge of about the radius.
const vec2 TAPS[8] = vec2[8](vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
                             vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893));

float lookShadow(vec3 world, vec3 n) {
    vec4 p = uShadowMatrix * vec4(world + n * uShadowNormalOffset, 1.0);
    if (p.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int i = 0; i < 8; ++i)
        lit += texture(uShadowMap, vec3(p.xy + TAPS[i] * uShadowRadius, p.z));
    return 1.0 - uShadowStrength * (1.0 - lit * 0.125);
}

void main() {
    vec3 rgb = uColor.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        float lambert = max(dot(n, uSunDir), 0.0);
        if (uShadows != 0 && lambert > 0.0) lambert *= lookShadow(vWorld, n);
        rgb *= lookAmbient(n) + uSunColor * lambert;
    }
    fragColor = vec4(lookToneMap(lookFog(rgb, vWorld)), 1.0);
}
)";

/// Upper 3x3 of a matrix, column-major as GL takes it.
std::array<float, 9> Upper3x3(const Matrix4x4& m) {
    // Matrix4x4 is indexed (row, column), so the element at row 2, column 0 lands in out[2].
    std::array<float, 9> out{};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[static_cast<std::size_t>(c * 3 + r)] = m(r, c);
    return out;
}

// The sign tells whether the matrix mirrors, and a value near zero that it flattens. Scale (-1, 1,
// 1) gives -1.
float Determinant3x3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

} // namespace

std::unique_ptr<ShapePass> ShapePass::Create(const GlFunctions& gl, std::string& error) {
    std::unique_ptr<ShapePass> pass(new ShapePass(gl));
    // GLSL wants #version ahead of all other code, so it is added here and FRAGMENT_SHADER has
    // none of its own.
    const std::string fragment = std::string("#version 330 core\n") + SCENE_LOOK_GLSL + FRAGMENT_SHADER;
    // The fixed locations 0 and 1 must match the attribute pointers set up below.
    if (!pass->program_.Build(gl, VERTEX_SHADER, fragment.c_str(), {{0, "aPosition"}, {1, "aNormal"}}, error))
        return nullptr;
    const GlProgram& p = pass->program_;
    pass->uMvp_ = p.Uniform("uMvp");
    pass->uModel_ = p.Uniform("uModel");
    pass->uNormal_ = p.Uniform("uNormal");
    pass->uColor_ = p.Uniform("uColor");
    pass->uLit_ = p.Uniform("uLit");
    pass->uShadows_ = p.Uniform("uShadows");
    pass->uShadowMap_ = p.Uniform("uShadowMap");
    pass->uShadowMatrix_ = p.Uniform("uShadowMatrix");
    pass->uShadowStrength_ = p.Uniform("uShadowStrength");
    pass->uShadowRadius_ = p.Uniform("uShadowRadius");
    pass->uShadowNormalOffset_ = p.Uniform("uShadowNormalOffset");
    pass->look_.Locate(p);

    // The enum value doubles as the index into meshes_, which DrawMesh relies on.
    for (int i = 0; i < static_cast<int>(PrimitiveMesh::Count); ++i) {
        const MeshData data = MakePrimitiveMesh(static_cast<PrimitiveMesh>(i));
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (std::size_t v = 0; v < data.positions.size(); ++v) {
            const Vector3 p3 = data.positions[v];
            // Normals run parallel to positions, so a mesh must supply one for each vertex.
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
        // The element buffer binding is recorded in the bound vertex array, so DrawMesh needs to
        // bind only the vertex array.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                      data.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 6 * sizeof(float);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        gl.EnableVertexAttribArray(1);
        // Each vertex is 24 bytes, three position floats and then three normal floats, so normals
        // start at byte 12.
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    // Unbound so that later buffer calls cannot alter the last mesh's vertex array.
    gl.BindVertexArray(0);
    return pass;
}

// Also runs when Create fails to build the program. The mesh names must be 0 until generated, as
// GL ignores 0 when deleting.
ShapePass::~ShapePass() {
    for (Mesh& m : meshes_) {
        gl_.DeleteVertexArrays(1, &m.vao);
        gl_.DeleteBuffers(1, &m.vertices);
        gl_.DeleteBuffers(1, &m.indices);
    }
}

// Sets neither program nor uniforms: the caller does both first, and unbinds the vertex array when
// its last mesh is drawn.
void ShapePass::DrawMesh(PrimitiveMesh mesh) const {
    const Mesh& m = meshes_[static_cast<std::size_t>(mesh)];
    gl_.BindVertexArray(m.vao);
    gl_.DrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
}

// With no shapes it returns before touching any GL state. Otherwise it draws into the framebuffer
// and viewport already bound, and expects the depth buffer to be cleared beforehand.
void ShapePass::Draw(World& world, const Camera& camera, const SceneLook& look, const ShadowParams& shadows) {
    const std::vector<ShapeRenderer*> shapes = world.FindAll<ShapeRenderer>();
    if (shapes.empty()) return;

    const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.DepthMask(GL_TRUE);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.Disable(GL_BLEND);
    gl_.UseProgram(program_.Id());
    // Uniform calls act on the program in use, so this must follow UseProgram.
    look_.Apply(gl_, look);
    gl_.Uniform1i(uShadows_, shadows.on ? 1 : 0);
    // The shadow map lives on unit 1, and unit 0 is made active again after each bind for code
    // that assumes it.
    gl_.Uniform1i(uShadowMap_, 1);
    if (shadows.on) {
        gl_.ActiveTexture(GL_TEXTURE1);
        gl_.BindTexture(GL_TEXTURE_2D, shadows.texture);
        gl_.ActiveTexture(GL_TEXTURE0);
        gl_.UniformMatrix4fv(uShadowMatrix_, 1, GL_FALSE, shadows.matrix.m);
        // Scales how much direct light is lost: at strength 0.8 with half of the eight taps lit, 1
        // - 0.8 * 0.5 leaves 0.6. Ambient light is unaffected.
        gl_.Uniform1f(uShadowStrength_, shadows.strength);
        gl_.Uniform1f(uShadowRadius_, shadows.radius);
        gl_.Uniform1f(uShadowNormalOffset_, shadows.normalOffset);
    }

    for (const ShapeRenderer* shape : shapes) {
        const Matrix4x4 objectToWorld = LocalToWorldMatrix(shape->GetTransform());
        const ShapeParts parts = ShapePartsOf(shape->shape, shape->size);
        // The shader writes an alpha of 1 whatever the shape's own alpha, which fits blending
        // being off here.
        gl_.Uniform4f(uColor_, shape->color.r, shape->color.g, shape->color.b, shape->color.a);
        gl_.Uniform1i(uLit_, shape->material == Material::Lit ? 1 : 0);
        for (int i = 0; i < parts.count; ++i) {
            const Matrix4x4 model = objectToWorld * parts.parts[static_cast<std::size_t>(i)].local;
            const float det = Determinant3x3(model);
            // A flattened or broken matrix draws nothing visible and has no normal matrix.
            if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) continue;
            const Matrix4x4 mvp = viewProjection * model;
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale. Stretching x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0), still
            // perpendicular to the stretched edge (2, -1, 0).
            const std::array<float, 9> normal = Upper3x3(model.Inverse().Transpose());
            // Our triangles wind clockwise seen from outside; a mirroring scale turns that around.
            gl_.FrontFace(det > 0.0f ? GL_CW : GL_CCW);
            gl_.UniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m);
            gl_.UniformMatrix4fv(uModel_, 1, GL_FALSE, model.m);
            gl_.UniformMatrix3fv(uNormal_, 1, GL_FALSE, normal.data());
            DrawMesh(parts.parts[static_cast<std::size_t>(i)].mesh);
        }
    }
    gl_.BindVertexArray(0);
    // Unbinding keeps the depth texture from staying on a unit while a later Render draws into it.
    if (shadows.on) {
        gl_.ActiveTexture(GL_TEXTURE1);
        gl_.BindTexture(GL_TEXTURE_2D, 0);
        gl_.ActiveTexture(GL_TEXTURE0);
    }
    // Back to GL's default winding, since the last part drawn may have set either one.
    gl_.FrontFace(GL_CCW);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_DEPTH_TEST);
}

} // namespace eng
