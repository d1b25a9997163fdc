#pragma once

#include "framework/variables/BaseProperty.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin::Variables {

/// A 3-vector setting: a constant or a variable read at run time.
class Vector3Property final : public BaseProperty<eng::Vector3> {
public:
    Vector3Property() = default;
    explicit Vector3Property(eng::Vector3 constant) : BaseProperty(constant) {}

    std::string GetValueName() const override { return *Boxed(value).ToText(); }
};

} // namespace Tavrin::Variables
