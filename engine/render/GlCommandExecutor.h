#pragma once

#include "engine/graphics/RenderCommandList.h"
#include "engine/render/GlFunctions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace eng {

class Camera;
class Log;
class ShapePass;
struct Shader;

/// The GL back-end of command lists: runs one recorded list against a camera's image. Compiles each shader pass of
/// the ShaderLibrary on first use (a pass that fails is logged once and skipped), and keeps temporary textures
/// between frames for reuse (a list's temporaries are released at its end whether or not it says so). Needs the
/// GL context that made it.
class GlCommandExecutor {
public:
    /// Where a list's targets are this frame.
    struct Frame {
        Log* log = nullptr;
        const Camera* camera = nullptr;
        GLuint cameraColour = 0;      ///< the camera's image (RenderTarget::Camera), readable
        GLuint cameraDepth = 0;       ///< its depth, for `_CameraDepthTexture`; 0 for none
        GLuint cameraFramebuffer = 0; ///< to draw into the image (colour only)
        int cameraWidth = 0, cameraHeight = 0;
        GLuint outputFramebuffer = 0; ///< RenderTarget::Output
        int outputX = 0, outputY = 0, outputWidth = 0, outputHeight = 0;
        float time = 0.0f; ///< game seconds, for `uTime`
    };

    ~GlCommandExecutor();
    GlCommandExecutor(const GlCommandExecutor&) = delete;
    GlCommandExecutor& operator=(const GlCommandExecutor&) = delete;

    /// Made in the current context; draws renderers with the unit meshes of `shapes`, which must outlive it.
    [[nodiscard]] static std::unique_ptr<GlCommandExecutor> Create(const GlFunctions& gl, const ShapePass& shapes);

    /// Runs `list`; leaves the output framebuffer bound with its viewport and scissor.
    void Execute(const RenderCommandList& list, const Frame& frame);

private:
    struct Uniform {
        std::int32_t id;
        GLint location;
        GLenum type;
    };
    struct Program;
    struct Temporary {
        GLuint texture = 0, framebuffer = 0, depth = 0;
        AcquireTemporaryCommand shape;
        bool live = false;
    };
    struct Target {
        GLuint framebuffer = 0, texture = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool valid = false;
    };

    GlCommandExecutor(const GlFunctions& gl, const ShapePass& shapes);

    Program* ProgramFor(const Shader& shader, int pass, Log* log);
    Target Resolve(RenderTarget target, const Frame& frame) const;
    void Bind(const Target& target);
    void Acquire(const AcquireTemporaryCommand& c);
    void BindTextures(const Program& program, GLuint mainTexture, const Frame& frame);
    void SetValues(const Program& program, const ShaderValues& values, const Frame& frame) const;
    void Draw(const DrawShapeCommand& c, const Frame& frame);
    void Blit(const BlitFullScreenCommand& c, const Frame& frame);
    void Warn(Log* log, const std::string& text);

    const GlFunctions& gl_;
    const ShapePass& shapes_;
    GLuint vao_ = 0;
    GLuint zeroTexture_ = 0;
    std::map<std::pair<const Shader*, int>, std::unique_ptr<Program>> programs_;
    std::unordered_map<std::int32_t, Temporary> temporaries_;
    Target current_;
    std::map<std::string, bool> warned_;
};

} // namespace eng
