#pragma once

#include "engine/pointer/PointerRaycaster.h"

namespace eng {

/// Finds 3-D colliders under a pointer: the first one that the ray from the camera on its object through the
/// pointer hits, as RaycastThroughCamera casts it.
class PhysicsPointerRaycaster : public PointerRaycaster {
public:
    std::optional<RaycastHit> Raycast(Vector2 inputPoint) const override;
};

} // namespace eng
