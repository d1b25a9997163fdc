// The window's own part of the game's comfort: the window losing focus, the back key going to the game rather
// than quitting, and F11 / Alt+Enter switching fullscreen through the player's setting. On a private Xvfb.
#include "app/WindowFrontend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/render/XvfbServer.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// LeakSanitizer's switches, present only in sanitizer builds.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace {

/// X11's GL driver keeps a few allocations for the life of the process, which LeakSanitizer would blame on this test.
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

constexpr const char* FULLSCREEN_KEY = "settings-fullscreen";

class WindowFrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (install xvfb)";
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        world.GetLog().SetEcho(false);
        world.SetService(&screen);
        world.SetService(prefs.get());
        frontend.SetFocusListener([this](eng::World&, bool focused) { focus.push_back(focused); });
        frontend.SetBackKeyTaker([this](eng::World&) { return gameTakesBack; });
        frontend.SetFullscreenPreference(FULLSCREEN_KEY);
        std::string why;
        ASSERT_TRUE(frontend.OpenWindow(320, 200, why)) << why;
        frontend.Attach(world, input, audio, screen);
        opened = true;
        // What the window system says of a new window (it may give it the focus) comes first, and is not tested.
        for (int i = 0; i < 10; ++i) {
            frontend.PollEvents();
            SDL_Delay(10);
        }
        focus.clear();
    }
    void TearDown() override {
        if (opened) frontend.Detach();
        world.SetService<eng::PreferenceStore>(nullptr);
        world.SetService<eng::Screen>(nullptr);
    }

    /// The window SDL made for the frontend.
    static SDL_Window* Window() { return SDL_GL_GetCurrentWindow(); }
    static void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(Window());
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        e.key.windowID = SDL_GetWindowID(Window());
        SDL_PushEvent(&e);
    }

    test::XvfbServer xvfb; // when DISPLAY is unset
    IgnoreDriverLeaks ignore;
    eng::World world;
    eng::Screen screen{320, 200};
    eng::Input input{world};
    eng::AudioSystem audio{world};
    std::unique_ptr<eng::PreferenceStore> prefs = eng::PreferenceStore::InMemory(world.GetLog());
    app::WindowFrontend frontend;
    bool opened = false;
    bool gameTakesBack = true;
    std::vector<bool> focus;
};

TEST_F(WindowFrontendTest, LosingAndRegainingFocusIsToldOncePerChange) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(frontend.PollEvents());
    EXPECT_EQ(focus, (std::vector<bool>{false}));
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(frontend.PollEvents());
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST_F(WindowFrontendTest, EscapeAndTheBackKeyGoToTheGameWhileItTakesThem) {
    PushKey(SDL_SCANCODE_ESCAPE, true);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_TRUE(frontend.PollEvents()) << "no quitting";
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.GetKeyDown(eng::Key::Escape));

    PushKey(SDL_SCANCODE_AC_BACK, true);
    EXPECT_TRUE(frontend.PollEvents());
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.GetKeyDown(eng::Key::Escape)) << "a handset's back key is the game's Escape";
    PushKey(SDL_SCANCODE_AC_BACK, false);
    EXPECT_TRUE(frontend.PollEvents());

    gameTakesBack = false;
    PushKey(SDL_SCANCODE_ESCAPE, true);
    EXPECT_FALSE(frontend.PollEvents()) << "with no menu to open, Escape quits as before";
}

TEST_F(WindowFrontendTest, F11AndAltEnterFlipTheFullscreenSetting) {
    PushKey(SDL_SCANCODE_F11, true);
    PushKey(SDL_SCANCODE_F11, false);
    ASSERT_TRUE(frontend.PollEvents());
    EXPECT_EQ(prefs->GetInt(FULLSCREEN_KEY), 1);
    EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);

    PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    ASSERT_TRUE(frontend.PollEvents());
    EXPECT_EQ(prefs->GetInt(FULLSCREEN_KEY), 0);
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.GetKeyDown(eng::Key::Return)) << "the shortcut is the window's, not the game's";

    // The setting changed elsewhere (the settings screen): the window follows.
    prefs->SetInt(FULLSCREEN_KEY, 1);
    ASSERT_TRUE(frontend.PollEvents());
    EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

} // namespace
