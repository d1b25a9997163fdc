#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"

#include <memory>
#include <string>

namespace eng {

class ShapePass;
class World;
struct SceneLook;

/// What the scene's lit shaders need to read a shadow map.
struct ShadowParams {
    bool on = false;
    GLuint texture = 0;                 ///< depth texture with comparison on
    Matrix4x4 matrix = Matrix4x4::zero; ///< world to the map's texture space (x, y in 0..1, z its depth)
    float strength = 0.0f;              ///< share of the direct light a shadow takes away
    float radius = 0.0f;                ///< of the filter, in texture coordinates
    float normalOffset = 0.0f;          ///< world units a lookup moves out along the surface normal
};

/// The first directional light's shadow map: one depth texture over the play area (the box around the drawn
/// shapes, kept within RenderSettings::shadowDistance of the camera) seen along the light, drawn from the shapes
/// that cast shadows. Needs the GL context that made it.
class ShadowMap {
public:
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    [[nodiscard]] static std::unique_ptr<ShadowMap> Create(const GlFunctions& gl, std::string& error);

    /// Draws the map for this frame when the look asks for shadows and has a sun; what the scene shaders need
    /// (off when there is nothing to shadow). Changes the framebuffer binding and viewport: the caller sets
    /// them again.
    ShadowParams Render(World& world, const SceneLook& look, const ShapePass& shapes);

private:
    explicit ShadowMap(const GlFunctions& gl) : gl_(gl) {}
    bool Allocate(int size);

    const GlFunctions& gl_;
    GlProgram program_;
    GLint uMvp_ = -1;
    GLuint fbo_ = 0, texture_ = 0;
    int size_ = 0;
};

} // namespace eng
