#include "engine/platform/Window.h"

#include "tests/engine/render/XvfbServer.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

// LeakSanitizer's switches, present only in sanitizer builds.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace {

using eng::Window;

/// X11's GL driver and D-Bus keep a few allocations for the life of the process, which LeakSanitizer would report
/// as this test's; what the window's own code allocates is still checked by the other tests.
class IgnoreDriverLeaks {
public:
    IgnoreDriverLeaks() {
        if (__lsan_disable) __lsan_disable();
    }
    ~IgnoreDriverLeaks() {
        if (__lsan_enable) __lsan_enable();
    }
    IgnoreDriverLeaks(const IgnoreDriverLeaks&) = delete;
    IgnoreDriverLeaks& operator=(const IgnoreDriverLeaks&) = delete;
};

/// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WindowTest, WithoutADisplayOpeningFailsCleanly) {
    EXPECT_FALSE(Window::DisplayConfigured(nullptr, nullptr));
    EXPECT_FALSE(Window::DisplayConfigured("", ""));
    EXPECT_TRUE(Window::DisplayConfigured(":0", nullptr));
    EXPECT_TRUE(Window::DisplayConfigured(nullptr, "wayland-0"));

    ScopedEnv x11("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    std::string error;
    EXPECT_FALSE(Window::Open(320, 200, error));
    EXPECT_EQ(error, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "nothing of SDL left running";
}

TEST(WindowTest, OpensAnOpenGl33CoreContext) {
    test::XvfbServer xvfb; // when DISPLAY is unset
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (install xvfb)";
    IgnoreDriverLeaks ignore;
    std::string error;
    eng::WindowSettings hidden;
    hidden.visible = false;
    std::optional<Window> opened = Window::Open(320, 200, error, hidden);
    ASSERT_TRUE(opened) << error;
    Window window = std::move(*opened);
    EXPECT_EQ(opened->Handle(), nullptr) << "a moved-from window owns nothing";
    EXPECT_EQ(window.DrawableSize().width, 320);
    EXPECT_EQ(window.DrawableSize().height, 200);
    EXPECT_NE(window.Id(), 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(window.Handle()), "Tavrin Sniper");

    // The context is current: ask GL itself what it is.
    using GetIntegerv = void (*)(unsigned, int*);
    auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    ASSERT_NE(getIntegerv, nullptr);
    constexpr unsigned MAJOR_VERSION = 0x821B, MINOR_VERSION = 0x821C, PROFILE_MASK = 0x9126, CORE_PROFILE = 0x1;
    int major = 0, minor = 0, profile = 0;
    getIntegerv(MAJOR_VERSION, &major);
    getIntegerv(MINOR_VERSION, &minor);
    getIntegerv(PROFILE_MASK, &profile);
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_TRUE(profile & CORE_PROFILE);
    window.SwapBuffers();
}

} // namespace
