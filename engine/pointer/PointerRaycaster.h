#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit.h"

#include <optional>

namespace eng {

/// Base of the components through which the interface event system finds scene objects under a pointer: one on
/// a camera's object casts from that camera. The StandaloneInputModule asks every enabled one in the loaded
/// scenes and takes the nearest hit; UI widgets come before all of them.
class PointerRaycaster : public Behavior {
public:
    /// What a pointer at `inputPoint` (input pixels: top-left origin, y down) hits through the camera on this
    /// object; none without a camera there or when nothing is hit.
    virtual std::optional<RaycastHit> Raycast(Vector2 inputPoint) const = 0;

protected:
    PointerRaycaster() = default;
};

} // namespace eng
