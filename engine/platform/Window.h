#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace eng {

/// How a window is asked for; what the driver cannot give is done without (see Window::Open).
struct WindowSettings {
    std::string title = "Tavrin Sniper";
    /// Multisampled anti-aliasing samples asked for; 0 for none.
    int msaaSamples = 4;
    /// Waits for the display's refresh on each swap.
    bool vsync = true;
    bool resizable = true;
    /// False keeps the window hidden (tests that only need the context).
    bool visible = true;
};

/// Pixel sizes of a window.
struct WindowSize {
    int width = 0;
    int height = 0;
};

/// A desktop window with an OpenGL 3.3 core context, current on the thread that opened it. Holds SDL's video
/// subsystem while it lives; moving hands the window on, and the moved-from one owns nothing.
class Window {
public:
    /// Whether a windowing system could be reached from these environment values (DISPLAY, WAYLAND_DISPLAY);
    /// null or empty counts as unset.
    static bool DisplayConfigured(const char* x11Display, const char* waylandDisplay);

    /// Opens a window of `width` × `height` screen units and makes its context current. Multisampling and vsync
    /// are dropped when the driver refuses them. None, with `error` saying why, when no display is configured,
    /// SDL's video cannot start, or no OpenGL 3.3 core context can be made.
    [[nodiscard]] static std::optional<Window> Open(int width, int height, std::string& error,
                                                    const WindowSettings& settings = {});

    Window(Window&& other) noexcept;
    Window& operator=(Window&& other) noexcept;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Shows the frame drawn since the last swap.
    void SwapBuffers();
    /// The drawable area in pixels (larger than Size() on high-density displays): the size to render at.
    WindowSize DrawableSize() const;
    /// The window's size in the units of mouse events.
    WindowSize Size() const;
    /// SDL's id of the window, as events carry it.
    unsigned Id() const;
    /// Samples per pixel of the default framebuffer actually obtained (0 without multisampling).
    int MsaaSamples() const { return msaaSamples_; }
    /// Whether swaps wait for the display's refresh.
    bool Vsync() const { return vsync_; }
    /// The underlying SDL window, for platform code.
    SDL_Window* Handle() const { return window_; }

private:
    Window(SDL_Window* window, void* context, int msaaSamples, bool vsync);
    void Release();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    int msaaSamples_ = 0;
    bool vsync_ = false;
};

} // namespace eng
