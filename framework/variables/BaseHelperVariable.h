#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/DataType.h"

#include <cstdint>
#include <string>

namespace eng {
class SceneObject;
}

namespace Tavrin::Variables {

/// How a property or action reaches one variable at run time. `invoker` is the object that caused the run
/// (may be null).
class BaseHelperVariable {
public:
    /// Every data type allowed.
    static constexpr std::int32_t DEFAULT_MASK = -1;

    /// Bit per data type an editor offers for the choice; no effect at run time.
    std::int32_t allowTypesMask = DEFAULT_MASK;

    virtual ~BaseHelperVariable() = default;

    /// The variable's value, or none when it is missing.
    virtual Boxed Get(eng::SceneObject* invoker) = 0;
    /// Writes the variable by its type and notifies; a missing variable is ignored, a refused value throws.
    virtual void Set(const Boxed& value, eng::SceneObject* invoker) = 0;
    /// The value's text form, or "null" when the variable is missing or holds none.
    virtual std::string ToStringValue(eng::SceneObject* invoker) = 0;
    /// The variable's type; Null when it is missing.
    virtual DataType GetDataType(eng::SceneObject* invoker) = 0;

    /// The text form of `value` as helpers show it.
    static std::string ValueText(const Boxed& value) { return value.ToText().value_or("null"); }

protected:
    BaseHelperVariable() = default;
    BaseHelperVariable(const BaseHelperVariable&) = default;
    BaseHelperVariable& operator=(const BaseHelperVariable&) = default;
    BaseHelperVariable(BaseHelperVariable&&) = default;
    BaseHelperVariable& operator=(BaseHelperVariable&&) = default;
};

} // namespace Tavrin::Variables
