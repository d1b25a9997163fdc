/*
 * Gives the names and numbers of the three render-settings enums to code that asks EnumOf for
 * them; each number must equal the enumerator's value in the header, so a new enumerator needs an
 * entry here.
 */
#include "engine/graphics/RenderSettings.h"

template <> const eng::EnumInfo& eng::EnumOf<eng::AmbientMode>() {
    static const EnumInfo info{"AmbientMode", {{"Flat", 0}, {"Gradient", 1}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<eng::FogMode>() {
    static const EnumInfo info{"FogMode", {{"None", 0}, {"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}}};
    return info;
}

template <> const eng::EnumInfo& eng::EnumOf<eng::ToneMapping>() {
    static const EnumInfo info{"ToneMapping", {{"None", 0}, {"Reinhard", 1}, {"Filmic", 2}}};
    return info;
}
