#pragma once

#include "framework/variables/BaseProperty.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Tavrin::Variables {

/// A text or none setting: a constant or a variable read at run time.
class StringProperty final : public BaseProperty<std::optional<std::string>> {
public:
    StringProperty() = default;
    explicit StringProperty(std::optional<std::string> constant) : BaseProperty(std::move(constant)) {}

    std::string GetValueName() const override { return value ? *value : std::string("(none)"); }
};

} // namespace Tavrin::Variables
