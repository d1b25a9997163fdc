#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/ShaderSheet.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace eng {

struct Shader;

/// A float uniform of a material: `{"name": "_Strength", "value": 0.03}`.
struct MaterialFloat {
    std::string name;
    float value = 0.0f;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("value", value);
    }
};

/// A vec4 uniform of a material, written as a colour.
struct MaterialColor {
    std::string name;
    Color value = Color::white;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("value", value);
    }
};

/// A shader of the ShaderLibrary by name with its uniform values: what a command list draws a renderer with
/// (ShapeRenderer::sharedMaterial). Several renderers may share one.
class ShaderMaterial : public Component {
public:
    std::string shader; ///< ShaderLibrary name
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;

    template <class V> void Fields(V& v) {
        v("shader", shader);
        v("floats", floats);
        v("colors", colors);
    }

    /// The shader named by `shader`, or null when the library has none of that name.
    const Shader* FindShader() const;
    /// The uniform values by property id.
    ShaderValues Values() const;
};

} // namespace eng
