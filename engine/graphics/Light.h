#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

#include <cstdint>

namespace eng {

/// Kinds of light. Only directional lights exist so far.
enum class LightType : std::int32_t { Directional };

/// A light source. A directional light shines along its object's +z axis from infinitely far away; the renderer
/// uses the first active, enabled one it finds.
class Light : public Behavior {
public:
    LightType lightType = LightType::Directional; ///< "type" is the scene files' component-type key
    Color color = Color::white;
    float intensity = 1.0f; ///< multiplies `color`

    template <class V> void Fields(V& v) {
        v("lightType", lightType);
        v("color", color);
        v("intensity", intensity);
    }
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::LightType>();
