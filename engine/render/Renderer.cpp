/*
 * Runs a frame from the World to a framebuffer, a file or memory. RenderToPng calls
 * RenderToPixels, which calls RenderOffscreen, which binds its own target and calls RenderFrame.
 * DrawFrame clears, draws the shown camera's view, then its scopes and the UI on top. DrawCamera
 * draws either straight into the output or, when screen effects were recorded, into a scene image
 * that the command executor carries to the output. The output is whatever framebuffer is bound
 * when DrawFrame starts.
 */
#include "engine/render/Renderer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/World.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/ScopeOverlay.h"
#include "engine/graphics/ScreenEffectStack.h"
#include "engine/input/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/GlCommandExecutor.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneLook.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ScopePass.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/ShapePass.h"
#include "engine/render/SkyPass.h"
#include "engine/render/UiPass.h"

#include <cmath>

namespace eng {

namespace {

/// Lays the World out for the frame's size while it lives, then puts the World's own Screen service back.
class ScreenScope {
public:
    // A missing Screen service and one of another size are both replaced by local_; a matching one
    // is left in place. The World then holds a pointer into this object, so it must not be copied
    // and must outlive the drawing.
    ScreenScope(World& world, int width, int height) : world_(world), previous_(world.GetService<Screen>()) {
        if (previous_ && previous_->width == width && previous_->height == height) return;
        local_ = {width, height};
        world_.SetService<Screen>(&local_);
        swapped_ = true;
    }
    ~ScreenScope() {
        // previous_ may be null, which restores the state of having no Screen service.
        if (swapped_) world_.SetService<Screen>(previous_);
    }
    ScreenScope(const ScreenScope&) = delete;
    ScreenScope& operator=(const ScreenScope&) = delete;

private:
    World& world_;
    Screen* previous_;
    Screen local_;
    bool swapped_ = false;
};

} // namespace

Renderer::Renderer() = default;
// Defined here because unique_ptr needs the complete pass types to delete them. Members die in
// reverse order of declaration, so the passes and targets go before the font and the gl_ table
// they were built with.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(GlProcLoader loader, std::string& error, const RendererOptions& options) {
    // The renderer lives on the heap from the start, so references to gl_ such as the one
    // OffscreenTarget keeps stay valid.
    std::unique_ptr<Renderer> r(new Renderer());
    r->options_ = options;
    if (!r->gl_.Load(loader, error)) return nullptr;
    GLint major = 0, minor = 0;
    r->gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
    r->gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.3 gives 33 and passes, 3.2 gives 32 and is refused. A context too old to know
    // these queries leaves both numbers at 0 and is refused too.
    if (major * 10 + minor < 33) {
        error = "OpenGL 3.3 is needed, the context has " + std::to_string(major) + "." + std::to_string(minor);
        return nullptr;
    }
    if (const auto* name = r->gl_.GetString(GL_RENDERER)) r->deviceName_ = reinterpret_cast<const char*>(name);

    // A missing font is not fatal: the reason is kept for the warning in DrawFrame, and UiPass is
    // given a null font.
    r->font_ = Font::Load(options.fontPath, r->fontError_);
    r->shapes_ = ShapePass::Create(r->gl_, error);
    if (!r->shapes_) return nullptr;
    r->sky_ = SkyPass::Create(r->gl_, error);
    if (!r->sky_) return nullptr;
    r->shadowMap_ = ShadowMap::Create(r->gl_, error);
    if (!r->shadowMap_) return nullptr;
    r->executor_ = GlCommandExecutor::Create(r->gl_, *r->shapes_);
    r->scope_ = ScopePass::Create(r->gl_, error);
    if (!r->scope_) return nullptr;
    r->ui_ = UiPass::Create(r->gl_, r->font_.get(), error);
    if (!r->ui_) return nullptr;
    return r;
}

// The registry's choice counts only while it is active and enabled; otherwise the main camera is
// used. The result may be null, which DrawFrame shows as a black screen under the UI.
Camera* Renderer::ShownCamera(World& world) const {
    if (const CameraRegistry* registry = world.GetService<CameraRegistry>())
        if (Camera* shown = registry->Shown(); shown && shown->IsActiveAndEnabled()) return shown;
    return Camera::Main(world);
}

