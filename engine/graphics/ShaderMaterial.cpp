/*
 * Looks up a material's shader and builds its uniform values afresh on every call, with nothing
 * cached, so changed fields or a shader registered later show at the next call.
 */
#include "engine/graphics/ShaderMaterial.h"

#include "engine/graphics/ShaderLibrary.h"
#include "engine/graphics/ShaderProperty.h"

namespace eng {

const Shader* ShaderMaterial::FindShader() const {
    return ShaderLibrary::Instance().Find(shader);
}

ShaderValues ShaderMaterial::Values() const {
    ShaderValues values;
    for (const MaterialFloat& f : floats)
        values.SetFloat(ShaderPropertyId(f.name), f.value);
    for (const MaterialColor& c : colors)
        values.SetVector(ShaderPropertyId(c.name), {c.value.r, c.value.g, c.value.b, c.value.a});
    return values;
}

} // namespace eng
