#pragma once

#include "framework/core/Easing.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace eng {
class World;
} // namespace eng

namespace Tavrin::Core {

/// How the intro glide ends and what it writes on the way.
struct IntroCamGlide {
    /// Whose glide it is, for the errors of a scene that lacks the parent or "Player Sight": "TYPE on 'PATH'".
    std::string who;
    /// Switch on the parent's direct child "Player Sight" at the end.
    bool showPlayerSight = false;
    /// Log both positions at the start and "obj to move" with the object every frame.
    bool logSteps = false;
};

/// Glides `objToMove` from its world pose to its parent's over `duration` seconds of game time, eased by
/// `easing`: the position towards the parent's position as it was at the start, the rotation (unclamped
/// normalised blend) towards the parent's rotation as it is at each step. When the time is up the position snaps
/// to the destination, the rotation keeps its last step's value, and the object is switched off. Its last value
/// is 0. An object without a parent, or a parent without "Player Sight" when one is to be shown, is a
/// ConfigurationError.
eng::Routine GlideToParent(eng::World* world, eng::Ref<eng::SceneObject> objToMove, Easing::EaseType easing,
                           float duration, IntroCamGlide how);

/// The log's text of a 3-vector: "(x, y, z)", each number in its shortest text.
std::string VectorText(float x, float y, float z);

} // namespace Tavrin::Core
