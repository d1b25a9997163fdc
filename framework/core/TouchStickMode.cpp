/*
 * Pairs each touch-stick mode's name with its number for the engine's enum lookup.
 */
#include "framework/core/TouchStickMode.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TouchStickMode>() {
    static const EnumInfo info{"TouchStick.Mode", {{"Continuous", 0}, {"Discrete", 1}}};
    return info;
}
