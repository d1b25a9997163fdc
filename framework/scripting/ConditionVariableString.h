#pragma once

#include "framework/scripting/ConditionVariable.h"
#include "framework/scripting/VariableActionSupport.h"
#include "framework/variables/StringProperty.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Fields.h"

#include <optional>
#include <string>

namespace Tavrin::Variables {

/// Whether the variable's text equals `compareTo` character by character; two missing texts are equal, a
/// missing one and "" are not.
class ConditionVariableString final : public ConditionVariable {
public:
    VariableProperty variable;
    StringProperty compareTo;

    template <class V> void Fields(V& v) {
        v("variable", variable);
        v("compareTo", compareTo);
    }

protected:
    bool Compare(eng::SceneObject* target) override {
        const Boxed value = variable.Get(target);
        std::optional<std::string> text;
        if (!value.IsNone()) {
            ExpectKind(value, Boxed::Kind::String, variable);
            text = value.As<std::string>();
        }
        return text == compareTo.GetValue(target);
    }
};

} // namespace Tavrin::Variables
