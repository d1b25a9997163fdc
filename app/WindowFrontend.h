#pragma once

#include "app/Frontend.h"

#include <memory>
#include <optional>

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
class WindowFrontend final : public Frontend {
public:
    WindowFrontend();
    ~WindowFrontend() override;
    WindowFrontend(const WindowFrontend&) = delete;
    WindowFrontend& operator=(const WindowFrontend&) = delete;

    bool OpenWindow(int width, int height, std::string& why) override;
    void Attach(eng::World& world, eng::Input& input, eng::AudioSystem& audio, eng::Screen& screen) override;
    bool PollEvents() override;
    void Present(eng::World& world) override;
    void Detach() override;
    bool Screenshot(eng::World& world, int width, int height, const std::filesystem::path& path,
                    std::string& error) override;

private:
    void FollowWindowSize();

    // Destroyed bottom-up: the renderers before the contexts they were made in.
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::HeadlessContext> headless_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<eng::DesktopShortcuts> shortcuts_;
    std::unique_ptr<eng::SdlEventTranslator> translator_;
    eng::Screen* screen_ = nullptr;
};

} // namespace app
