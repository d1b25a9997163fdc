/*
 * Plays a recorded list of render commands on OpenGL: temporary textures, target changes, clears,
 * shape draws and full-screen passes. Execute starts on the camera's target and hands commands on
 * in list order. Bind records the current target, which later steps read for its size and to avoid
 * sampling the texture being drawn into. Shader passes are built on first use and cached, failures
 * included. Temporary textures keep their GL objects between runs but can be used only after being
 * acquired in the current list. The run ends with the output bound.
 */
#include "engine/render/GlCommandExecutor.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/graphics/ShaderLibrary.h"
#include "engine/graphics/ShaderProperty.h"
#include "engine/graphics/ShapeParts.h"
#include "engine/graphics/WorldMatrix.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ShapePass.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace eng {

namespace {

// Computed at compile time by the same function that ProgramFor applies to the names of active
// uniforms, so lookups compare integers rather than strings.
constexpr std::int32_t MAIN_TEX = ShaderPropertyId("_MainTex");
constexpr std::int32_t CAMERA_DEPTH = ShaderPropertyId("_CameraDepthTexture");
constexpr std::int32_t MVP = ShaderPropertyId("uMvp");
constexpr std::int32_t OBJECT_TO_WORLD = ShaderPropertyId("uObjectToWorld");
constexpr std::int32_t WORLD_TO_VIEW = ShaderPropertyId("uWorldToView");
constexpr std::int32_t NORMAL_TO_VIEW = ShaderPropertyId("uNormalToView");
constexpr std::int32_t TARGET_SIZE = ShaderPropertyId("uTargetSize");
constexpr std::int32_t TIME = ShaderPropertyId("uTime");

// The inverse transpose keeps normals perpendicular to surfaces under uneven scale: scaling by (2,
// 1, 1) scales normals by (0.5, 1, 1). The result is column-major as GL expects, so n(1, 0) lands
// at index 1. The matrix must be invertible, which Draw checks through the determinant first.
std::array<float, 9> NormalMatrix(const Matrix4x4& m) {
    const Matrix4x4 n = m.Inverse().Transpose();
    std::array<float, 9> out{};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[static_cast<std::size_t>(c * 3 + r)] = n(r, c);
    return out;
}

// Volume factor of the upper 3x3 part. A negative sign means the transform mirrors, as scale (-1,
// 1, 1) gives -1, and a value near zero means it flattens the shape.
float Determinant3x3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

void SetBlend(const GlFunctions& gl, ShaderBlend blend) {
    switch (blend) {
    case ShaderBlend::Opaque:
        gl.Disable(GL_BLEND);
        break;
    case ShaderBlend::Additive:
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
        break;
    case ShaderBlend::Alpha:
        gl.Enable(GL_BLEND);
        // Alpha has its own source factor so that coverage builds up correctly: 0.5 drawn over 0.5
        // gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give only 0.5.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

} // namespace

// Outcome of building one shader pass. ok stays false after a failure, and the kept entry stops
// the build from being tried again on each draw.
struct GlCommandExecutor::Program {
    GlProgram program;
    std::vector<Uniform> uniforms;
    bool ok = false;

    // Gives -1 for a uniform that is not active in the program, so callers test the location
    // before setting it.
    GLint Location(std::int32_t id) const {
        for (const Uniform& u : uniforms)
            if (u.id == id) return u.location;
        return -1;
    }
};

GlCommandExecutor::GlCommandExecutor(const GlFunctions& gl, const ShapePass& shapes) : gl_(gl), shapes_(shapes) {}

std::unique_ptr<GlCommandExecutor> GlCommandExecutor::Create(const GlFunctions& gl, const ShapePass& shapes) {
    std::unique_ptr<GlCommandExecutor> e(new GlCommandExecutor(gl, shapes));
    // Blit feeds no vertex attributes, but a core profile still refuses to draw without a bound
    // vertex array.
    gl.GenVertexArrays(1, &e->vao_);
    gl.GenTextures(1, &e->zeroTexture_);
    gl.BindTexture(GL_TEXTURE_2D, e->zeroTexture_);
    // One transparent black texel, bound wherever a sampler has no usable texture.
    const std::uint8_t zero[4] = {0, 0, 0, 0};
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero);
    // The default minifying filter expects mipmaps, and with a single level the texture would
    // count as incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return e;
}

// Deletes GL objects through gl_, so the context must still be current and the function table
// alive.
GlCommandExecutor::~GlCommandExecutor() {
    for (auto& [id, t] : temporaries_) {
        gl_.DeleteFramebuffers(1, &t.framebuffer);
        gl_.DeleteTextures(1, &t.texture);
        if (t.depth) gl_.DeleteRenderbuffers(1, &t.depth);
    }
    gl_.DeleteTextures(1, &zeroTexture_);
    gl_.DeleteVertexArrays(1, &vao_);
}

void GlCommandExecutor::Warn(Log* log, const std::string& text) {
    // Keyed by the full text, so messages that differ in shader name or pass are each reported.
    if (warned_[text]) return;
    warned_[text] = true; // once: a broken command would otherwise fill the log every frame
    if (log) log->Error("renderer: {}", text);
}

// The cache key is the shader's address and the pass number, so a Shader must stay in place, with
// its passes unchanged, for as long as this executor may draw with it.
GlCommandExecutor::Program* GlCommandExecutor::ProgramFor(const Shader& shader, int pass, Log* log) {
    auto& slot = programs_[{&shader, pass}];
    if (!slot) {
        // The slot is filled before the checks, so a bad pass number or a failed build is
        // remembered too, and later calls go straight to the ok test at the end.
        slot = std::make_unique<Program>();
        if (pass < 0 || static_cast<std::size_t>(pass) >= shader.passes.size()) {
            Warn(log, "shader '" + shader.name + "' has no pass " + std::to_string(pass));
            return nullptr;
        }
        const ShaderPass& p = shader.passes[static_cast<std::size_t>(pass)];
        std::string error;
        if (!slot->program.Build(gl_, p.vertex.c_str(), p.fragment.c_str(), {{0, "aPosition"}, {1, "aNormal"}},
                                 error)) {
            Warn(log, "shader '" + shader.name + "' pass " + std::to_string(pass) + ": " + error);
            return nullptr;
        }
        GLint count = 0;
        gl_.GetProgramiv(slot->program.Id(), GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[256] = {};
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            gl_.GetActiveUniform(slot->program.Id(), static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
            std::string n(name, static_cast<std::size_t>(length));
            // GL reports an array by its first element, so "uWeights[0]" is cut to "uWeights" to
            // get the same id as the plain name.
            if (const auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
            slot->uniforms.push_back({ShaderPropertyId(n), slot->program.Uniform(n.c_str()), type});
        }
        slot->ok = true;
    }
    return slot->ok ? slot.get() : nullptr;
}

// Turns a symbolic target into a framebuffer, texture and rectangle. The output carries texture 0,
// so it can be drawn into but not read by Blit. A temporary that was not acquired, or was
// released, leaves the default Target, which callers detect through valid.
GlCommandExecutor::Target GlCommandExecutor::Resolve(RenderTarget target, const Frame& frame) const {
    Target t;
    switch (target.kind) {
    case RenderTarget::Kind::Camera:
        t = {frame.cameraFramebuffer, frame.cameraColour, 0, 0, frame.cameraWidth, frame.cameraHeight, true};
        break;
    case RenderTarget::Kind::Output:
        t = {frame.outputFramebuffer, 0, frame.outputX, frame.outputY, frame.outputWidth, frame.outputHeight, true};
        break;
    case RenderTarget::Kind::Temporary:
        if (const auto it = temporaries_.find(target.id); it != temporaries_.end() && it->second.live)
            t = {it->second.framebuffer, it->second.texture,      0,   0,
                 it->second.shape.width, it->second.shape.height, true};
        break;
    }
    return t;
}

void GlCommandExecutor::Bind(const Target& target) {
    // Draws, blits and Acquire rely on this copy, so targets should be changed through Bind rather
    // than by binding a framebuffer directly.
    current_ = target;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl_.Viewport(target.x, target.y, target.width, target.height);
    // glClear ignores the viewport but obeys the scissor, so without this a clear would spill over
    // the whole framebuffer when the target is only a part of it.
    gl_.Scissor(target.x, target.y, target.width, target.height);
    gl_.Enable(GL_SCISSOR_TEST);
}

// Reuses the stored texture when size, format, filter and presence of depth match, and otherwise
// rebuilds it. A reused texture still holds its old pixels, and a new one has undefined content,
// so the list must clear or fully cover it before reading.
void GlCommandExecutor::Acquire(const AcquireTemporaryCommand& c) {
    Temporary& t = temporaries_[c.id];
    const bool same = t.texture && t.shape.width == c.width && t.shape.height == c.height &&
                      t.shape.format == c.format && t.shape.filter == c.filter &&
                      (t.shape.depthBits > 0) == (c.depthBits > 0);
    if (!same) {
        if (t.texture) {
            gl_.DeleteFramebuffers(1, &t.framebuffer);
            gl_.DeleteTextures(1, &t.texture);
            if (t.depth) gl_.DeleteRenderbuffers(1, &t.depth);
            // Also zeroes the depth handle, which would otherwise still name a deleted
            // renderbuffer when the new shape has no depth.
            t = {};
        }
        const int w = c.width > 0 ? c.width : 1, h = c.height > 0 ? c.height : 1;
        gl_.GenTextures(1, &t.texture);
        gl_.BindTexture(GL_TEXTURE_2D, t.texture);
        if (c.format == TextureFormat::RG32Float)
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, w, h, 0, GL_RG, GL_FLOAT, nullptr);
        else
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const GLint filter = c.filter == TextureFilter::Bilinear ? GL_LINEAR : GL_NEAREST;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Clamping keeps bilinear samples at a border from mixing in texels of the opposite edge.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_.BindTexture(GL_TEXTURE_2D, 0);
        gl_.GenFramebuffers(1, &t.framebuffer);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        if (c.depthBits > 0) {
            gl_.GenRenderbuffers(1, &t.depth);
            gl_.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
            gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
            gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
        }
        // The stored shape takes the size really allocated, since Resolve uses it for the
        // viewport.
        t.shape = c;
        t.shape.width = w;
        t.shape.height = h;
        // Whatever was bound before stays the target until the list sets another.
        gl_.BindFramebuffer(GL_FRAMEBUFFER, current_.framebuffer);
    }
    t.live = true;
}

// Gives each 2D sampler its own texture unit, counting from 0 in the order of the uniform list.
// The main texture and camera depth are matched first, then live temporaries by their id. The
// program must already be in use, and the target bound, since current_ decides which texture is
// off limits.
void GlCommandExecutor::BindTextures(const Program& program, GLuint mainTexture, const Frame& frame) {
    GLint unit = 0;
    for (const Uniform& u : program.uniforms) {
        if (u.type != GL_SAMPLER_2D) continue;
        GLuint texture = 0;
        if (u.id == MAIN_TEX) {
            texture = mainTexture;
        } else if (u.id == CAMERA_DEPTH) {
            texture = frame.cameraDepth;
        } else if (const auto it = temporaries_.find(u.id); it != temporaries_.end() && it->second.live) {
            texture = it->second.texture;
        }
        // Never read the texture being drawn into.
        if (!texture || texture == current_.texture) texture = zeroTexture_;
        gl_.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        gl_.BindTexture(GL_TEXTURE_2D, texture);
        gl_.Uniform1i(u.location, unit);
        ++unit;
    }
    // Acquire binds textures without choosing a unit, so unit 0 is made active again.
    gl_.ActiveTexture(GL_TEXTURE0);
}

// glUniform acts on the program in use, so UseProgram must come first. Only float and vec4
// uniforms are taken from the values; the target size and time come from the executor's own state.
void GlCommandExecutor::SetValues(const Program& program, const ShaderValues& values, const Frame& frame) const {
    for (const Uniform& u : program.uniforms) {
        if (u.type == GL_FLOAT) {
            if (const auto v = values.GetFloat(u.id)) gl_.Uniform1f(u.location, *v);
        } else if (u.type == GL_FLOAT_VEC4) {
            if (const auto v = values.GetVector(u.id)) gl_.Uniform4f(u.location, v->x, v->y, v->z, v->w);
        }
    }
    if (const GLint at = program.Location(TARGET_SIZE); at >= 0)
        gl_.Uniform2f(at, static_cast<float>(current_.width), static_cast<float>(current_.height));
    // Set after the loop, so the frame's time wins over a stored value with the same id.
    if (const GLint at = program.Location(TIME); at >= 0) gl_.Uniform1f(at, frame.time);
}

void GlCommandExecutor::Draw(const DrawShapeCommand& c, const Frame& frame) {
    const ShapeRenderer* renderer = c.renderer.Get();
    const ShaderMaterial* material = c.material.Get();
    // A renderer or material that no longer resolves is skipped without a message, as is a frame
    // without a camera.
    if (!renderer || !material || !frame.camera || !current_.valid) return;
    const Shader* shader = material->FindShader();
    if (!shader) {
        Warn(frame.log, "no shader named '" + material->shader + "'");
        return;
    }
    Program* program = ProgramFor(*shader, c.pass, frame.log);
    if (!program) return;
    gl_.UseProgram(program->program.Id());
    SetBlend(gl_, shader->passes[static_cast<std::size_t>(c.pass)].blend);
    // Shapes are layered in list order, with no depth test to hide them; a shader that needs scene
    // depth can sample _CameraDepthTexture.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    SetValues(*program, material->Values(), frame);
    // A shape has no source image, so _MainTex reads as transparent black here.
    BindTextures(*program, zeroTexture_, frame);

    const Matrix4x4 view = frame.camera->WorldToCameraMatrix();
    // The rightmost matrix applies first: a point goes from part to world, then to view, then to
    // clip space.
    const Matrix4x4 viewProjection = frame.camera->ProjectionMatrix() * view;
    const Matrix4x4 objectToWorld = LocalToWorldMatrix(renderer->GetTransform());
    const ShapeParts parts = ShapePartsOf(renderer->shape, renderer->size);
    const GLint mvpAt = program->Location(MVP), modelAt = program->Location(OBJECT_TO_WORLD),
                viewAt = program->Location(WORLD_TO_VIEW), normalAt = program->Location(NORMAL_TO_VIEW);
    if (viewAt >= 0) gl_.UniformMatrix4fv(viewAt, 1, GL_FALSE, view.m);
    for (int i = 0; i < parts.count; ++i) {
        const ShapePart& part = parts.parts[static_cast<std::size_t>(i)];
        const Matrix4x4 model = objectToWorld * part.local;
        const float det = Determinant3x3(model);
        // The negated comparison also catches NaN, which fails every ordering test. A uniform
        // scale of 0.001 gives about 1e-9 and is drawn; 0.00001 gives about 1e-15 and is skipped,
        // as such a part is practically flat and its normal matrix would blow up.
        if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) continue;
        const Matrix4x4 mvp = viewProjection * model;
        // Mirroring reverses the winding of triangles on screen, so the front side is switched
        // with the sign of the determinant. Otherwise culling would remove the near faces of a
        // part scaled by (-1, 1, 1) and show its inside.
        gl_.FrontFace(det > 0.0f ? GL_CW : GL_CCW);
        if (mvpAt >= 0) gl_.UniformMatrix4fv(mvpAt, 1, GL_FALSE, mvp.m);
        if (modelAt >= 0) gl_.UniformMatrix4fv(modelAt, 1, GL_FALSE, model.m);
        // The inverse is worked out only for shaders that use it.
        if (normalAt >= 0) {
            const std::array<float, 9> normal = NormalMatrix(view * model);
            gl_.UniformMatrix3fv(normalAt, 1, GL_FALSE, normal.data());
        }
        shapes_.DrawMesh(part.mesh);
    }
    gl_.BindVertexArray(0);
    // Counter-clockwise is GL's default winding, put back for code that does not set its own.
    gl_.FrontFace(GL_CCW);
    gl_.Disable(GL_CULL_FACE);
}

// Checks both ends before touching GL state, so a rejected blit leaves the current target alone.
// Once past the checks, the destination stays bound for the commands that follow, even if the
// shader cannot be built.
void GlCommandExecutor::Blit(const BlitFullScreenCommand& c, const Frame& frame) {
    const Target destination = Resolve(c.destination, frame);
    const Target source = Resolve(c.source, frame);
    if (!destination.valid) return Warn(frame.log, "a blit into a temporary texture that is not there");
    if (!source.valid || !source.texture) return Warn(frame.log, "a blit from a texture that cannot be read");
    // Reading and writing one texture in the same draw is undefined in GL. The output has texture
    // 0, which a valid source never has, so it does not trip this test.
    if (source.texture == destination.texture) return Warn(frame.log, "a blit from a texture into itself");
    Bind(destination);
    if (c.clear) {
        gl_.ClearColor(0, 0, 0, 0);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    const Shader& shader = c.sheet.GetShader();
    Program* program = ProgramFor(shader, c.pass, frame.log);
    if (!program) return;
    gl_.UseProgram(program->program.Id());
    SetBlend(gl_, shader.passes[static_cast<std::size_t>(c.pass)].blend);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    SetValues(*program, c.sheet.properties, frame);
    BindTextures(*program, source.texture, frame);
    gl_.BindVertexArray(vao_);
    // One triangle with no vertex data: the pass's vertex shader must produce the three positions
    // itself, for instance from gl_VertexID.
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
}

void GlCommandExecutor::Execute(const RenderCommandList& list, const Frame& frame) {
    // Commands before the first target change therefore draw into the camera's image.
    Bind(Resolve(RenderTarget::Camera(), frame));
    // Draws and blits leave depth untouched; writing is switched on only around a depth clear.
    gl_.DepthMask(GL_FALSE);
    for (const RenderCommand& command : list.Commands()) {
        if (const auto* acquire = std::get_if<AcquireTemporaryCommand>(&command)) {
            Acquire(*acquire);
        } else if (const auto* release = std::get_if<ReleaseTemporaryCommand>(&command)) {
            // Only marks the texture as unavailable. Its GL objects stay for the next acquire with
            // this id, which avoids reallocating them every frame.
            if (const auto it = temporaries_.find(release->id); it != temporaries_.end()) it->second.live = false;
        } else if (const auto* set = std::get_if<SetTargetCommand>(&command)) {
            const Target t = Resolve(set->target, frame);
            if (t.valid)
                Bind(t);
            else
                Warn(frame.log, "a command list draws into a temporary texture that is not there");
        } else if (const auto* clear = std::get_if<ClearTargetCommand>(&command)) {
            GLbitfield bits = 0;
            if (clear->colour) {
                gl_.ClearColor(clear->color.r, clear->color.g, clear->color.b, clear->color.a);
                bits |= GL_COLOR_BUFFER_BIT;
            }
            if (clear->depth) {
                // The depth mask applies to glClear as well, so with writes off the depth clear
                // would do nothing.
                gl_.DepthMask(GL_TRUE);
                gl_.ClearDepth(1.0);
                bits |= GL_DEPTH_BUFFER_BIT;
            }
            if (bits) gl_.Clear(bits);
            gl_.DepthMask(GL_FALSE);
        } else if (const auto* draw = std::get_if<DrawShapeCommand>(&command)) {
            Draw(*draw, frame);
        } else if (const auto* blit = std::get_if<BlitFullScreenCommand>(&command)) {
            Blit(*blit, frame);
        }
    }
    // Temporaries do not carry over: one the list forgot to release must still be acquired again
    // in the next run.
    for (auto& [id, t] : temporaries_)
        t.live = false;
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    gl_.UseProgram(0);
    // Leaves the output's viewport and scissor set, with the scissor test still on, so drawing
    // that follows stays inside the output rectangle.
    Bind(Resolve(RenderTarget::Output(), frame));
}

} // namespace eng
