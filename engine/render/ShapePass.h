#pragma once

#include "engine/graphics/PrimitiveMeshes.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"
#include "engine/render/SceneLook.h"

#include <array>
#include <memory>
#include <string>

namespace eng {

class Camera;
class World;
struct ShadowParams;

/// Draws every active, enabled ShapeRenderer from a camera: the unit meshes uploaded once, depth-tested, back faces
/// culled, lit by the first directional Light (Lambert, in its shadow map's shadows when there is one) and the
/// ambient light of RenderSettings, or unlit; then faded by the fog and brought through the tone curve.
class ShapePass {
public:
    ~ShapePass();
    ShapePass(const ShapePass&) = delete;
    ShapePass& operator=(const ShapePass&) = delete;

    /// Builds the shader and the meshes in the current context; null with the reason in `error`.
    [[nodiscard]] static std::unique_ptr<ShapePass> Create(const GlFunctions& gl, std::string& error);

    /// Draws into the bound framebuffer's current viewport, which must be the camera's.
    void Draw(World& world, const Camera& camera, const SceneLook& look, const ShadowParams& shadows);
    /// Binds a unit mesh's vertex array and draws it with the program in use (attributes 0 position, 1 normal).
    void DrawMesh(PrimitiveMesh mesh) const;

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };

    explicit ShapePass(const GlFunctions& gl) : gl_(gl) {}

    const GlFunctions& gl_;
    GlProgram program_;
    std::array<Mesh, static_cast<std::size_t>(PrimitiveMesh::Count)> meshes_{};
    GLint uMvp_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uLit_ = -1;
    GLint uShadows_ = -1, uShadowMap_ = -1, uShadowMatrix_ = -1, uShadowStrength_ = -1, uShadowRadius_ = -1,
          uShadowNormalOffset_ = -1;
    SceneLookUniforms look_;
};

} // namespace eng
