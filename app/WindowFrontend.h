#pragma once

#include "app/Frontend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace eng {
class DesktopShortcuts;
class HeadlessContext;
class Renderer;
class SdlEventTranslator;
class Window;
} // namespace eng

namespace app {

/// The frontend of the `sniper` executable: an SDL window with an OpenGL 3.3 context and the renderer, SDL's
/// input events through the desktop shortcuts into Input, and sound on the SDL device (silent, with a line in the
/// log, when there is none). Screenshots use the window's context, or a headless one made on first use.
///
/// The game plugs in three things of its own (each optional): who hears that the window lost or regained the
/// player's attention (focus, minimising, the application going to the background), whether Escape and a
/// handset's back key are the game's just now (they come to it as Escape key presses instead of quitting), and
/// the preference the window's fullscreen state follows (an integer, 1 for fullscreen), which F11 and Alt+Enter
/// flip.
class WindowFrontend final : public Frontend {
public:
    /// Told false when the window loses the player's attention and true when it comes back, once per change.
    using FocusListener = std::function<void(eng::World& world, bool focused)>;
    /// Whether the game takes Escape (and the back key) now.
    using BackKeyTaker = std::function<bool(eng::World& world)>;

    WindowFrontend();
    ~WindowFrontend() override;
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;

    void SetFocusListener(FocusListener listener) { focusListener_ = std::move(listener); }
    void SetBackKeyTaker(BackKeyTaker taker) { backKeyTaker_ = std::move(taker); }
    /// The preference key the fullscreen state follows; empty (the default) leaves the window as it opened.
    void SetFullscreenPreference(std::string key) { fullscreenKey_ = std::move(key); }

    bool OpenWindow(int width, int height, std::string& why) override;
    void Attach(eng::World& world, eng::Input& input, eng::AudioSystem& audio, eng::Screen& screen) override;
    bool PollEvents() override;
    void Present(eng::World& world) override;
    void Detach() override;
    bool Screenshot(eng::World& world, int width, int height, const std::filesystem::path& path,
                    std::string& error) override;

private:
    void FollowWindowSize();
    /// The frontend's own part of an event: attention, the back key, the fullscreen keys. True when the event is
    /// used up and goes no further.
    bool HandleOwn(const SDL_Event& event);
    void Attend(bool focused);
    void ToggleFullscreen();
    void FollowFullscreen();

    // Destroyed bottom-up: the renderers before the contexts they were made in.
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::HeadlessContext> headless_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<eng::DesktopShortcuts> shortcuts_;
    std::unique_ptr<eng::SdlEventTranslator> translator_;
    eng::Screen* screen_ = nullptr;
    eng::World* world_ = nullptr;
    eng::Input* input_ = nullptr;
    FocusListener focusListener_;
    BackKeyTaker backKeyTaker_;
    std::string fullscreenKey_;
    bool focused_ = true;
    bool fullscreen_ = false;
};

} // namespace app
