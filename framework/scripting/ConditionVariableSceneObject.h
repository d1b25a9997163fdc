/*
 * Compares by object identity: the value read for the target and the object compareTo selects for
 * that same target are both reduced to raw pointers, so two separate objects with equal contents
 * differ.
 */
#pragma once

#include "framework/scripting/ConditionVariable.h"
#include "framework/scripting/TargetSceneObject.h"
#include "framework/scripting/VariableActionSupport.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tavrin::Variables {

/// Whether the variable holds the object `compareTo` selects for the invoker; two missing or destroyed
/// objects are equal.
class ConditionVariableSceneObject final : public ConditionVariable {
public:
    VariableProperty variable;
    Core::TargetSceneObject compareTo;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("compareTo", compareTo);
    }

protected:
    bool Compare(eng::SceneObject* target) override {
        const Boxed value = variable.Get(target);
        const eng::SceneObject* object = nullptr;
        if (!value.IsNone()) {
            // None skips this check and leaves the pointer null; other values must pass it before
            // As reads them as an object reference.
            ExpectKind(value, Boxed::Kind::SceneObject, variable);
            object = value.As<eng::Ref<eng::SceneObject>>().Get();
        }
        return object == compareTo.GetSceneObject(target);
    }
};

} // namespace Tavrin::Variables
