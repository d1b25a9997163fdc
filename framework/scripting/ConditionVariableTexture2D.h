/*
 * Reads the variable for the target, turns it into a texture reference and compares that with the
 * one compareTo gives for the same target.
 */
#pragma once

#include "framework/scripting/ConditionVariable.h"
#include "framework/scripting/VariableActionSupport.h"
#include "framework/variables/Texture2DProperty.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"

namespace Tavrin::Variables {

/// Whether the variable holds the texture `compareTo` gives (by resource path); two missing ones are equal.
class ConditionVariableTexture2D final : public ConditionVariable {
public:
    VariableProperty variable;
    Texture2DProperty compareTo;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("compareTo", compareTo);
    }

protected:
    bool Compare(eng::SceneObject* target) override {
        const Boxed value = variable.Get(target);
        Texture2DRef asset;
        if (!value.IsNone()) {
            // The kind is checked before As reads the value; none bypasses both and leaves the
            // default reference, which stands for a missing texture.
            ExpectKind(value, Boxed::Kind::Texture2D, variable);
            asset = value.As<Texture2DRef>();
        }
        return asset == compareTo.GetValue(target);
    }
};

} // namespace Tavrin::Variables
