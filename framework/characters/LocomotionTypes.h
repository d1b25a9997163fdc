#pragma once

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Characters {

// The enumerations a character's locomotion shares with its systems, animator and actions. They sit outside
// CharacterLocomotion, which names them as its own, because the systems need them before it can be declared.

/// How an animation constrains the body's movement.
enum class ANIM_CONSTRAINT : std::int32_t { NONE = 0, KEEP_MOVEMENT = 1, KEEP_POSITION = 2 };

/// What moved the body this frame.
enum class LOCOMOTION_SYSTEM : std::int32_t { CharacterController = 0, NavigationMeshAgent = 1 };

/// Where the character turns to.
enum class FACE_DIRECTION : std::int32_t {
    MovementDirection = 0,
    CameraDirection = 1,
    Target = 2,
    GroundPlaneCursor = 3,
    GroundPlaneCursorDelta = 4
};

/// A facing that replaces FACE_DIRECTION while it is not None.
enum class OVERRIDE_FACE_DIRECTION : std::int32_t {
    None = -1,
    MovementDirection = 0,
    CameraDirection = 1,
    Target = 2,
    GroundPlaneCursor = 3,
    GroundPlaneCursorDelta = 4
};

/// Which foot touched the ground.
enum class STEP : std::int32_t { Any = 0, Left = 1, Right = 2 };

} // namespace Tavrin::Characters

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Characters::ANIM_CONSTRAINT>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Characters::LOCOMOTION_SYSTEM>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Characters::FACE_DIRECTION>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Characters::OVERRIDE_FACE_DIRECTION>();
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Characters::STEP>();
