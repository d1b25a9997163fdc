#pragma once

#include "framework/variables/BaseProperty.h"

#include "engine/core/NumberText.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin::Variables {

/// A 32-bit float setting: a constant or a variable read at run time.
class NumberProperty final : public BaseProperty<float> {
public:
    NumberProperty() = default;
    explicit NumberProperty(float constant) : BaseProperty(constant) {}

    /// The largest whole number not above GetValue(invoker) (-0.5 gives -1); NaN gives 0 and values beyond the
    /// 32-bit range its nearest end.
    std::int32_t GetInt(eng::SceneObject* invoker);

    std::string GetValueName() const override { return eng::FormatFloat(value); }
};

} // namespace Tavrin::Variables
