/*
 * Maps parameter kinds to their names, numbered in the enum's declaration order.
 */
#include "engine/anim/AnimatorParameter.h"

template <> const eng::EnumInfo& eng::EnumOf<eng::AnimatorParameterKind>() {
    static const EnumInfo info{"AnimatorParameterKind", {{"Bool", 0}, {"Float", 1}, {"Int", 2}, {"Trigger", 3}}};
    return info;
}
