#pragma once

#include "framework/variables/BaseProperty.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin::Variables {

/// A Boolean setting: a constant or a variable read at run time.
class BoolProperty final : public BaseProperty<bool> {
public:
    BoolProperty() = default;
    explicit BoolProperty(bool constant) : BaseProperty(constant) {}

    std::string GetValueName() const override { return value ? "True" : "False"; }
};

} // namespace Tavrin::Variables
