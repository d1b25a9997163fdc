#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class AudioSystem;
class Input;
class World;
struct Screen;
} // namespace eng

namespace app {

/// The window and picture side of a run: a window with its input devices and sound, and the renderer. Only the
/// `sniper` executable links an implementation (WindowFrontend, on the platform and render layers); the command's
/// library talks to it through this interface and so stays free of any display, for its tests.
class Frontend {
public:
    virtual ~Frontend() = default;

    /// Opens the game window of `width` × `height` screen units with its renderer. False when it cannot, with
    /// `why` for the notice "sniper: WHY; running headless" ("no display available" when there is no display).
    virtual bool OpenWindow(int width, int height, std::string& why) = 0;
    /// Joins a windowed run before its scene loads: devices feed `input` (desktop shortcuts included), sound goes
    /// to the device through `audio`, and `screen` follows the window's drawable size. All must outlive Detach.
    virtual void Attach(eng::World& world, eng::Input& input, eng::AudioSystem& audio, eng::Screen& screen) = 0;
    /// Handles the window's pending events; false once the player asked to quit (close button, Escape).
    virtual bool PollEvents() = 0;
    /// Draws the World's frame in the window and shows it.
    virtual void Present(eng::World& world) = 0;
    /// Lets go of what Attach was given.
    virtual void Detach() = 0;

    /// Renders the World offscreen at `width` × `height` pixels into a PNG file, with the window's context or,
    /// without a window, a headless one. False with `error` when it cannot.
    virtual bool Screenshot(eng::World& world, int width, int height, const std::filesystem::path& path,
                            std::string& error) = 0;
};

/// Makes a run's frontend; each run gets a fresh one.
using FrontendFactory = std::function<std::unique_ptr<Frontend>()>;

} // namespace app
