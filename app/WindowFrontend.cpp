#include "app/WindowFrontend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/platform/DesktopShortcuts.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/Window.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <fmt/format.h>

#include <cstdlib>

namespace app {

WindowFrontend::WindowFrontend() = default;

WindowFrontend::~WindowFrontend() {
    translator_.reset();
    shortcuts_.reset();
    renderer_.reset();
    headless_.reset();
    window_.reset();
}

bool WindowFrontend::OpenWindow(int width, int height, std::string& why) {
    if (!eng::Window::DisplayConfigured(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
        why = "no display available";
        return false;
    }
    std::string error;
    std::optional<eng::Window> window = eng::Window::Open(width, height, error);
    if (!window) {
        why = fmt::format("no window ({})", error);
        return false;
    }
    window_ = std::make_unique<eng::Window>(std::move(*window));
    renderer_ = eng::Renderer::Create(&SDL_GL_GetProcAddress, error);
    if (!renderer_) {
        window_.reset();
        why = fmt::format("no renderer ({})", error);
        return false;
    }
    return true;
}

void WindowFrontend::Attach(eng::World& world, eng::Input& input, eng::AudioSystem& audio, eng::Screen& screen) {
    shortcuts_ = std::make_unique<eng::DesktopShortcuts>(input);
    translator_ = std::make_unique<eng::SdlEventTranslator>(input, shortcuts_.get());
    screen_ = &screen;
    FollowWindowSize();

    std::string error;
    if (auto device = eng::SdlAudioBackend::Open(error))
        audio.SetBackend(std::move(device));
    else
        world.GetLog().Info("audio: {}; the game plays silently", error);
}

void WindowFrontend::FollowWindowSize() {
    const eng::WindowSize drawable = window_->DrawableSize();
    translator_->SetWindowSize(window_->Size(), drawable);
    if (drawable.width > 0 && drawable.height > 0) *screen_ = eng::Screen{drawable.width, drawable.height};
}

bool WindowFrontend::PollEvents() {
    for (SDL_Event e; SDL_PollEvent(&e) != 0;)
        translator_->Handle(e);
    FollowWindowSize();
    return !translator_->QuitRequested();
}

void WindowFrontend::Present(eng::World& world) {
    renderer_->RenderFrame(world, screen_->width, screen_->height);
    window_->SwapBuffers();
}

void WindowFrontend::Detach() {
    translator_.reset();
    shortcuts_.reset();
    screen_ = nullptr;
}

bool WindowFrontend::Screenshot(eng::World& world, int width, int height, const std::filesystem::path& path,
                                std::string& error) {
    if (!renderer_) {
        headless_ = eng::HeadlessContext::Create(error);
        if (!headless_) return false;
        renderer_ = eng::Renderer::Create(&eng::HeadlessContext::ProcAddress, error);
        if (!renderer_) return false;
    }
    if (renderer_->RenderToPng(world, width, height, path.string())) return true;
    error = fmt::format("cannot render or write '{}'", path.string());
    return false;
}

} // namespace app
