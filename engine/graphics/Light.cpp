/*
 * Supplies LightType's name table, which pairs "Directional" with 0.
 */
#include "engine/graphics/Light.h"

template <> const eng::EnumInfo& eng::EnumOf<eng::LightType>() {
    static const EnumInfo info{"LightType", {{"Directional", 0}}};
    return info;
}
