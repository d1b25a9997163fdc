/*
 * Renders scene depth as seen along the first light and returns the values that lit shaders need
 * to look it up. Render gathers receivers and casters, fits an orthographic box around them in
 * light space, has Allocate provide a square depth texture, then draws the casters through
 * ShapePass's meshes. Each early exit returns default params, whose `on` is false, so the scene is
 * then drawn without shadows.
 */
#include "engine/render/ShadowMap.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderBounds.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/ShapeParts.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/graphics/WorldMatrix.h"
#include "engine/math/Bounds.h"
#include "engine/render/SceneLook.h"
#include "engine/render/ShapePass.h"

#include <cmath>
#include <vector>

namespace eng {

namespace {

const char* const VERTEX_SHADER = R"(#version 330 core
uniform mat4 uMvp;
in vec3 aPosition;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Only depth is written, so there is no colour to compute.
const char* const FRAGMENT_SHADER = R"(#version 330 core
void main() {}
)";

/// The eight corners of a box.
void Corners(const Bounds& b, Vector3 out[8]) {
    const Vector3 lo = b.Min(), hi = b.Max();
    // The bits of i choose the max or min side per axis: i = 5 (binary 101) gives hi.x, lo.y,
    // hi.z.
    for (int i = 0; i < 8; ++i)
        out[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

std::unique_ptr<ShadowMap> ShadowMap::Create(const GlFunctions& gl, std::string& error) {
    std::unique_ptr<ShadowMap> map(new ShadowMap(gl));
    // Position must sit at attribute 0, because the meshes come from ShapePass, whose vertex
    // arrays put it there. Their normals at attribute 1 go unread.
    if (!map->program_.Build(gl, VERTEX_SHADER, FRAGMENT_SHADER, {{0, "aPosition"}}, error)) return nullptr;
    map->uMvp_ = map->program_.Uniform("uMvp");
    return map;
}

ShadowMap::~ShadowMap() {
    if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
    if (texture_) gl_.DeleteTextures(1, &texture_);
}

// Keeps the existing texture and framebuffer while the size is unchanged, otherwise replaces both.
// Building new ones leaves the new framebuffer bound.
bool ShadowMap::Allocate(int size) {
    if (size == size_ && fbo_) return true;
    if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
    if (texture_) gl_.DeleteTextures(1, &texture_);
    gl_.GenTextures(1, &texture_);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison texture blends four depth tests: the first step of the soft edge.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float far[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // outside the map nothing is in shadow
    gl_.TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    // A lookup now returns the result of a comparison instead of a depth: with GL_LEQUAL it is 1
    // (lit) where the reference is no farther than the stored depth.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.BindTexture(GL_TEXTURE_2D, 0);

    gl_.GenFramebuffers(1, &fbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off for this
    // framebuffer.
    gl_.DrawBuffer(GL_NONE);
    gl_.ReadBuffer(GL_NONE);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    size_ = size;
    return complete;
}

ShadowParams ShadowMap::Render(World& world, const SceneLook& look, const ShapePass& shapes) {
    ShadowParams params;
    const RenderSettings* settings = look.settings;
    const Light* light = world.FindFirst<Light>();
    // A look without settings counts as shadows off, so `settings` can be dereferenced freely
    // below this line.
    if (!settings || !settings->shadows || !light || !look.hasSun) return params;

    // The play area: every shape drawn, within reach of the camera; the casters all lie between it and the light.
    const std::vector<ShapeRenderer*> all = world.FindAll<ShapeRenderer>();
    std::vector<const ShapeRenderer*> casters;
    std::vector<Bounds> casterBounds;
    Bounds area;
    bool any = false;
    const float reach = settings->shadowDistance > 1.0f ? settings->shadowDistance : 1.0f;
    const Bounds near(look.cameraPosition, Vector3{reach, reach, reach} * 2.0f);
    for (const ShapeRenderer* shape : all) {
        const Bounds b = RenderBounds(*shape);
        // Only lit shapes can show a shadow, so only they shape the area, each clipped to the
        // reach. A huge floor therefore adds just its part near the camera instead of spreading
        // the map's texels thin.
        if (shape->material == Material::Lit && b.Intersects(near)) {
            const Vector3 lo = Vector3::Max(b.Min(), near.Min()), hi = Vector3::Min(b.Max(), near.Max());
            if (!any)
                area = Bounds::FromMinMax(lo, hi);
            else
                area.Encapsulate(Bounds::FromMinMax(lo, hi));
            any = true;
        }
        // Tested apart from the area: an unlit or distant shape can still throw a shadow into it.
        if (shape->castShadows) {
            casters.push_back(shape);
            casterBounds.push_back(b);
        }
    }
    if (!any || casters.empty()) return params;

    const Quaternion rotation = light->GetTransform().Rotation();
    const Matrix4x4 lightView = Matrix4x4::Rotate(rotation).Transpose(); // a rotation's inverse
    Vector3 corners[8];
    Corners(area, corners);
    // Start from a real corner, so the box never includes the light-space origin by accident.
    Vector3 lo = lightView.MultiplyPoint3x4(corners[0]), hi = lo;
    for (const Vector3& c : corners) {
        const Vector3 p = lightView.MultiplyPoint3x4(c);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // Casters outside the area may still throw their shadow into it: reach back towards the light for them.
    for (const Bounds& b : casterBounds) {
        // Only z grows. Light rays run parallel to z, so a caster outside the area's x and y range
        // cannot shadow it, and one beyond hi.z lies behind it. With the area at z 10 to 20 and a
        // caster at 2 to 4, lo.z becomes 2.
        Corners(b, corners);
        for (const Vector3& c : corners)
            lo.z = std::fmin(lo.z, lightView.MultiplyPoint3x4(c).z);
    }
    // A unit of margin at both ends keeps surfaces off the clip planes and gives a flat area some
    // depth range.
    lo.z -= 1.0f;
    hi.z += 1.0f;
    const Matrix4x4 projection = Matrix4x4::Orthographic(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    const Matrix4x4 lightViewProjection = projection * lightView;

    const int size = static_cast<int>(Clamp(static_cast<float>(settings->shadowResolution), 256.0f, 4096.0f));
    if (!Allocate(size)) return params;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.Viewport(0, 0, size, size);
    // A scissor left on by an earlier pass would limit the clear as well as the drawing, and the
    // depth mask must be on for the clear to work.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearDepth(1.0);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    // Both faces, pushed back by their depth slope, so open shapes (planes, tubes) cast too and lit faces do not
    // shadow themselves.
    gl_.Disable(GL_CULL_FACE);
    const float bias = settings->shadowBias > 0.0f ? settings->shadowBias : 0.0f;
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    // The first value scales with the triangle's slope and the second is a constant push, so steep
    // faces move farther. A negative setting counts as no bias.
    gl_.PolygonOffset(bias, 2.0f * bias);
    gl_.UseProgram(program_.Id());
    for (const ShapeRenderer* shape : casters) {
        const Matrix4x4 objectToWorld = LocalToWorldMatrix(shape->GetTransform());
        const ShapeParts parts = ShapePartsOf(shape->shape, shape->size);
        for (int i = 0; i < parts.count; ++i) {
            const ShapePart& part = parts.parts[static_cast<std::size_t>(i)];
            const Matrix4x4 mvp = lightViewProjection * objectToWorld * part.local;
            gl_.UniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m);
            shapes.DrawMesh(part.mesh);
        }
    }
    gl_.BindVertexArray(0);
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.Disable(GL_DEPTH_TEST);

    // Clip space to texture space.
    Matrix4x4 toTexture = Matrix4x4::identity;
    // Scale and shift by a half on x, y and z: -1 becomes 0 and 1 becomes 1.
    for (int r = 0; r < 3; ++r) {
        toTexture(r, r) = 0.5f;
        toTexture(r, 3) = 0.5f;
    }
    params.on = true;
    params.texture = texture_;
    params.matrix = toTexture * lightViewProjection;
    params.strength = Clamp(settings->shadowStrength, 0.0f, 1.0f);
    // The softness is in texels, so 2 on a 2048 map is a radius of about 0.00098.
    params.radius = (settings->shadowSoftness > 0.0f ? settings->shadowSoftness : 0.0f) / static_cast<float>(size);
    // World size of the map's coarser texel: a box of 40 by 30 units at 2048 gives about 0.0195,
    // and so a normal offset of about 0.029.
    const float texel = std::fmax(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(size);
    params.normalOffset = 1.5f * texel;
    return params;
}

} // namespace eng
