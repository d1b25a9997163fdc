#pragma once

#include "engine/pointer/PointerRaycaster.h"

namespace eng {

/// Finds 2-D colliders under a pointer. The physics layer has no 2-D colliders, so it finds none; scenes and
/// the framework place it beside the 3-D one all the same, so that 2-D content is covered once it exists.
class Physics2DPointerRaycaster : public PointerRaycaster {
public:
    std::optional<RaycastHit> Raycast(Vector2 inputPoint) const override;
};

} // namespace eng
