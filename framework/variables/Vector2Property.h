#pragma once

#include "framework/variables/BaseProperty.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin::Variables {

/// A 2-vector setting: a constant or a variable read at run time.
class Vector2Property final : public BaseProperty<eng::Vector2> {
public:
    Vector2Property() = default;
    explicit Vector2Property(eng::Vector2 constant) : BaseProperty(constant) {}

    std::string GetValueName() const override { return *Boxed(value).ToText(); }
};

} // namespace Tavrin::Variables
