#pragma once

#include "framework/core/ICondition.h"

#include "engine/core/Fields.h"

#include <cstdint>

namespace Tavrin::Variables {

/// Base of the conditions that compare a variable with a value for the run's invoker. A variable of the
/// wrong kind is a TypeError raised to the caller.
class ConditionVariable : public Core::ICondition {
public:
    using ICondition::Check;

    /// How the number condition compares; the others ignore it.
    enum class Comparison : std::int32_t {
        Equal = 0,
        EqualInteger = 1,
        Less = 2,
        LessOrEqual = 3,
        Greater = 4,
        GreaterOrEqual = 5
    };

    Comparison comparison = Comparison::Equal;

    /// Compare(target).
    bool Check(eng::SceneObject* target) override { return Compare(target); }

    template <class V> void Fields(V& v) { v("comparison", comparison); }

protected:
    ConditionVariable() = default;
    virtual bool Compare(eng::SceneObject* target) = 0;
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::ConditionVariable::Comparison>();
