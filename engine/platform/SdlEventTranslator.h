#pragma once

#include "engine/platform/Window.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace eng {

class DesktopShortcuts;
class Input;

/// Turns SDL's events into the engine's input: keys by position, mouse buttons, motion and the wheel, and
/// touches, queued on Input in the order they came; desktop shortcuts hear the keys, the right button and the
/// wheel. Positions become screen pixels from the top left of the drawable area, the space Input and the UI
/// work in: mouse coordinates are scaled from window units, a finger's normalised ones multiplied by the
/// drawable size. SDL's finger ids (arbitrary 64-bit numbers) become the smallest id from 0 not held by another
/// finger. Mouse events SDL makes up from touches, and touches it makes up from the mouse, are dropped so no
/// contact counts twice. Key repeats are dropped: Input sees a held key as held.
class SdlEventTranslator {
public:
    /// `input` (and `shortcuts`, which may be null) must outlive the translator.
    explicit SdlEventTranslator(Input& input, DesktopShortcuts* shortcuts = nullptr);

    /// The window's size in mouse units and its drawable size in pixels; until set, both are taken as equal.
    void SetWindowSize(WindowSize window, WindowSize drawable);

    /// Translates one event.
    void Handle(const SDL_Event& event);

    /// Whether the player asked to quit: the window's close button, the system's quit, or Escape.
    bool QuitRequested() const { return quit_; }
    /// Fingers down now, as their engine ids.
    int FingersDown() const;

private:
    struct Finger {
        std::int64_t sdlId;
        int id;
    };

    /// The engine id of an SDL finger that is down; with `press`, a new id for a finger not yet known. -1 when none.
    int FingerFor(std::int64_t sdlId, bool press);
    void Lift(std::int64_t sdlId);
    float MouseX(int x) const;
    float MouseY(int y) const;

    Input& input_;
    DesktopShortcuts* shortcuts_;
    WindowSize window_{1, 1};
    WindowSize drawable_{1, 1};
    std::vector<Finger> fingers_;
    bool quit_ = false;
};

} // namespace eng
