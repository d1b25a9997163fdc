#pragma once

#include "framework/scripting/ConditionVariable.h"
#include "framework/scripting/VariableActionSupport.h"
#include "framework/variables/SpriteProperty.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Whether the variable holds the sprite `compareTo` gives (by resource path); two missing ones are equal.
class ConditionVariableSprite final : public ConditionVariable {
public:
    VariableProperty variable;
    SpriteProperty compareTo;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("compareTo", compareTo);
    }

protected:
    bool Compare(eng::SceneObject* target) override {
        const Boxed value = variable.Get(target);
        SpriteRef asset;
        if (!value.IsNone()) {
            ExpectKind(value, Boxed::Kind::Sprite, variable);
            asset = value.As<SpriteRef>();
        }
        return asset == compareTo.GetValue(target);
    }
};

} // namespace Tavrin::Variables
