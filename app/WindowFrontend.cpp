/*
 * Connects an SDL window, its input and its sound to a running World. OpenWindow makes the window
 * and renderer, and Attach, which needs that window, links them to the game's input, audio and
 * screen size. PollEvents then offers each event to HandleOwn before the translator and brings
 * fullscreen state and size up to date, and Present draws at that size. Screenshot needs neither
 * step, as it can make a headless context itself.
 */
#include "app/WindowFrontend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/DesktopShortcuts.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <fmt/format.h>

#include <cstdlib>

namespace app {

WindowFrontend::WindowFrontend() = default;

// The translator holds a pointer to the shortcuts, and the renderer works in the context of the
// window or the headless one, so each user goes before what it uses.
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
        // Leaves no half-opened state: with both pointers empty, Screenshot can still set up a
        // headless renderer.
        window_.reset();
        why = fmt::format("no renderer ({})", error);
        return false;
    }
    return true;
}

void WindowFrontend::Attach(eng::World& world, eng::Input& input, eng::AudioSystem& audio, eng::Screen& screen) {
    // Created before the translator, which receives a raw pointer to it.
    shortcuts_ = std::make_unique<eng::DesktopShortcuts>(input);
    translator_ = std::make_unique<eng::SdlEventTranslator>(input, shortcuts_.get());
    screen_ = &screen;
    world_ = &world;
    input_ = &input;
    FollowWindowSize();
    // The flag starts as windowed, so a stored non-zero preference switches the window here
    // already.
    FollowFullscreen();

    std::string error;
    // A missing sound device is no failure: it is logged and the run goes on.
    if (auto device = eng::SdlAudioBackend::Open(error))
        audio.SetBackend(std::move(device));
    else
        world.GetLog().Info("audio: {}; the game plays silently", error);
}

// Window size and drawable size differ on high-density displays: a window of 800 by 600 may have
// 1600 by 1200 pixels. The translator gets both, while Screen holds the pixels. An empty drawable
// leaves Screen at its last size, so it never becomes zero here.
void WindowFrontend::FollowWindowSize() {
    const eng::WindowSize drawable = window_->DrawableSize();
    translator_->SetWindowSize(window_->Size(), drawable);
    if (drawable.width > 0 && drawable.height > 0) *screen_ = eng::Screen{drawable.width, drawable.height};
}

bool WindowFrontend::PollEvents() {
    for (SDL_Event e; SDL_PollEvent(&e) != 0;)
        if (!HandleOwn(e)) translator_->Handle(e);
    // Fullscreen comes before the size, so that a size changed by the switch can be picked up in
    // the same call.
    FollowFullscreen();
    FollowWindowSize();
    return !translator_->QuitRequested();
}

bool WindowFrontend::HandleOwn(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        // Also the translator's: it lets go of held shortcuts when the keyboard goes.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            e.window.event == SDL_WINDOWEVENT_HIDDEN)
            Attend(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Attend(true);
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        Attend(false);
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        Attend(true);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Scancode code = e.key.keysym.scancode;
        const bool down = e.type == SDL_KEYDOWN;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
            // Only the first press toggles, or holding the key would flip the window back and
            // forth; matching repeats and releases are used up without effect.
            if (down && e.key.repeat == 0) ToggleFullscreen();
            return true;
        }
        const bool back = code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK;
        // When the game does not want the key, the event goes on to the translator unchanged.
        if (!back || !backKeyTaker_ || world_ == nullptr || !backKeyTaker_(*world_)) return false;
        // The game's Escape, whichever key it came from; a repeat is still the same press.
        if (e.key.repeat == 0 && input_ != nullptr)
            input_->QueueEvent(eng::InputEvent::KeyChange(eng::Key::Escape, down));
        return true;
    }
    default:
        return false;
    }
}

// Several events can report one loss, such as minimising followed by focus lost; only the first
// gets past this check. The state starts as focused, so a focus gain right after opening is not
// reported.
void WindowFrontend::Attend(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (focusListener_ && world_ != nullptr) focusListener_(*world_, focused);
}

void WindowFrontend::ToggleFullscreen() {
    eng::PreferenceStore* prefs = world_ != nullptr ? world_->GetService<eng::PreferenceStore>() : nullptr;
    if (fullscreenKey_.empty() || prefs == nullptr) {
        // With no preference to follow, this flag is the only record of the window's state.
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_->Handle(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Through the preference, so the game's settings show it and the next run opens the same way.
    prefs->SetInt(fullscreenKey_, prefs->GetInt(fullscreenKey_) != 0 ? 0 : 1);
    FollowFullscreen();
}

// Runs on every poll, so a change made in the game's settings reaches the window without a
// notification.
void WindowFrontend::FollowFullscreen() {
    const eng::PreferenceStore* prefs = world_ != nullptr ? world_->GetService<eng::PreferenceStore>() : nullptr;
    if (fullscreenKey_.empty() || prefs == nullptr || window_ == nullptr) return;
    const bool wanted = prefs->GetInt(fullscreenKey_) != 0;
    if (wanted == fullscreen_) return;
    // Asked once per change: a window manager that refuses is not asked again every frame.
    fullscreen_ = wanted;
    if (SDL_SetWindowFullscreen(window_->Handle(), wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        world_->GetLog().Warning("window: fullscreen {}: {}", wanted ? "on" : "off", SDL_GetError());
}

// Needs an open window and an attached screen; Detach clears the latter.
void WindowFrontend::Present(eng::World& world) {
    renderer_->RenderFrame(world, screen_->width, screen_->height);
    window_->SwapBuffers();
}

// Lets go of everything tied to the World but keeps the window and renderer, so Screenshot still
// works afterwards.
void WindowFrontend::Detach() {
    translator_.reset();
    shortcuts_.reset();
    screen_ = nullptr;
    world_ = nullptr;
    input_ = nullptr;
}

bool WindowFrontend::Screenshot(eng::World& world, int width, int height, const std::filesystem::path& path,
                                std::string& error) {
    // An existing renderer is reused, whether it came from the window or from an earlier headless
    // call.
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
