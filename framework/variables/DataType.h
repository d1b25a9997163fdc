#pragma once

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Variables {

/// Kinds of value a variable holds (`Variable::DataType`); a variable's `type` stores one as an integer.
enum class DataType : std::int32_t {
    Null = 0,
    String = 1,
    Number = 2, ///< 32-bit float
    Bool = 3,
    Color = 4,
    Vector2 = 5,
    Vector3 = 6,
    Texture2D = 7,
    Sprite = 8,
    SceneObject = 9
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::DataType>();
