#pragma once

#include "framework/variables/BaseProperty.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Tavrin::Variables {

/// A sprite by resource path setting: a constant or a variable read at run time.
class SpriteProperty final : public BaseProperty<SpriteRef> {
public:
    SpriteProperty() = default;
    explicit SpriteProperty(SpriteRef constant) : BaseProperty(std::move(constant)) {}

    std::string GetValueName() const override { return value.path.empty() ? std::string("(none)") : value.path; }
};

} // namespace Tavrin::Variables
