/*
 * Lists a shape renderer with the World's visibility service while it is enabled, and gives the
 * names and numbers of its two enums.
 */
#include "engine/graphics/ShapeRenderer.h"

#include "engine/core/World.h"
#include "engine/graphics/RendererVisibility.h"

namespace eng {

void ShapeRenderer::OnEnabled() {
    if (auto* visibility = GetWorld().GetService<RendererVisibility>()) visibility->Add(*this);
}

void ShapeRenderer::OnDisabled() {
    if (auto* visibility = GetWorld().GetService<RendererVisibility>()) visibility->Remove(*this);
}

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::Shape>() {
    // The numbers have to match the order of the enumerators in Shape, so a new shape needs its
    // entry here too.
    static const EnumInfo info{"Shape", {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<eng::Material>() {
    static const EnumInfo info{"Material", {{"Lit", 0}, {"Unlit", 1}}};
    return info;
}
