#pragma once

#include "engine/core/Fields.h"

#include <cstdint>
#include <string>

namespace eng {

/// What an animator parameter holds. A trigger is a bool that stays set until it is consumed (by a transition, once
/// the animator has states) or reset.
enum class AnimatorParameterKind { Bool, Float, Int, Trigger };

/// A parameter as a scene file declares it: its name, kind and starting value (the one of its kind is used).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
    std::int32_t defaultInt = 0;

    template <class V> void Fields(V& v) {
        v("name", name);
        v("kind", kind);
        v("defaultBool", defaultBool);
        v("defaultFloat", defaultFloat);
        v("defaultInt", defaultInt);
    }
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::AnimatorParameterKind>();
