#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/graphics/ShaderMaterial.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace eng {

/// The primitive a ShapeRenderer draws. Values are stored in scene files by name, so new shapes are added at the
/// end.
enum class Shape : std::int32_t { Box, Sphere, Capsule, Cylinder, Plane };

/// How a shape's colour is lit.
enum class Material : std::int32_t {
    Lit,  ///< Lambert: the directional light plus the ambient colour
    Unlit ///< the colour as it is
};

/// Draws a primitive shape centred on its object, in the object's pose and scale.
///
/// `size` in the object's units: a Box's full extents along x, y, z; a Sphere, Capsule or Cylinder is `x` across
/// (the diameter, also along z) and `y` high along the object's y axis (a capsule's height includes its rounded
/// ends; a sphere with y != x is stretched); a Plane lies in the object's xz plane, `x` by `z`, seen from its +y side
/// only.
///
/// While enabled it is listed in the World's RendererVisibility, when there is one, which tells the object's
/// IVisibilityHandler components when the shape comes into and goes out of the cameras' view.
class ShapeRenderer : public Behavior {
public:
    Shape shape = Shape::Box;
    Vector3 size{1.0f, 1.0f, 1.0f};
    Color color = Color::white;
    Material material = Material::Lit;
    bool castShadows = true; ///< into the directional light's shadow map, when RenderSettings has shadows on
    /// What command lists (screen effects) draw this shape with; normal drawing ignores it and uses `material`.
    Ref<ShaderMaterial> sharedMaterial;

    template <class V> void Fields(V& v) {
        v("shape", shape);
        v("size", size);
        v("color", color);
        v("material", material);
        v("castShadows", castShadows);
        v("sharedMaterial", sharedMaterial);
    }

    /// Joins the World's RendererVisibility, when there is one.
    void OnEnabled() override;
    /// Leaves it: at its next evaluation the renderer counts as in no view.
    void OnDisabled() override;
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::Shape>();
template <> const eng::EnumInfo& eng::EnumOf<eng::Material>();