void Renderer::RenderFrame(World& world, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const ScreenScope screen(world, width, height);
    DrawFrame(world, width, height);
}

void Renderer::DrawFrame(World& world, int width, int height) {
    if (!font_ && !fontWarned_) {
        world.GetLog().Warning("renderer: texts are not drawn: {}", fontError_);
        fontWarned_ = true;
    }
    GLint samples = 0;
    // GL_SAMPLES describes the framebuffer bound now, so this follows the window or the offscreen
    // target, whichever is being drawn into.
    gl_.GetIntegerv(GL_SAMPLES, &samples);
    if (samples > 0)
        gl_.Enable(GL_MULTISAMPLE);
    else
        gl_.Disable(GL_MULTISAMPLE);

    GLint output = 0;
    // Remembered because DrawCamera needs the caller's framebuffer after other passes have run.
    gl_.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
    times_ = {};
    if (timing_) {
        // Work queued before the frame is finished first, so that it is not charged to the first
        // lap.
        gl_.Finish();
        lap_ = std::chrono::steady_clock::now();
    }

    // glClear obeys the scissor box and the depth mask, so a leftover of either would leave part
    // of the old image or depth standing.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Viewport(0, 0, width, height);
    gl_.DepthMask(GL_TRUE);
    Camera* camera = ShownCamera(world);
    const RenderSettings* settings = world.FindFirst<RenderSettings>();
    // Without a camera there is no view to show: the screen stays black under the UI.
    const Color background =
        !camera ? Color::black : (settings ? settings->backgroundColor : RenderSettings::DEFAULT_BACKGROUND);
    gl_.ClearColor(background.r, background.g, background.b, 1.0f);
    gl_.ClearDepth(1.0);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Emptied even when no camera is shown, so LastEffectCommands does not return an earlier
    // frame's list.
    commands_.Clear();
    Lap(times_.scene);

    if (camera) {
        const Rect view = camera->PixelRect();
        // The edges are rounded and the size is their difference: a view from 100.4 to 300.6
        // becomes 100 to 301, 201 pixels wide. A view that rounds to nothing is skipped, but the
        // UI is still drawn.
        const int x0 = static_cast<int>(std::lround(view.xMin()));
        const int y0 = static_cast<int>(std::lround(view.yMin()));
        const int x1 = static_cast<int>(std::lround(view.xMax()));
        const int y1 = static_cast<int>(std::lround(view.yMax()));
        if (x1 > x0 && y1 > y0) {
            DrawCamera(world, *camera, static_cast<GLuint>(output), x0, y0, x1 - x0, y1 - y0);
            for (const ScopeOverlay* scope : camera->Object().GetComponents<ScopeOverlay>())
                if (scope->IsActiveAndEnabled()) scope_->Draw(*scope, view, static_cast<float>(height));
            // DrawCamera's direct path leaves the scissor box and viewport on the camera's view,
            // while the UI covers the whole frame.
            gl_.Disable(GL_SCISSOR_TEST);
            gl_.Viewport(0, 0, width, height);
            Lap(times_.overlay);
        }
    }
    ui_->Draw(world, width, height, camera);
    gl_.UseProgram(0);
    Lap(times_.ui);

    if (const GLenum e = gl_.GetError(); e != GL_NO_ERROR && !glErrorLogged_) {
        world.GetLog().Error("renderer: GL error 0x{:04x}", static_cast<unsigned>(e));
        glErrorLogged_ = true; // once: a broken state would otherwise fill the log every frame
    }
}

