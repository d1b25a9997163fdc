/*
 * Measures and empties paths, and gives the PathStatus values their names.
 */
#include "engine/nav/Path.h"

namespace eng::nav {

float Path::Length() const {
    float length = 0.0f;
    // Starts at the second corner, so an empty or single-corner path measures 0.
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

void Path::Clear() {
    corners.clear();
    polygons.clear();
    status = PathStatus::Invalid;
    mesh.reset();
}

} // namespace eng::nav

template <> const eng::EnumInfo& eng::EnumOf<eng::nav::PathStatus>() {
    static const EnumInfo info{"PathStatus", {{"Complete", 0}, {"Partial", 1}, {"Invalid", 2}}};
    return info;
}
