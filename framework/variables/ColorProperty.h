#pragma once

#include "framework/variables/BaseProperty.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin::Variables {

/// A colour (its zero is 0, 0, 0, 0) setting: a constant or a variable read at run time.
class ColorProperty final : public BaseProperty<eng::Color> {
public:
    ColorProperty() : BaseProperty(eng::Color{0.0f, 0.0f, 0.0f, 0.0f}) {}
    explicit ColorProperty(eng::Color constant) : BaseProperty(constant) {}

    std::string GetValueName() const override { return *Boxed(value).ToText(); }
};

} // namespace Tavrin::Variables
