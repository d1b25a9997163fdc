#pragma once

#include <memory>
#include <string>

namespace eng {

/// How a HeadlessContext reaches Mesa's OpenGL.
enum class HeadlessBackend {
    Surfaceless, ///< EGL's surfaceless platform: no display server at all
    X11Pbuffer   ///< EGL on the X display named by DISPLAY (Xvfb), with a tiny pbuffer surface
};

/// An OpenGL 3.3 core context without a window, for screenshots, tests and benchmarks: EGL with Mesa, preferably on
/// its surfaceless platform (no display server needed), else on the X display (Xvfb) with a pbuffer; both run on
/// Mesa's software rasteriser (llvmpipe) where there is no GPU. It is made current on the calling thread when
/// created; draw into a framebuffer object (Renderer::RenderToPng does), since there is no window to show.
class HeadlessContext {
public:
    /// Releases the context. The EGL display stays initialised for the rest of the process: EGL gives every caller
    /// the same one per platform, so terminating it would break any other context made on it.
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    /// A context through `backend`, made current; null with the reason in `error` when it cannot be had.
    [[nodiscard]] static std::unique_ptr<HeadlessContext> Create(HeadlessBackend backend, std::string& error);
    /// The surfaceless back end, else X11 when DISPLAY is set; null with both reasons in `error`.
    [[nodiscard]] static std::unique_ptr<HeadlessContext> Create(std::string& error);

    /// Loads a GL function by name for the current EGL context; pass it to Renderer::Create.
    static void* ProcAddress(const char* name);

    HeadlessBackend Backend() const { return backend_; }
    /// Makes this context current on the calling thread again.
    bool MakeCurrent();

private:
    HeadlessContext() = default;

    HeadlessBackend backend_ = HeadlessBackend::Surfaceless;
    void* display_ = nullptr; // EGLDisplay
    void* context_ = nullptr; // EGLContext
    void* surface_ = nullptr; // EGLSurface, X11 only
};

} // namespace eng
