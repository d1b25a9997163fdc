#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace eng {

/// What a pointer did: pressed, released, moved, or (touches only) was taken away by the system.
enum class PointerKind { Down, Up, Move, Cancel };

/// The pointer id of the mouse; touches use their finger ids, which are zero or more.
inline constexpr int MOUSE_POINTER = -1;

/// One event from a device or a script, as queued on Input. Positions are screen pixels with the origin at
/// the top left corner and y growing downwards.
struct InputEvent {
    enum class Type { Key, Pointer, Wheel };

    Type type = Type::Key;
    // Key events
    Key key = Key::None;
    bool pressed = false; ///< true for a key going down, false for it going up
    // Pointer events
    PointerKind kind = PointerKind::Move;
    int pointerId = MOUSE_POINTER; ///< MOUSE_POINTER, or a finger id (>= 0)
    int button = 0;                ///< mouse button of a Down or Up (0 left, 1 right, 2 middle); 0 for touches
    Vector2 position;              ///< pixels, top-left origin
    // Wheel events
    float wheel = 0.0f; ///< notches turned, positive away from the player

    /// A key going down or up.
    static InputEvent KeyChange(Key k, bool down) {
        InputEvent e;
        e.type = Type::Key;
        e.key = k;
        e.pressed = down;
        return e;
    }
    /// A pointer event of the mouse (pointerId MOUSE_POINTER) or of a finger.
    static InputEvent Pointer(PointerKind kind, Vector2 position, int pointerId = MOUSE_POINTER, int button = 0) {
        InputEvent e;
        e.type = Type::Pointer;
        e.kind = kind;
        e.position = position;
        e.pointerId = pointerId;
        e.button = button;
        return e;
    }
    /// The mouse wheel turned by `notches` (fractions from precise wheels), positive away from the player.
    static InputEvent Wheel(float notches) {
        InputEvent e;
        e.type = Type::Wheel;
        e.wheel = notches;
        return e;
    }
};

} // namespace eng