// Draws one camera's view into the rectangle at x0, y0 of `output`. Effects are recorded first,
// since whether there are any decides where the scene is drawn.
void Renderer::DrawCamera(World& world, Camera& camera, GLuint output, int x0, int y0, int w, int h) {
    const SceneLook look = SceneLook::From(world, camera);
    CameraInputs inputs = CAMERA_INPUT_NONE;
    const bool effects = RecordScreenEffects(camera, commands_, inputs);
    const ShadowParams shadows = shadowMap_->Render(world, look, *shapes_);
    Lap(times_.shadows);

    if (effects && (!sceneTarget_ || sceneTarget_->Width() != w || sceneTarget_->Height() != h)) {
        // The old image is freed before the new one is allocated, so the two never take up memory
        // together.
        sceneTarget_.reset();
        sceneTarget_ = std::make_unique<SceneTarget>(gl_, w, h, options_.effectSamples);
    }
    if (effects && sceneTarget_->Complete()) {
        sceneTarget_->BindForDrawing();
        gl_.Disable(GL_SCISSOR_TEST);
        // The scene image covers only the camera's view, so drawing starts at 0, 0 here; x0 and y0
        // matter only when the executor writes to the output.
        gl_.Viewport(0, 0, w, h);
        gl_.DepthMask(GL_TRUE);
        gl_.ClearColor(look.background.r, look.background.g, look.background.b, 1.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        shapes_->Draw(world, camera, look, shadows);
        sky_->Draw(camera, look);
        Lap(times_.scene);

        // The resolve must come before the textures are handed to the executor.
        sceneTarget_->Resolve();
        GlCommandExecutor::Frame frame;
        frame.log = &world.GetLog();
        frame.camera = &camera;
        frame.cameraColour = sceneTarget_->ColourTexture();
        // Depth is passed only when a recorded effect asked for it; otherwise the name is 0.
        frame.cameraDepth = (inputs & CAMERA_INPUT_DEPTH) ? sceneTarget_->DepthTexture() : 0;
        frame.cameraFramebuffer = sceneTarget_->ColourOnlyFramebuffer();
        frame.cameraWidth = w;
        frame.cameraHeight = h;
        frame.outputFramebuffer = output;
        frame.outputX = x0;
        frame.outputY = y0;
        frame.outputWidth = w;
        frame.outputHeight = h;
        frame.time = static_cast<float>(world.GetTime().time);
        executor_->Execute(commands_, frame);
        Lap(times_.effects);
        return;
    }
    // No effect (or no image for one): the scene straight into the output.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, output);
    gl_.Viewport(x0, y0, w, h);
    gl_.Scissor(x0, y0, w, h);
    // The scissor box also confines clears to the view, which the viewport alone would not do.
    gl_.Enable(GL_SCISSOR_TEST);
    shapes_->Draw(world, camera, look, shadows);
    sky_->Draw(camera, look);
    Lap(times_.scene);
}

// Adds to the slot instead of setting it because the scene is timed in two parts: 0.2 ms of
// clearing and 3 ms of shapes and sky make 3.2 ms. DrawFrame zeroes the slots at the start of each
// frame.
void Renderer::Lap(double& slot) {
    if (!timing_) return;
    gl_.Finish();
    const auto now = std::chrono::steady_clock::now();
    slot += std::chrono::duration<double, std::milli>(now - lap_).count();
    lap_ = now;
}

bool Renderer::RenderOffscreen(World& world, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (!target_ || target_->Width() != width || target_->Height() != height) {
        target_.reset();
        target_ = std::make_unique<OffscreenTarget>(gl_, width, height, options_.offscreenSamples);
    }
    if (!target_->Complete()) {
        // Dropped so that the next call tries again instead of finding a broken target of the
        // right size.
        target_.reset();
        return false;
    }
    GLint previous = 0;
    gl_.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    // Must come before RenderFrame, which draws into the framebuffer bound at that moment.
    target_->Bind();
    RenderFrame(world, width, height);
    target_->Resolve();
    gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

std::vector<std::uint8_t> Renderer::RenderToPixels(World& world, int width, int height) {
    // After success target_ holds a complete, resolved image with at least one pixel, so an empty
    // vector can only mean failure.
    if (!RenderOffscreen(world, width, height)) return {};
    return target_->ReadPixels();
}

bool Renderer::RenderToPng(World& world, int width, int height, const std::string& path) {
    const std::vector<std::uint8_t> pixels = RenderToPixels(world, width, height);
    if (pixels.empty()) {
        world.GetLog().Error("renderer: cannot render a {} x {} image", width, height);
        return false;
    }
    if (!WritePng(path, width, height, pixels)) {
        world.GetLog().Error("renderer: cannot write {}", path);
        return false;
    }
    return true;
}

void Renderer::Finish() {
    gl_.Finish();
}

} // namespace eng
