#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace eng {

class SceneObject;
class Transform;

/// Deep-copies `original` and its descendants with their components. Every Ref inside the copy that pointed
/// into the original's hierarchy points to the corresponding copy; other Refs keep their target. The
/// original is a live object of a scene or a detached template prototype; it is left untouched.
///
/// Names, local poses, tags, layers, active flags, behaviours' enabled flags and every registered field are
/// copied; components of unregistered types are skipped with a warning. With `parent` the copy becomes its
/// child, keeping the original's world pose (`worldPositionStays`) or its local one; without, it becomes a
/// root of the active scene at the original's world pose. `position` and `rotation`, when given, are world
/// values applied last. Loaded assets are found again through the World's ResourceLoader service (an asset
/// field gives out only its path). Hooks of the copy run after every field is set, and the World's observers
/// hear of the root once. Returns the copy's root, or null (with an error logged) for a destroyed original or an
/// unusable parent.
SceneObject* Instantiate(SceneObject& original, std::optional<Vector3> position = {},
                         std::optional<Quaternion> rotation = {}, Transform* parent = nullptr,
                         bool worldPositionStays = false);

} // namespace eng
