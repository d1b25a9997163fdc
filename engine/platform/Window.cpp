/*
 * Opens an SDL window with an OpenGL context and ties both, plus one hold on SDL's video
 * subsystem, to the life of a Window object. Open does the fallible work in order (display check,
 * video start, window, context) and undoes what it started when a step fails. Only then does it
 * build a Window, which from there on owns the handles. Moves pass them along by nulling the
 * source, and Release gives everything back once.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <fmt/format.h>

#include <utility>

namespace eng {

namespace {

bool Set(const char* value) {
    return value != nullptr && *value != '\0';
}

// SDL's GL attributes are global and are read when a window is created, so this must run after
// video starts and before each SDL_CreateWindow.
void RequestContext(int msaaSamples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 0 ? msaaSamples : 0);
}

// SDL counts subsystem starts, so video stays up while another window still holds it.
void QuitVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user of SDL shuts it down whole, which also lets go of what video start-up took (its D-Bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

} // namespace

bool Window::DisplayConfigured(const char* x11Display, const char* waylandDisplay) {
    return Set(x11Display) || Set(waylandDisplay);
}

std::optional<Window> Window::Open(int width, int height, std::string& error, const WindowSettings& settings) {
    if (!DisplayConfigured(SDL_getenv("DISPLAY"), SDL_getenv("WAYLAND_DISPLAY"))) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return std::nullopt;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("video could not start: {}", SDL_GetError());
        // The failed start took no hold on video, so there is none to give back, unlike in
        // QuitVideo.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return std::nullopt;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    // Software and older drivers offer no multisampled visual: ask again without it rather than fail.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // With 4 samples asked for, the passes try 4 and then 0; with 0 asked for, the check at the
    // bottom stops after one.
    for (int samples : {settings.msaaSamples, 0}) {
        RequestContext(samples);
        window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  flags);
        if (window) context = SDL_GL_CreateContext(window);
        if (context) break;
        error = fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
        // The pixel format is fixed at creation, so the retry needs a fresh window.
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (samples == 0) break;
    }
    if (!context) {
        QuitVideo();
        return std::nullopt;
    }
    // A failed first pass may have left its message behind although the second succeeded.
    error.clear();

    // The driver may grant a different sample count than requested, so the real one is read back.
    int buffers = 0;
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    // The swap interval applies to the current context, which SDL_GL_CreateContext has just set. A
    // refusal is only recorded as vsync off.
    const bool vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    return Window(window, context, buffers > 0 ? samples : 0, vsync);
}

Window::Window(SDL_Window* window, void* context, int msaaSamples, bool vsync)
    : window_(window), context_(context), msaaSamples_(msaaSamples), vsync_(vsync) {}

Window::Window(Window&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)), context_(std::exchange(other.context_, nullptr)),
      msaaSamples_(other.msaaSamples_), vsync_(other.vsync_) {}

Window& Window::operator=(Window&& other) noexcept {
    if (this != &other) {
        // The window held so far must go before its handles are overwritten, or it would leak.
        Release();
        window_ = std::exchange(other.window_, nullptr);
        context_ = std::exchange(other.context_, nullptr);
        msaaSamples_ = other.msaaSamples_;
        vsync_ = other.vsync_;
    }
    return *this;
}

Window::~Window() {
    Release();
}

void Window::Release() {
    // A null window marks a moved-from object, which has no hold on video to return.
    if (!window_) return;
    // Teardown reverses Open: the context, then its window, then video.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    QuitVideo();
    window_ = nullptr;
    context_ = nullptr;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

WindowSize Window::DrawableSize() const {
    WindowSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

WindowSize Window::Size() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

unsigned Window::Id() const {
    return SDL_GetWindowID(window_);
}

} // namespace eng
