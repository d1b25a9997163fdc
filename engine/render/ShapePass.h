#pragma once

#include "engine/graphics/PrimitiveMeshes.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"

#include <array>
#include <memory>
#include <string>

namespace eng {

class Camera;
class World;

/// Draws every active, enabled ShapeRenderer from a camera: the unit meshes uploaded once, depth-tested, back faces
/// culled, lit by the first directional Light and the ambient colour of RenderSettings (Lambert), or unlit.
class ShapePass {
public:
    ~ShapePass();
    ShapePass(const ShapePass&) = delete;
    ShapePass& operator=(const ShapePass&) = delete;

    /// Builds the shader and the meshes in the current context; null with the reason in `error`.
    [[nodiscard]] static std::unique_ptr<ShapePass> Create(const GlFunctions& gl, std::string& error);

    /// Draws into the bound framebuffer's current viewport, which must be the camera's.
    void Draw(World& world, const Camera& camera);

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };

    explicit ShapePass(const GlFunctions& gl) : gl_(gl) {}

    const GlFunctions& gl_;
    GlProgram program_;
    std::array<Mesh, static_cast<std::size_t>(PrimitiveMesh::Count)> meshes_{};
    GLint uMvp_ = -1, uNormal_ = -1, uColor_ = -1, uLit_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1;
};

} // namespace eng
