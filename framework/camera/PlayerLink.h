#pragma once

#include "engine/math/Vector3.h"

namespace eng {
class Transform;
} // namespace eng

namespace Tavrin::Camera {

/// What the first-person motor asks of the player character, found through the player hook. The player hook's
/// object stands for the player; the Character on it answers what a character knows today: whether it may be
/// steered, and its model (the object of its animator) to hide. Characters do not report standing on the ground or
/// their speed yet, so they read as not grounded and the head never bobs.
struct PlayerLink {
    /// Whether the player hook's object carries a Character.
    bool present = false;
    bool controllable = true;
    bool grounded = false;
    /// The body's velocity in its own axes (x right, y up, z forward), units per second.
    eng::Vector3 forwardSpeed;
    /// Top speed of its locomotion, units per second.
    float runSpeed = 0.0f;

    /// The player as the hook finds it now.
    static PlayerLink Find();
    /// The player hook's transform, or null.
    static eng::Transform* Target();
    /// Shows or hides the player character's model; nothing without one.
    static void SetModelVisible(bool visible);
    /// Holds the torso of the player character's model rigid over its legs, or lets go; nothing until the
    /// character's animator has such a mode.
    static void SetStiffBody(bool stiff);
};

} // namespace Tavrin::Camera
