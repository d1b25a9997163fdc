#pragma once

namespace eng {

/// The size of the screen (the window's drawable area, or the virtual screen of a headless run) in pixels.
/// A World service owned by the application; cameras and UI read it to map between pixels and their own spaces.
struct Screen {
    int width = 1280; ///< pixels
    int height = 720; ///< pixels
};

} // namespace eng
