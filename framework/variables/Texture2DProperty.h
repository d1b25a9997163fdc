#pragma once

#include "framework/variables/BaseProperty.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Tavrin::Variables {

/// A texture by resource path setting: a constant or a variable read at run time.
class Texture2DProperty final : public BaseProperty<Texture2DRef> {
public:
    Texture2DProperty() = default;
    explicit Texture2DProperty(Texture2DRef constant) : BaseProperty(std::move(constant)) {}

    std::string GetValueName() const override { return value.path.empty() ? std::string("(none)") : value.path; }
};

} // namespace Tavrin::Variables
