#pragma once

#include "engine/core/Component.h"

namespace eng {

/// A body the physics world moves. Not simulated yet: for now it only marks its object as having one, so that
/// code looking for an object's body finds it and scene files can give one.
class RigidBody : public Component {};

} // namespace eng
