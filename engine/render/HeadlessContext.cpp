/*
 * Opens an OpenGL context through EGL with no window. Create checks the client extensions, then
 * takes the display, config, context and, for X11, a pbuffer in that order, storing each handle in
 * the object once it exists. A failure at any step returns null, and the destructor frees whatever
 * was stored by then. The Create without a backend tries surfaceless first and X11 second. EGL
 * keeps its current context and last error per thread, so creation and use belong on one thread
 * unless MakeCurrent is called on another.
 */
#include "engine/render/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

namespace eng {

namespace {

// eglGetError reports the latest EGL call on this thread and resets the code. It must therefore
// run straight after the failing call, before the destructor of a half-built context makes EGL
// calls of its own.
std::string EglError(const char* what) {
    return std::string(what) + " failed (EGL error " + std::to_string(eglGetError()) + ")";
}

// Padding both the list and the name with spaces makes only whole words match:
// EGL_EXT_platform_x11 is not found inside a longer name that begins with it. A null list, which
// EGL returns when it has no client extensions, counts as empty.
bool HasExtension(const char* list, const std::string& name) {
    if (!list) return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(" " + name + " ") != std::string::npos;
}

} // namespace

// The context is released from the thread before it is destroyed, because EGL only marks a current
// context for deletion and keeps it alive until then. A null display means creation stopped before
// eglInitialize succeeded, so there is nothing to free.
HeadlessContext::~HeadlessContext() {
    auto display = static_cast<EGLDisplay>(display_);
    if (!display) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    // The display stays initialised: EGL hands every caller the same one per platform, so terminating it would pull
    // it from under any other context of the process (and unload the driver while it may still hold memory).
    eglReleaseThread();
}

std::unique_ptr<HeadlessContext> HeadlessContext::Create(HeadlessBackend backend, std::string& error) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay || !HasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        error = "EGL has no platform displays (EGL_EXT_platform_base)";
        return nullptr;
    }
    EGLenum platform = EGL_PLATFORM_SURFACELESS_MESA;
    if (backend == HeadlessBackend::Surfaceless) {
        if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
            return nullptr;
        }
    } else {
        // The default native display used below is found through this variable, so without it the
        // X11 route could not name a server.
        if (!std::getenv("DISPLAY")) {
            error = "DISPLAY is not set";
            return nullptr;
        }
        if (!HasExtension(clientExtensions, "EGL_EXT_platform_x11") &&
            !HasExtension(clientExtensions, "EGL_KHR_platform_x11")) {
            error = "EGL has no X11 platform";
            return nullptr;
        }
        platform = EGL_PLATFORM_X11_EXT;
    }

    std::unique_ptr<HeadlessContext> ctx(new HeadlessContext());
    ctx->backend_ = backend;
    // The default native display: Mesa opens the X display named by DISPLAY itself.
    EGLDisplay display = getPlatformDisplay(platform, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = EglError("eglGetPlatformDisplay");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglError("eglInitialize");
        return nullptr;
    }
    // Stored only after eglInitialize succeeds, so the destructor never works on an uninitialised
    // display.
    ctx->display_ = display;
    // EGL starts each thread on OpenGL ES, so desktop OpenGL must be chosen before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglError("eglBindAPI(OpenGL)");
        return nullptr;
    }

    // Key, value pairs.
    // clang-format off
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
        EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when no config matches, with a count of 0, hence the second
    // test.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        error = EglError("eglChooseConfig (OpenGL, pbuffer)");
        return nullptr;
    }
    // clang-format off
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_NONE};
    // clang-format on
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext (OpenGL 3.3 core)");
        return nullptr;
    }
    ctx->context_ = context;
    // Surfaceless leaves surface_ null, and MakeCurrent then binds with EGL_NO_SURFACE.
    if (backend == HeadlessBackend::X11Pbuffer) {
        const EGLint surfaceAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
        if (surface == EGL_NO_SURFACE) {
            error = EglError("eglCreatePbufferSurface");
            return nullptr;
        }
        ctx->surface_ = surface;
    }
    if (!ctx->MakeCurrent()) {
        error = EglError("eglMakeCurrent");
        return nullptr;
    }
    return ctx;
}

// Each attempt writes its own reason, and they are joined only when both fail; on success `error`
// is left as it was.
std::unique_ptr<HeadlessContext> HeadlessContext::Create(std::string& error) {
    std::string surfaceless, x11;
    if (auto ctx = Create(HeadlessBackend::Surfaceless, surfaceless)) return ctx;
    if (auto ctx = Create(HeadlessBackend::X11Pbuffer, x11)) return ctx;
    error = "surfaceless: " + surfaceless + "; X11: " + x11;
    return nullptr;
}

void* HeadlessContext::ProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

bool HeadlessContext::MakeCurrent() {
    auto surface = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface, static_cast<EGLContext>(context_)) ==
           EGL_TRUE;
}

} // namespace eng
