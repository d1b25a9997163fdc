/*
 * Answers each pointer query with no hit, whatever the point.
 */
#include "engine/pointer/Physics2DPointerRaycaster.h"

namespace eng {

std::optional<RaycastHit> Physics2DPointerRaycaster::Raycast(Vector2) const {
    return std::nullopt;
}

} // namespace eng
