#pragma once

namespace eng {

/// How the mouse cursor is held by the window.
enum class CursorLockMode {
    None,     ///< free, and shown
    Locked,   ///< kept at the window's centre, hidden
    Confined, ///< kept inside the window
};

} // namespace eng
