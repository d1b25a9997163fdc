#pragma once

#include "engine/graphics/RenderCommandList.h"
#include "engine/render/GlFunctions.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Camera;
class Font;
class GlCommandExecutor;
class OffscreenTarget;
class SceneTarget;
class ScopePass;
class ShadowMap;
class ShapePass;
class SkyPass;
class UiPass;
class World;

/// Milliseconds each part of the last frame took, when pass timing is on (each part ends with glFinish).
struct RenderPassTimes {
    double shadows = 0.0; ///< the shadow map
    double scene = 0.0;   ///< clearing, the shapes and the sky
    double effects = 0.0; ///< the camera's screen effects (resolving its image, running their commands)
    double overlay = 0.0; ///< the scope overlay
    double ui = 0.0;      ///< the UI canvases
};

/// Choices made once, when the renderer is created.
struct RendererOptions {
    /// TrueType font for every Text; texts are skipped (with one warning) when it cannot be read.
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Multisampling of the offscreen image (RenderToPng and friends); 0 for none.
    int offscreenSamples = 4;
    /// Multisampling of the camera's image while screen effects run; 0 for none. On software GL drawing and
    /// resolving a multisampled image costs more than the effects themselves, hence none by default.
    int effectSamples = 0;
};

/// Draws a World with OpenGL 3.3 core: the shapes from the camera shown (the CameraRegistry's choice, else
/// Camera::Main) with RenderSettings' sky, fog, shadows and tone mapping, that camera's screen effects (its
/// ScreenEffectStack: the scene is then drawn into textures and the recorded commands run over them), its
/// ScopeOverlay, then the UI canvases. Created once a GL context is current, and used
/// and destroyed with that context current.
///
/// During a call the World is drawn as if its screen were `width` x `height`: cameras and canvases lay out for that
/// size (the World's Screen service is stood in for while the call runs when it says otherwise).
class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Loads the GL functions through `loader` (SDL_GL_GetProcAddress, HeadlessContext::ProcAddress) and builds
    /// the shaders and meshes; null with the reason in `error` when the context is missing, older than 3.3 or
    /// fails to build them.
    [[nodiscard]] static std::unique_ptr<Renderer> Create(GlProcLoader loader, std::string& error,
                                                          const RendererOptions& options = {});

    /// Draws one frame into the framebuffer bound now (0: the window's), `width` x `height` pixels.
    void RenderFrame(World& world, int width, int height);
    /// Draws one frame into the offscreen image (kept for the next call of the same size) and resolves it; false
    /// when GL refuses a framebuffer of that size.
    [[nodiscard]] bool RenderOffscreen(World& world, int width, int height);
    /// RenderOffscreen, then the image read back as RGBA8, top row first; empty on failure.
    std::vector<std::uint8_t> RenderToPixels(World& world, int width, int height);
    /// RenderToPixels written to a PNG file; false (with an error in the World's log) when rendering or writing
    /// fails.
    [[nodiscard]] bool RenderToPng(World& world, int width, int height, const std::string& path);

    /// Waits until GL has finished every command given so far (for timing).
    void Finish();
    /// GL_RENDERER of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& DeviceName() const { return deviceName_; }
    bool HasFont() const { return font_ != nullptr; }

    /// Times each pass of the frames that follow (RenderPassTimes), at the price of a glFinish after each.
    void SetPassTiming(bool on) { timing_ = on; }
    const RenderPassTimes& LastPassTimes() const { return times_; }
    /// The screen-effect commands of the last frame drawn (empty when none ran).
    const RenderCommandList& LastEffectCommands() const { return commands_; }

private:
    Renderer();
    void DrawFrame(World& world, int width, int height);
    void DrawCamera(World& world, Camera& camera, GLuint output, int x0, int y0, int w, int h);
    Camera* ShownCamera(World& world) const;
    /// With timing on: waits for GL and adds the time since the last lap to `slot`.
    void Lap(double& slot);

    RendererOptions options_;
    GlFunctions gl_;
    std::string deviceName_;
    std::unique_ptr<Font> font_;
    std::string fontError_;
    bool fontWarned_ = false;
    bool glErrorLogged_ = false;
    std::unique_ptr<ShapePass> shapes_;
    std::unique_ptr<SkyPass> sky_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<ScopePass> scope_;
    std::unique_ptr<UiPass> ui_;
    std::unique_ptr<GlCommandExecutor> executor_;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<SceneTarget> sceneTarget_;
    RenderCommandList commands_;
    bool timing_ = false;
    RenderPassTimes times_;
    std::chrono::steady_clock::time_point lap_;
};

} // namespace eng
