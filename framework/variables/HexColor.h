#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <utility>

namespace Tavrin::Variables {

/// A colour written as HTML hex text, parsed on first use.
struct HexColor {
    std::string hex = "#ffffff";
    bool init = false;
    eng::Color color = eng::Color::white;

    HexColor() = default;
    explicit HexColor(std::string text) : hex(std::move(text)) {}

    /// Parses `hex` ("#rrggbb") on the first call only, keeps the result in `color` and returns it; text that
    /// is no colour leaves `color` as it was.
    eng::Color GetColor() {
        if (!init) {
            if (const std::optional<eng::Color> parsed = eng::Color::FromHex(hex)) color = *parsed;
            init = true;
        }
        return color;
    }
};

} // namespace Tavrin::Variables
